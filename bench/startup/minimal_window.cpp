// The yardstick for start-up: a minimal Qt window built the way the programs
// are (the platform layer linked statically, a form with a menu and one edit
// field, about the size of their windows).
#include "platform/form.h"
#include "platform/menu.h"

#include <QApplication>
#include <QLineEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Minimal"));
    platform::Form form;
    platform::MainMenu menu;
    menu.add(QStringLiteral("Hjälp")).add(QStringLiteral("Om..."));
    form.setMainMenu(menu);
    new QLineEdit(&form.surface());
    form.setClientSize(634, 418);
    form.show();
    return QApplication::exec();
}
