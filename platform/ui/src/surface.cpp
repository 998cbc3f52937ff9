/*
 * Keeps a widget's picture in image_, one pixel per surface unit, and beside it a
 * device-resolution copy in screen_ whenever the device factor is not 1. Controls are drawn into
 * both through paintLayer, while setPixel and ellipse put marks straight into image_ and have
 * copyToDevice carry them over. Changes then go through changed(), which presents them at once or
 * holds them while an UpdateBatch lives. ratio_ and factor_ tie the coordinate systems together:
 * syncDeviceImage must set them before toWidget, fromWidget or painting use them. Mouse events
 * travel the other way, through fromWidget to controlAt and on to the control's handlers.
 */
#include "platform/surface.h"
#include "platform/accessibility.h"
#include "platform/graphic_controls.h"
#include "platform/guard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

int toDevice(int v, qreal factor)
{
    // The small bias keeps ratios such as 1.1 from landing a hair below a
    // whole device pixel.
    return int(std::floor(v * factor + 1e-9));
}

} // namespace

// Scales both edges and takes the width as their difference, so rectangles that touch on the
// surface also touch in device pixels, with no gap or overlap. At 1.5 the pixel at 0 covers device
// column 0 alone, and the pixel at 1 covers columns 1 and 2.
QRect deviceRect(const QRect& r, qreal factor)
{
    if (factor == 1)
        return r;
    const int x1 = toDevice(r.left(), factor);
    const int y1 = toDevice(r.top(), factor);
    return QRect(x1, y1, toDevice(r.left() + r.width(), factor) - x1, toDevice(r.top() + r.height(), factor) - y1);
}

Surface::Surface(QWidget* parent)
    : QWidget(parent)
{
    installAccessibility();
    // Qt erases nothing behind an opaque widget, so paintEvent has to cover the whole region it is
    // given, margins included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button held too, or the cursor would not follow the control
    // beneath it.
    setMouseTracking(true);
}

Surface::~Surface() = default;

// Takes ownership and appends, which puts the control on top: paintLayer draws it last and
// controlAt tries it first. Being hidden, it needs no repaint here.
void Surface::adoptHidden(std::unique_ptr<GraphicControl> control)
{
    control->visible_ = false;
    controls_.push_back(std::move(control));
}

// The full repaint also wipes whatever setPixel and ellipse have drawn, since marks exist only as
// pixels.
void Surface::setColor(Color c)
{
    color_ = c;
    refresh();
}

void Surface::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    // The top byte is set because rebuildDeviceImage compares whole 32-bit values; a pixel with
    // another top byte would count as a mark even where its colour matches.
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = 0xFF000000u | c;
    ++updatedPixels_;
    const QRect r(x, y, 1, 1);
    copyToDevice(r);
    changed(r);
}

Surface::UpdateBatch::UpdateBatch(Surface& surface)
    : surface_(surface)
{
    ++surface_.batches_;
}

Surface::UpdateBatch::~UpdateBatch()
{
    // Batches nest by count, so an inner one ending sends nothing; the held changes go out when
    // the outermost ends.
    if (--surface_.batches_ == 0)
        surface_.sendHeldBack();
}

// During a batch the rectangles are kept in surface coordinates, and single-pixel steps along a
// row or column grow into one strip. With (3,5) held, a change at (4,5) makes it a strip two wide;
// (4,6) would then start a new entry. Entries that come to touch later are left separate, as the
// region built in sendHeldBack unites them.
void Surface::changed(const QRect& r)
{
    if (batches_ == 0) {
        present(toWidget(r));
        return;
    }
    for (QRect& held : heldBack_) {
        if (held.contains(r))
            return;
        const bool row = held.height() == 1 && r.height() == 1 && held.top() == r.top()
            && (r.left() == held.right() + 1 || r.right() + 1 == held.left());
        const bool column = held.width() == 1 && r.width() == 1 && held.left() == r.left()
            && (r.top() == held.bottom() + 1 || r.bottom() + 1 == held.top());
        if (row || column) {
            held |= r;
            return;
        }
    }
    heldBack_.push_back(r);
}

void Surface::changed(const QRegion& region)
{
    if (batches_ == 0) {
        present(toWidget(region));
        return;
    }
    for (const QRect& r : region)
        changed(r);
}

void Surface::sendHeldBack()
{
    if (heldBack_.empty())
        return;
    QRegion region;
    for (const QRect& r : heldBack_)
        region += toWidget(r);
    heldBack_.clear();
    present(region);
}

