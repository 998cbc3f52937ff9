#pragma once
#include <QObject>
#include <functional>

class QWidget;

// The focus gain and mouse click of a windowed control, which Qt's widgets do
// not offer as signals. Both callbacks run guarded.
class ControlEvents : public QObject {
public:
    // Watches `control`; clicks are taken from `clickArea` when given (the
    // viewport of a scrolling control). Owned by the control.
    explicit ControlEvents(QWidget* control, QWidget* clickArea = nullptr);

    std::function<void(Qt::FocusReason)> onEnter;
    // A left press and release, both inside the control.
    std::function<void()> onClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    QWidget* clickArea_;
    bool pressed_ = false;
};

// A focus gain that the user brought about inside the window (Tab, a click,
// an access key), as opposed to the window itself becoming active again or a
// menu or box closing.
bool movedWithinWindow(Qt::FocusReason reason);
