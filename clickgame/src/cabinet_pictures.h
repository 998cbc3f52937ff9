#pragma once
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>

// The cabinet and its monsters, rendered once from the SVG sources.
namespace clickgame {

// The whole cabinet at its control's size.
QImage cabinetPicture(QSize size);
// A monster bitmap for the control at `place`: the piece of `cabinet` behind
// it with the monster drawn over, so the picture fits its hole exactly.
QImage monsterPicture(const QImage& cabinet, const QRect& place, const QString& svg);
// The game's icon at every size a desktop shows it.
QIcon windowIcon();

} // namespace clickgame