// The right and bottom bounds are exclusive, and an empty box draws nothing. The box may reach
// outside the image: the painter clips it, but updatedPixels_ still counts its full area.
void Surface::ellipse(int x1, int y1, int x2, int y2, Color pen, Color brush)
{
    if (x2 <= x1 || y2 <= y1 || image_.isNull())
        return;
    QPainter p(&image_);
    p.setPen(QPen(toQColor(pen), 1));
    p.setBrush(toQColor(brush));
    // A 1-pixel pen on QRect(x, y, w-1, h-1) covers exactly w × h pixels.
    const QRect r(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    p.drawEllipse(r);
    p.end();
    updatedPixels_ += std::uint64_t(x2 - x1) * std::uint64_t(y2 - y1);
    // copyToDevice does no bounds check of its own, so the area is cut to the image first.
    const QRect area = QRect(x1, y1, x2 - x1, y2 - y1).intersected(image_.rect());
    copyToDevice(area);
    changed(area);
}

void Surface::copyToDevice(const QRect& r)
{
    if (screen_.isNull())
        return;
    // A mark is a whole surface pixel: the same colour over its device block.
    if (const int k = int(factor_); k == factor_) { // the common case, kept cheap for the tick
        // At factor 2, surface column 3 fills device columns 6 and 7, and each surface row is
        // written to two device rows.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb* from = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int dy = y * k; dy < (y + 1) * k; ++dy) {
                QRgb* to = reinterpret_cast<QRgb*>(screen_.scanLine(dy));
                for (int x = r.left(); x <= r.right(); ++x)
                    std::fill_n(to + x * k, k, from[x]);
            }
        }
        return;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        // The block edges come from the same rounding as deviceRect, so a mark covers exactly the
        // device pixels that a repaint of that surface pixel would.
        const int dy1 = toDevice(y, factor_), dy2 = toDevice(y + 1, factor_);
        for (int x = r.left(); x <= r.right(); ++x) {
            const int dx1 = toDevice(x, factor_), dx2 = toDevice(x + 1, factor_);
            for (int dy = dy1; dy < dy2; ++dy) {
                QRgb* to = reinterpret_cast<QRgb*>(screen_.scanLine(dy));
                for (int dx = dx1; dx < dx2; ++dx)
                    to[dx] = from[x];
            }
        }
    }
}

void Surface::setWholePixels(bool on)
{
    if (on == wholePixels_)
        return;
    wholePixels_ = on;
    // Zero matches no real ratio, so the early return in syncDeviceImage cannot be taken.
    ratio_ = 0; // look again
    syncDeviceImage();
    update();
}

void Surface::syncDeviceImage()
{
    const qreal ratio = devicePixelRatioF();
    // With whole pixels on, a ratio of 2.5 gives factor 2 and 1.5 gives 1; the lower bound keeps a
    // ratio below 1 from giving 0. Otherwise the factor is the ratio itself.
    const qreal factor = wholePixels_ ? std::max(1.0, std::floor(ratio + 1e-6)) : ratio;
    const QSize size = deviceRect(image_.rect(), factor).size();
    if (ratio == ratio_ && factor == factor_ && (factor == 1 || screen_.size() == size))
        return;
    ratio_ = ratio;
    factor_ = factor;
    rebuildDeviceImage();
}

// Controls are drawn anew at device resolution instead of being enlarged from image_, which keeps
// them sharp. Marks cannot be redrawn that way, so they are found by painting the controls alone
// at factor 1 and comparing. This relies on image_ being up to date: a control changed but not yet
// repainted would differ as well and be copied as marks.
void Surface::rebuildDeviceImage()
{
    if (factor_ == 1 || image_.isNull()) {
        screen_ = QImage();
        return;
    }
    screen_ = QImage(deviceRect(image_.rect(), factor_).size(), QImage::Format_RGB32);
    const QRegion all(image_.rect());
    paintLayer(screen_, factor_, all);
    // Whatever the surface shows that its controls alone would not is a mark.
    QImage controls(image_.size(), QImage::Format_RGB32);
    paintLayer(controls, 1, all);
    for (int y = 0; y < image_.height(); ++y) {
        const QRgb* shown = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        const QRgb* drawn = reinterpret_cast<const QRgb*>(controls.constScanLine(y));
        for (int x = 0; x < image_.width(); ++x)
            if (shown[x] != drawn[x])
                copyToDevice(QRect(x, y, 1, 1));
    }
}

