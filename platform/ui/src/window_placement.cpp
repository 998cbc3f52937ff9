#include "platform/window_placement.h"

#include <QGuiApplication>

#include <algorithm>

namespace platform {
namespace {

// The part of a window that must show for the user to grab it: the top of
// the frame, where the caption is.
constexpr int captionHeight = 24;
constexpr int grabWidth = 64;

// The area on which the window's caption shows enough to be dragged, or -1.
int areaShowingCaption(const QRect& window, const QList<QRect>& areas)
{
    const QRect caption(window.left(), window.top(), window.width(), std::min(captionHeight, window.height()));
    const int needWidth = std::min(grabWidth, window.width());
    for (int i = 0; i < areas.size(); ++i) {
        const QRect shown = caption & areas[i];
        if (shown.width() >= needWidth && shown.height() >= caption.height())
            return i;
    }
    return -1;
}

} // namespace

QRect keepOnScreens(QPoint topLeft, QSize size, const QList<QRect>& areas)
{
    // Far beyond any screen, yet small enough that no sum below overflows.
    constexpr int far = 1 << 24;
    const QRect wanted(std::clamp(topLeft.x(), -far, far), std::clamp(topLeft.y(), -far, far),
                       std::clamp(size.width(), 1, far), std::clamp(size.height(), 1, far));
    if (areas.isEmpty())
        return wanted;
    const int found = areaShowingCaption(wanted, areas);
    const QRect& area = areas[found >= 0 ? found : 0];
    QRect placed(wanted.topLeft(), wanted.size().boundedTo(area.size()));
    // A window cut down to the screen's size is put wholly on it.
    if (found < 0 || placed.size() != wanted.size() || areaShowingCaption(placed, areas) < 0) {
        placed.moveLeft(std::clamp(placed.left(), area.left(), area.left() + area.width() - placed.width()));
        placed.moveTop(std::clamp(placed.top(), area.top(), area.top() + area.height() - placed.height()));
    }
    return placed;
}

bool windowPlacesKnown()
{
    // "wayland", "wayland-egl", "wayland-brcm"...
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform
