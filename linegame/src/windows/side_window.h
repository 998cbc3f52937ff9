#pragma once
#include "platform/surface.h"

#include <QDialog>

// A secondary window of the game: a fixed-size dialog that stays on top of
// the others, centred on the screen, its client area a drawing surface in navy.
class SideWindow : public QDialog {
    Q_OBJECT
public:
    SideWindow(QWidget* parent, QSize client, const QString& caption);

    platform::Surface& surface() { return *surface_; }

private:
    platform::Surface* surface_;
};

// Places a window so that its middle is the middle of the screen.
void centreOnScreen(QWidget* window);
