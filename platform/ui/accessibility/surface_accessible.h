#pragma once
#include "platform/surface.h"

#include <QAccessibleWidget>
#include <vector>

namespace platform {

// A drawing surface offers, below its windowed controls, the graphic
// controls a sighted user sees: shown, named, inside the client area and not
// wholly covered by an opaque control drawn after them. Hidden windowed
// controls are not offered either.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(Surface* surface);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    Surface* surface() const { return static_cast<Surface*>(widget()); }
    std::vector<GraphicControl*> offeredControls() const;
    std::vector<QWidget*> offeredWidgets() const;
};

// Whether a sighted user sees the control while it is shown: it is named,
// has a size, lies on the client area and is not wholly under an opaque
// control drawn after it (`ignoring` aside). Unnamed controls are decoration.
bool inView(const Surface& surface, const GraphicControl& control, const GraphicControl* ignoring = nullptr);

} // namespace platform
