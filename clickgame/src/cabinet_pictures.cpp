#include "cabinet_pictures.h"
#include "platform/pictures.h"

#include <QPainter>

static void loadClickgameResources()
{
    // The pictures are compiled into this static library; nothing else
    // references them, so they are registered by hand.
    Q_INIT_RESOURCE(clickgame);
}

namespace clickgame {

QImage cabinetPicture(QSize size)
{
    loadClickgameResources();
    return platform::renderSvg(QStringLiteral(":/clickgame/ff.svg"), size, 0xFFFFFF);
}

QImage monsterPicture(const QImage& cabinet, const QRect& place, const QString& svg)
{
    loadClickgameResources();
    QImage bitmap = cabinet.copy(place).convertToFormat(QImage::Format_RGB32);
    QPainter p(&bitmap);
    p.drawImage(0, 0, platform::renderSvgTransparent(svg, place.size()));
    return bitmap;
}

QIcon windowIcon()
{
    loadClickgameResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(
            platform::renderSvgTransparent(QStringLiteral(":/clickgame/icon.svg"), QSize(size, size))));
    return icon;
}

} // namespace clickgame
