#include "cabinet_pictures.h"
#include "platform/pictures.h"
#include "platform/surface.h"

#include <QPainter>

static void loadClickgameResources()
{
    // The pictures are compiled into this static library; nothing else
    // references them, so they are registered by hand.
    Q_INIT_RESOURCE(clickgame);
}

namespace clickgame {

const QImage& CabinetPicture::at(qreal scale)
{
    auto it = made_.find(scale);
    if (it == made_.end()) {
        loadClickgameResources();
        it = made_.emplace(scale, platform::renderSvg(QStringLiteral(":/clickgame/ff.svg"), platform::scaledSize(size_, scale), 0xFFFFFF)).first;
    }
    return it->second;
}

QImage monsterPicture(CabinetPicture& cabinet, const QRect& place, const QString& svg, qreal scale)
{
    loadClickgameResources();
    // Cut where the surface shows the monster's place at this scale.
    const QRect piece(platform::deviceRect(place, scale).topLeft(), platform::scaledSize(place.size(), scale));
    QImage bitmap = cabinet.at(scale).copy(piece).convertToFormat(QImage::Format_RGB32);
    QPainter p(&bitmap);
    p.drawImage(0, 0, platform::renderSvgTransparent(svg, piece.size()));
    return bitmap;
}

QIcon windowIcon()
{
    loadClickgameResources();
    return platform::windowIconFromSvg(QStringLiteral(":/clickgame/icon.svg"));
}

} // namespace clickgame
