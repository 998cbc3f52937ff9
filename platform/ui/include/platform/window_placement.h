#pragma once
#include <QList>
#include <QRect>

namespace platform {

// Where a window asked for at `topLeft` with `size` (outer, frame included) may
// go on screens with these free areas (the primary first): no larger than
// the screen it lands on, and where its caption strip shows on some screen
// so that it can be dragged; otherwise moved onto the primary screen, as
// near to where it was asked for as fits. A window cut down to a screen's
// size is moved wholly onto it. No areas: left as asked.
// Any 32-bit numbers may come in (a damaged settings file).
QRect keepOnScreens(QPoint topLeft, QSize size, const QList<QRect>& areas);

// False where the window system neither tells a program its windows' places
// nor takes them (Wayland): a place read there is made up, not to be stored.
bool windowPlacesKnown();

} // namespace platform
