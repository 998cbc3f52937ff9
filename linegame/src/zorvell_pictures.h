#pragma once
#include <QIcon>
#include <QImage>

// The game's pictures, rendered once from their SVG sources.
namespace ZorvellPictures {

const QImage& goButton();
const QImage& onButton();
const QImage& redPoint();
const QImage& greenPoint();
const QImage& tractorLeft();  // drives leftwards, blade first
const QImage& tractorRight(); // the same, mirrored
QIcon windowIcon();

// The side windows' pictures.
QImage okButton(QSize size);        // orange, the word dark, over navy
QImage okButtonPressed(QSize size); // the same with the word in green
QIcon keyCap(char key);             // 'E', 'S', 'D' or 'F'
const QImage& globeFront();         // over the about box's grey panel
const QImage& globeBack();
const QImage& aboutIcon();          // the window icon, 32 × 32, over grey
const QImage& titlePicture();       // the splash, 526 × 283

} // namespace ZorvellPictures
