#include "platform/pictures.h"

#include <QGuiApplication>
#include <QVariant>
#include <QPainter>
#include <QSvgRenderer>

#include <future>
#include <map>
#include <memory>

namespace platform {

QImage renderSvgTransparent(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter p(&image);
        renderer.render(&p);
    }
    return image;
}

QIcon windowIconFromSvg(const QString& path)
{
    // Kept on the application object, so it goes with it.
    const QByteArray key = "platform.windowIcon:" + path.toUtf8();
    const QVariant kept = qApp ? qApp->property(key.constData()) : QVariant();
    if (kept.canConvert<QIcon>())
        return kept.value<QIcon>();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(renderSvgTransparent(path, QSize(size, size))));
    if (qApp)
        qApp->setProperty(key.constData(), QVariant::fromValue(icon));
    return icon;
}

QImage renderSvg(const QString& path, QSize size, unsigned background)
{
    // Drawn straight onto the background: no transparent copy of the same
    // size beside it (a whole picture's worth of memory at start-up).
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(background));
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter p(&image);
        renderer.render(&p);
    }
    return image;
}

QSize scaledSize(QSize size, qreal scale)
{
    return QSize(qRound(size.width() * scale), qRound(size.height() * scale));
}

ScaledPicture svgPicture(const QString& path, QSize size, unsigned background)
{
    return [path, size, background](qreal scale) { return renderSvg(path, scaledSize(size, scale), background); };
}

ScaledPicture renderedAhead(ScaledPicture make, const QList<qreal>& scales)
{
    // Each rendering is taken once; the picture keeps its own copy. A future
    // never taken is waited for as the picture goes, so no thread outlives it.
    auto ahead = std::make_shared<std::map<qreal, std::future<QImage>>>();
    for (qreal scale : scales)
        if (!ahead->count(scale))
            ahead->emplace(scale, std::async(std::launch::async, make, scale));
    return [make = std::move(make), ahead](qreal scale) {
        const auto it = ahead->find(scale);
        if (it == ahead->end())
            return make(scale);
        QImage image = it->second.get();
        ahead->erase(it);
        return image;
    };
}

QPixmap svgPixmap(const QString& path, QSize size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = QPixmap::fromImage(renderSvgTransparent(path, scaledSize(size, ratio)));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace platform
