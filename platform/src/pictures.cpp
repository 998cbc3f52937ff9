/*
 * Renders SVG files into images of a wanted size, on a transparent ground or over a solid colour.
 */
#include "platform/pictures.h"

#include <QPainter>
#include <QSvgRenderer>

namespace platform {

QImage renderSvgTransparent(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    // A file that does not load leaves the image transparent, so renderSvg() then gives the plain
    // background.
    if (renderer.isValid()) {
        QPainter p(&image);
        renderer.render(&p);
    }
    return image;
}

QImage renderSvg(const QString& path, QSize size, unsigned background)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(background));
    QPainter p(&image);
    p.drawImage(0, 0, renderSvgTransparent(path, size));
    return image;
}

} // namespace platform
