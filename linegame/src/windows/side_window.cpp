/*
 * Builds the frame the secondary windows share: a navy drawing surface of the requested client
 * size, without margins, inside a dialog of fixed size. Derived constructors receive the finished
 * surface and put their controls on it.
 */
#include "side_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

SideWindow::SideWindow(QWidget* parent, QSize client, const QString& caption)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint
                          | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    surface_ = new platform::Surface(this);
    surface_->setFixedSize(client);
    surface_->setColor(platform::clNavy);
    // The keys belong to the window's own controls.
    surface_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(surface_);
    setFixedSize(client);
    // Centring uses the window's width and height, so the size must be fixed first.
    centreOnScreen(this);
}

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->geometry().center() - QPoint(window->width() / 2, window->height() / 2));
}
