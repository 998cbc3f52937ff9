#pragma once
#include "platform/pictures.h"

#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>
#include <map>

// The cabinet and its monsters, rendered from the SVG sources.
namespace clickgame {

// The whole cabinet at its control's size, made once for each scale it is
// asked at (the window's pixels and the screen's device pixels); the
// monsters cut their backgrounds from it.
class CabinetPicture {
public:
    explicit CabinetPicture(QSize size) : size_(size) {}
    QSize size() const { return size_; }
    const QImage& at(qreal scale);

private:
    QSize size_;
    std::map<qreal, QImage> made_;
};

// A monster bitmap for the control at `place`, at a scale: the piece of the
// cabinet behind it with the monster drawn over, so the picture fits its hole
// exactly.
QImage monsterPicture(CabinetPicture& cabinet, const QRect& place, const QString& svg, qreal scale);
// The game's icon at every size a desktop shows it.
QIcon windowIcon();

} // namespace clickgame
