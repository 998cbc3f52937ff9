// How the surface gets its changed pixels to the screen.
//
// A game tick changes a handful of pixels. Sent through a repaint, each tick
// pays for a posted update request, a paint event, a painter on the backing
// store (whose X back end first waits for the server to finish reading the
// shared memory it last sent) and a flush, and the pixels themselves are
// nothing beside that. So where the window's backing store is a plain image at
// a whole device pixel ratio, the changed pixels are written into it and just
// that region is flushed. The backing store then holds what the screen shows,
// so a window uncovered later shows the same pixels; everything else (a
// fractional ratio, a native child, a window not shown yet, pixels beneath
// another widget, a window system other than X) takes the ordinary repaint.
#include "platform/surface.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QWindow>

#include <cstring>

namespace platform {

namespace {

bool opaquePixelsAre32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

// The part of `widget` no other widget of its window lies over: its children
// and, at every level up to the window, the siblings stacked above it.
QRegion uncovered(const QWidget& widget)
{
    QRegion open = widget.visibleRegion(); // already clipped to every parent
    const auto subtractWidgetsAbove = [&](const QWidget& level, const QObjectList& stack, qsizetype from) {
        for (qsizetype i = from; i < stack.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(stack[i]);
            if (above && !above->isWindow() && above->isVisible())
                open -= QRect(widget.mapFrom(&level, above->geometry().topLeft()), above->size());
        }
    };
    subtractWidgetsAbove(widget, widget.children(), 0);
    for (const QWidget* at = &widget; !at->isWindow() && !open.isEmpty(); at = at->parentWidget()) {
        const QWidget& parent = *at->parentWidget();
        const QObjectList& stack = parent.children();
        subtractWidgetsAbove(parent, stack, stack.indexOf(at) + 1);
    }
    return open;
}

} // namespace

void Surface::present(const QRegion& region)
{
    const QRegion rest = presentDirectly(region);
    if (!rest.isEmpty())
        update(rest);
}

QRegion Surface::presentDirectly(const QRegion& region)
{
    // Only where it has been tried: an X server, and the offscreen platform
    // of the tests. A Wayland backing store picks a free buffer when painting
    // begins, which this path would pass by.
    static const bool tried = QGuiApplication::platformName() == QLatin1String("xcb")
        || QGuiApplication::platformName() == QLatin1String("offscreen");
    if (!tried)
        return region;
    // Whole device pixels only: at a fractional ratio the painter's rounding decides.
    const int k = int(ratio_);
    if (k < 1 || k != ratio_)
        return region;
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (!handle || !handle->isExposed() || handle->surfaceType() != QSurface::RasterSurface)
        return region;
    // A native widget on the way has a window of its own to flush to.
    if (internalWinId() || nativeParentWidget() != top)
        return region;
    QBackingStore* store = top->backingStore();
    if (!store || store->size() != top->size()) // being resized: a whole repaint is on its way
        return region;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return region;
    QImage& target = *static_cast<QImage*>(device);
    if (!opaquePixelsAre32Bit(target.format()) || target.size() != top->size() * k)
        return region;
    const QRegion open = region.intersected(uncovered(*this));
    if (open.isEmpty())
        return region;

    const QPoint origin = mapTo(top, QPoint());
    const QImage& shown = deviceImage();
    const QRect content(deviceOffset(), shown.size());
    const QRgb background = 0xFF000000u | toQColor(color_).rgb();
    // bits() once: scanLine() on a non-const image would check for sharing on every row.
    uchar* const pixels = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (const QRect& r : open) {
        const QRect d(r.topLeft() * k, r.size() * k);
        const QRect inside = d.intersected(content);
        for (int y = d.top(); y <= d.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(pixels + (origin.y() * k + y) * stride) + origin.x() * k;
            if (inside.isEmpty() || y < inside.top() || y > inside.bottom()) {
                std::fill(row + d.left(), row + d.right() + 1, background);
                continue;
            }
            // Around a centred play field, the form's colour.
            std::fill(row + d.left(), row + inside.left(), background);
            const QRgb* from = reinterpret_cast<const QRgb*>(shown.constScanLine(y - content.top())) - content.left();
            std::memcpy(row + inside.left(), from + inside.left(), sizeof(QRgb) * std::size_t(inside.width()));
            std::fill(row + inside.right() + 1, row + d.right() + 1, background);
        }
    }
    store->flush(open.translated(origin), handle);
    return region.subtracted(open);
}

} // namespace platform
