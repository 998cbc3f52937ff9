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

} // namespace ZorvellPictures
