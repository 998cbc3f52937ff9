/*
 * Shows light graphic controls that are not widgets, by painting them into an image the widget
 * keeps and copying that image to the screen. Direct drawing goes into the same image and lasts
 * until a repaint covers it. Mouse events are matched to controls by position, key events go to
 * the surface's own callbacks, and each callback runs through guarded().
 */
#include "platform/surface.h"
#include "platform/accessibility.h"
#include "platform/graphic_controls.h"
#include "platform/guard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

Surface::Surface(QWidget* parent)
    : QWidget(parent)
{
    installAccessibility();
    // paintEvent() covers the whole exposed region from the image, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down and the cursor shape would not
    // follow the controls.
    setMouseTracking(true);
}

Surface::~Surface() = default;

// Takes ownership. The newest control is last in the list, so it is painted on top and found first
// by controlAt().
void Surface::adoptHidden(std::unique_ptr<GraphicControl> control)
{
    control->visible_ = false;
    controls_.push_back(std::move(control));
}

void Surface::setColor(Color c)
{
    color_ = c;
    // Repaints everything, which also wipes what setPixel() and ellipse() drew.
    refresh();
}

void Surface::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    // The cast relies on the image being RGB32, four bytes a pixel with the top byte 0xFF.
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = 0xFF000000u | c;
    ++updatedPixels_;
    update(x, y, 1, 1);
}

void Surface::ellipse(int x1, int y1, int x2, int y2, Color pen, Color brush)
{
    if (x2 <= x1 || y2 <= y1 || image_.isNull())
        return;
    QPainter p(&image_);
    p.setPen(QPen(toQColor(pen), 1));
    p.setBrush(toQColor(brush));
    // A 1-pixel pen on QRect(x, y, w-1, h-1) covers exactly w × h pixels.
    const QRect r(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    // From (10, 10) to (20, 20) the rectangle is 9 × 9 and pixels 10 to 19 are covered each way.
    p.drawEllipse(r);
    updatedPixels_ += std::uint64_t(x2 - x1) * std::uint64_t(y2 - y1);
    update(QRect(x1, y1, x2 - x1, y2 - y1));
}

void Surface::refresh() { repaint(QRegion(image_.rect())); }

void Surface::repaint(const QRegion& region)
{
    const QRegion area = region.intersected(image_.rect());
    if (area.isEmpty())
        return;
    QPainter p(&image_);
    // Controls paint themselves whole; the clip keeps them from drawing over pixels outside the
    // area.
    p.setClipRegion(area);
    const QColor background = toQColor(color_);
    for (const QRect& r : area)
        p.fillRect(r, background);
    // A coarse test: a control lying in a gap of the region may be painted too, but the clip
    // discards it.
    const QRect box = area.boundingRect();
    for (const auto& control : controls_) {
        if (control->visible() && control->bounds().intersects(box))
            control->paint(p);
    }
    p.end();
    // The rectangles of a region do not overlap, so their sum is the exact pixel count.
    for (const QRect& r : area)
        updatedPixels_ += std::uint64_t(r.width()) * std::uint64_t(r.height());
    update(area);
}

GraphicControl* Surface::controlAt(const QPoint& pt) const
{
    // Searches from the topmost control down, the reverse of the painting order.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const auto& c = *it;
        if (c->visible() && c->width() > 0 && c->height() > 0 && c->bounds().contains(pt))
            return c.get();
    }
    return nullptr;
}

void Surface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawImage(r, image_, r);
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
    // Going from 100 × 100 to 150 × 80 exposes only the strip 50 wide and 80 high at x = 100. With
    // no image yet, everything is exposed.
    const QRegion exposed = QRegion(next.rect()).subtracted(QRegion(image_.rect()));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    // Must come before repaint() and onResize, which work on image_ at its new size.
    image_ = std::move(next);
    repaint(exposed);
    if (onResize)
        guarded(onResize);
}

void Surface::mousePressEvent(QMouseEvent* event)
{
    // A surface that takes no focus leaves it with the window's fields and
    // buttons: a click on a picture must not swallow the keys typed next.
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pt = event->position().toPoint();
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
    // Cleared before the callbacks run, so a release arriving during them finds nothing pressed.
    pressed_ = nullptr;
    if (!control)
        return;
    const QPoint pt = event->position().toPoint();
    if (control->onMouseUp)
        guarded([&] { control->onMouseUp(pt.x() - control->left(), pt.y() - control->top()); });
    // Visibility is checked after onMouseUp, which may have hidden the control. Releasing outside
    // the bounds cancels the click.
    if (!doublePress_ && control->visible() && control->bounds().contains(pt) && control->onClick)
        guarded(control->onClick);
}

void Surface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click is one click: its second press goes down and up like any
    // other, but clicks nothing.
    mousePressEvent(event);
    // Set after the press is handled, because mousePressEvent() clears it.
    doublePress_ = event->button() == Qt::LeftButton;
}

void Surface::mouseMoveEvent(QMouseEvent* event)
{
    const GraphicControl* c = controlAt(event->position().toPoint());
    const Qt::CursorShape shape = c ? c->cursor : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

void Surface::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    // One key can make both calls: Space gives onKeyDown(32) and then onKeyPress with a blank.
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

// Translates Qt key codes to Windows virtual-key codes; 0 means the key has none here, and
// keyPressEvent() then skips onKeyDown.
int virtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // same codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    // The function keys are consecutive in both sets: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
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