// Top left corner of the shown image within the widget, in device pixels. A widget 101 wide at
// ratio 1.5 has 152 device columns; at factor 1 the image takes 101, leaving an offset of 25. The
// lower bound matters when the ratio is below 1 and the image is larger than the widget.
QPoint Surface::deviceOffset() const
{
    if (!wholePixels_)
        return {};
    const QSize shown = deviceRect(image_.rect(), factor_).size();
    // The window's device size as the window system rounds it.
    return QPoint(std::max(0, (qRound(width() * ratio_) - shown.width()) / 2),
                  std::max(0, (qRound(height() * ratio_) - shown.height()) / 2));
}

QRect Surface::toWidget(const QRect& r) const
{
    if (factor_ == ratio_) // also a play field at a whole ratio: nothing to centre
        return r;
    // Goes through device pixels and rounds outward, so a widget unit only partly touched is still
    // repainted. With ratio 1.5, factor 1 and offset 25, surface column 12 is device column 37,
    // which straddles widget units 24 and 25, so both are returned.
    const QRect d = deviceRect(r, factor_).translated(deviceOffset());
    const int x1 = int(std::floor(d.left() / ratio_)), y1 = int(std::floor(d.top() / ratio_));
    const int x2 = int(std::ceil((d.left() + d.width()) / ratio_)), y2 = int(std::ceil((d.top() + d.height()) / ratio_));
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

QRegion Surface::toWidget(const QRegion& region) const
{
    if (factor_ == ratio_)
        return region;
    QRegion mapped;
    for (const QRect& r : region)
        mapped += toWidget(r);
    return mapped;
}

// Inverse of toWidget for a point. Rounding down rather than towards zero keeps a point just left
// of centred content at -1; truncation would make it column 0 and hit a control there.
QPoint Surface::fromWidget(const QPointF& p) const
{
    const QPointF d = p * ratio_ - QPointF(deviceOffset());
    return QPoint(int(std::floor(d.x() / factor_)), int(std::floor(d.y() / factor_)));
}

void Surface::refresh() { repaint(QRegion(image_.rect())); }

// Redraws background and controls in both images before reporting the change, so marks inside the
// region are lost and those outside it stay.
void Surface::repaint(const QRegion& region)
{
    const QRegion area = region.intersected(image_.rect());
    if (area.isEmpty())
        return;
    paintLayer(image_, 1, area);
    if (!screen_.isNull())
        paintLayer(screen_, factor_, area);
    for (const QRect& r : area)
        updatedPixels_ += std::uint64_t(r.width()) * std::uint64_t(r.height());
    changed(area);
}

void Surface::paintLayer(QImage& target, qreal factor, const QRegion& area) const
{
    QRegion device;
    for (const QRect& r : area)
        device += deviceRect(r, factor);
    QPainter p(&target);
    // Clipped in device pixels, so neighbouring repaints meet without a seam.
    p.setClipRegion(device);
    const QColor background = toQColor(color_);
    for (const QRect& r : device)
        p.fillRect(r, background);
    // Scaling starts only after the fills, whose rectangles are already in device pixels; the
    // controls then paint in surface coordinates.
    if (factor != 1)
        p.scale(factor, factor);
    // The bounding box is a coarse test: a control lying between two parts of the area is still
    // painted, and the clip region discards the result.
    const QRect box = area.boundingRect();
    for (const auto& control : controls_) {
        if (control->visible() && control->bounds().intersects(box))
            control->paint(p);
    }
}

GraphicControl* Surface::controlAt(const QPoint& pt) const
{
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const auto& c = *it;
        if (c->visible() && c->width() > 0 && c->height() > 0 && c->bounds().contains(pt))
            return c.get();
    }
    return nullptr;
}

void Surface::paintEvent(QPaintEvent* event)
{
    // Remembered because the sync below may find a new ratio, for which the event's region alone
    // is not enough.
    const qreal seen = ratio_;
    syncDeviceImage();
    const QRegion region = ratio_ == seen ? event->region() : QRegion(rect());
    QPainter p(this);
    if (ratio_ == 1 && factor_ == 1) {
        for (const QRect& r : region)
            p.drawImage(r, image_, r);
        return;
    }
    // One device pixel of the shown image to one device pixel of the window.
    const QImage& shown = deviceImage();
    const QRect content(deviceOffset(), shown.size());
    const QColor background = toQColor(color_);
    for (const QRect& r : region) {
        const int x1 = int(std::floor(r.left() * ratio_)), y1 = int(std::floor(r.top() * ratio_));
        const QRect d(x1, y1, int(std::ceil((r.left() + r.width()) * ratio_)) - x1,
                      int(std::ceil((r.top() + r.height()) * ratio_)) - y1);
        const QRect inside = d.intersected(content);
        if (!inside.isEmpty()) {
            // The painter takes widget units and multiplies by the ratio again, so dividing here
            // lands the image on whole device pixels and avoids resampling.
            const QRectF target(inside.left() / ratio_, inside.top() / ratio_, inside.width() / ratio_, inside.height() / ratio_);
            p.drawImage(target, shown, QRectF(inside.translated(-content.topLeft())));
        }
        // Around a centred play field, and a last half pixel at the edge.
        for (const QRect& m : QRegion(d).subtracted(content))
            p.fillRect(QRectF(m.left() / ratio_, m.top() / ratio_, m.width() / ratio_, m.height() / ratio_), background);
    }
}

