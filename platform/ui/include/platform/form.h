#pragma once
#include "platform/surface.h"
#include <QWidget>
#include <functional>

class QMenuBar;

namespace platform {

class MainMenu;

// A top-level window: an optional menu bar above a drawing surface, which
// is the client area. Outer geometry is the frame's; client size is the
// surface's.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    Surface& surface() { return *surface_; }
    const Surface& surface() const { return *surface_; }
    int clientWidth() const { return surface_->width(); }
    int clientHeight() const { return surface_->height(); }
    // Sizes the window so that its client area is w × h.
    void setClientSize(int w, int h);

    // Outer size: frame, caption and menu bar included. The window manager
    // tells the frame's extents only after the window is shown; until then
    // they count as none, and what is set here is set again when they come.
    QSize outerSize() const { return frameGeometry().size(); }
    void setMinimumOuterSize(const QSize& size);
    void resizeOuter(const QSize& size);

    void setMainMenu(MainMenu& menu);
    QMenuBar* menuBar() const { return menuBar_; }

    // Asked on every attempt to close; return false to keep the window open.
    std::function<bool()> onCloseQuery;
    // Runs each time the window becomes the active window.
    std::function<void()> onActivate;
    // Runs when the window can no longer be seen (hidden, minimized, taken
    // off the screen by the window system, as on another workspace) and
    // when it can be again: what only animates the looks may rest meanwhile.
    std::function<void(bool seen)> onSeenChange;
    bool seen() const { return seen_; }

    // Repaints the whole client area.
    void refresh() { surface_->refresh(); }

    // Shows a program's first window as the active one. A window manager
    // would make it so; without one, keys and the start-up focus would go
    // nowhere.
    void showActive();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Watches the window system's exposure of the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows a change of the frame's extents: the inner minimum, and an
    // outer size asked for before they were known.
    void followFrame();
    void followSeen();

    Surface* surface_;
    QSize frameExtra_{0, 0};
    QSize minimumOuter_{0, 0};
    QSize pendingOuter_;
    QSize pendingInner_; // the size resizeOuter() gave, to see whether another came since
    QMenuBar* menuBar_ = nullptr;
    bool seen_ = false;
};

} // namespace platform
