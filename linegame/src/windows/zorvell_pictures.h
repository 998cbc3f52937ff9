#pragma once
#include "platform/pictures.h"

#include <QIcon>
#include <QImage>

// The game's pictures, from their SVG sources: each made at the scale it is
// asked for (the surface's pixels and the screen's device pixels).
namespace ZorvellPictures {

using platform::ScaledPicture;

ScaledPicture goButton();
ScaledPicture onButton();
ScaledPicture redPoint();
ScaledPicture greenPoint();
ScaledPicture tractorLeft();  // drives leftwards, blade first
ScaledPicture tractorRight(); // the same, mirrored
QIcon windowIcon();

// The side windows' pictures.
ScaledPicture okButton(QSize size);        // orange, the word dark, over navy
ScaledPicture okButtonPressed(QSize size); // the same with the word in green
QIcon keyCap(char key);                    // 'E', 'S', 'D' or 'F'
ScaledPicture globeFront();                // over the about box's grey panel
ScaledPicture globeBack();
ScaledPicture aboutIcon();                 // the window icon, 32 × 32, over grey
ScaledPicture titlePicture();              // the splash, 526 × 283

} // namespace ZorvellPictures
