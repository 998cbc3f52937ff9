#pragma once
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>

namespace platform {

// Renders an SVG (usually a ":/" resource) at exactly `size` into an RGB32
// image over `background` (0xRRGGBB). A picture that cannot be read renders
// as the plain background, so a damaged build still runs.
QImage renderSvg(const QString& path, QSize size, unsigned background = 0x000000);
// The same keeping transparency (ARGB32), for pictures drawn over others.
QImage renderSvgTransparent(const QString& path, QSize size);
// A window icon drawn from the SVG for each size a desktop shows (16 to 256
// pixels), not scaled from one. Rendered once for the application's life:
// a program's windows and boxes all carry it, and each rendering stands
// between launch and the first paint.
QIcon windowIconFromSvg(const QString& path);

// A picture made at a scale: `scale` times its own size in pixels (what a
// graphic picture asks for, once for the surface and once for the screen).
using ScaledPicture = std::function<QImage(qreal scale)>;
// `size` in surface pixels made whole at a scale, as pictures are rendered.
QSize scaledSize(QSize size, qreal scale);
// An SVG as a picture of `size` over `background`, sharp at any scale.
ScaledPicture svgPicture(const QString& path, QSize size, unsigned background = 0x000000);
// `make` with its renderings at `scales` begun at once, each on a thread of
// its own: for a picture the first frame shows, rendered while the window is
// still being built rather than after. `make` must be safe off the GUI thread
// (an SVG rendered into an image is). Asked for another scale, or asked again,
// it renders as `make` would.
ScaledPicture renderedAhead(ScaledPicture make, const QList<qreal>& scales);
// An SVG with transparency for a widget (an icon, a label's picture), rendered
// at the screen's device pixel ratio so it is as sharp as the widget's text.
QPixmap svgPixmap(const QString& path, QSize size);

} // namespace platform