void Surface::resizeEvent(QResizeEvent*)
{
    const QSize size = this->size();
    if (size == image_.size())
        return;
    // Keep what is shown where the new area overlaps the old; the rest is
    // painted fresh, as a window system exposes new area.
    QImage next(size, QImage::Format_RGB32);
    next.fill(toQColor(color_));
    // Only the newly gained strips are repainted, which lets marks in the overlap survive. Growing
    // from 100 to 120 wide exposes columns 100 to 119; pure shrinking exposes nothing.
    const QRegion exposed = QRegion(next.rect()).subtracted(QRegion(image_.rect()));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
    ratio_ = 0; // the device image follows the new size
    // Must come before the repaint: ratio_ is 0 until here, and toWidget divides by it.
    syncDeviceImage();
    repaint(exposed);
    if (onResize)
        guarded(onResize);
}

void Surface::mousePressEvent(QMouseEvent* event)
{
    // A surface that takes no focus leaves it with the window's fields and
    // buttons: a click on a picture must not swallow the keys typed next.
    // Nor does a press a child field passed on unhandled (the right button
    // opening its menu) take the keyboard from that field.
    const bool onAChild = childAt(event->position().toPoint()) != nullptr;
    if ((focusPolicy() & Qt::ClickFocus) && !onAChild)
        setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pt = fromWidget(event->position());
    doublePress_ = false;
    // Remembered so that the release goes to the control that was pressed, wherever the pointer is
    // by then.
    pressed_ = controlAt(pt);
    if (pressed_ && pressed_->onMouseDown)
        guarded([&] { pressed_->onMouseDown(pt.x() - pressed_->left(), pt.y() - pressed_->top()); });
}

void Surface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    GraphicControl* control = pressed_;
    // Cleared before any handler runs, so none of them finds the finished press still recorded.
    pressed_ = nullptr;
    if (!control)
        return;
    const QPoint pt = fromWidget(event->position());
    if (control->onMouseUp)
        guarded([&] { control->onMouseUp(pt.x() - control->left(), pt.y() - control->top()); });
    // Visibility and bounds are checked after onMouseUp, which may have hidden or moved the
    // control. A release outside it gives a mouse-up but no click.
    if (!doublePress_ && control->visible() && control->bounds().contains(pt) && control->onClick)
        guarded(control->onClick);
}

void Surface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click is one click: its second press goes down and up like any
    // other, but clicks nothing.
    mousePressEvent(event);
    // Set after the call above, because mousePressEvent clears the flag. The release that follows
    // then skips onClick.
    doublePress_ = event->button() == Qt::LeftButton;
}

void Surface::mouseMoveEvent(QMouseEvent* event)
{
    const GraphicControl* c = controlAt(fromWidget(event->position()));
    const Qt::CursorShape shape = c ? c->cursor : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

// One key can reach both handlers: "a" gives onKeyDown(65) and then onKeyPress with the character,
// while Return gives only onKeyDown(13), its text not being printable. A key counts as handled
// once a handler was called, whatever it did; otherwise QWidget lets it pass on to the parent.
void Surface::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    if (const int vk = virtualKeyOf(event->key()); vk && onKeyDown) {
        guarded([&] { onKeyDown(vk); });
        handled = true;
    }
    const QString text = event->text();
    if (onKeyPress && text.size() == 1 && text[0].isPrint()) {
        guarded([&] { onKeyPress(text[0]); });
        handled = true;
    }
    if (!handled)
        QWidget::keyPressEvent(event);
}

// Returns 0 for a key without a code, which keyPressEvent takes as a reason not to call onKeyDown.
int virtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // same codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    // The function keys are consecutive in both numberings: F1 gives 112, F5 gives 116 and F24
    // gives 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Left: return VirtualKey::Left;
    case Qt::Key_Up: return VirtualKey::Up;
    case Qt::Key_Right: return VirtualKey::Right;
    case Qt::Key_Down: return VirtualKey::Down;
    case Qt::Key_Space: return 32;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    default: return 0;
    }
}

} // namespace platform
