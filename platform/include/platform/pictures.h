#pragma once
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// Renders an SVG (usually a ":/" resource) at exactly `size` into an RGB32
// image over `background` (0xRRGGBB). A picture that cannot be read renders
// as the plain background, so a damaged build still runs.
QImage renderSvg(const QString& path, QSize size, unsigned background = 0x000000);
// The same keeping transparency (ARGB32), for pictures drawn over others.
QImage renderSvgTransparent(const QString& path, QSize size);

} // namespace platform
