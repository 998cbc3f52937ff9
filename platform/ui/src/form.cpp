/*
 * A top-level window that stacks an optional menu bar over a Surface and turns window events into
 * guarded handler calls. Sizes may be given with the frame included; as the frame's extents are
 * known only once the window manager reports them, a size asked for earlier is kept and applied
 * again then. Whether the window is seen is worked out from show, hide, state and expose events.
 */
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/menu.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWindow>

namespace platform {

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    surface_ = new Surface(this);
    surface_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(surface_);
}

void Form::showActive()
{
    show();
    activateWindow();
}

void Form::setClientSize(int w, int h)
{
    // For 640 by 480 and a menu bar 22 high the window becomes 640 by 502. Set the menu first, or
    // its height comes out of the surface.
    const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
    resize(w, h + menuHeight);
}

void Form::setMinimumOuterSize(const QSize& size)
{
    minimumOuter_ = size;
    setMinimumSize((size - frameExtra_).expandedTo(QSize(0, 0)));
}

void Form::resizeOuter(const QSize& size)
{
    // With no frame known, 800 by 600 is used as the inner size; when a frame of 2 by 30 arrives,
    // followFrame() calls again and the inner size becomes 798 by 570.
    pendingOuter_ = frameExtra_.isNull() ? size : QSize();
    resize((size - frameExtra_).expandedTo(minimumSize()));
    pendingInner_ = this->size();
}

void Form::followFrame()
{
    const QSize extra = frameGeometry().size() - size();
    if (extra == frameExtra_ || extra.width() < 0 || extra.height() < 0)
        return;
    frameExtra_ = extra;
    // Comes before resizeOuter(), which clamps to the minimum set here.
    setMinimumOuterSize(minimumOuter_);
    // Only while nobody has sized the window since.
    if (pendingOuter_.isValid() && size() == pendingInner_) {
        const QSize outer = pendingOuter_;
        pendingOuter_ = QSize();
        resizeOuter(outer);
    }
}

void Form::setMainMenu(MainMenu& menu)
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);
    }
    menu.attach(menuBar_, this);
}

void Form::closeEvent(QCloseEvent* event)
{
    bool allow = true;
    if (onCloseQuery)
        guarded([&] { allow = onCloseQuery(); });
    if (allow)
        event->accept();
    else
        event->ignore();
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && onActivate)
        guarded(onActivate);
    const bool handled = QWidget::event(e);
    // The frame's extents arrive with a move or resize from the window manager.
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)
        followFrame();
    // Expose events go to the QWindow, not to the widget. Installing the same filter at a later
    // show does not double it.
    if (e->type() == QEvent::Show && windowHandle())
        windowHandle()->installEventFilter(this);
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::WindowStateChange)
        followSeen();
    return handled;
}

bool Form::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == windowHandle() && e->type() == QEvent::Expose)
        followSeen();
    return QWidget::eventFilter(watched, e);
}

void Form::followSeen()
{
    // A window on another workspace, or minimized, is unmapped: not exposed,
    // though still visible to Qt.
    const QWindow* handle = windowHandle();
    const bool seen = isVisible() && !isMinimized() && handle && handle->isExposed();
    if (seen == seen_)
        return;
    // Stored before the handler runs, so a nested event with the same answer is not reported
    // twice.
    seen_ = seen;
    if (onSeenChange)
        guarded([&] { onSeenChange(seen); });
}

} // namespace platform
