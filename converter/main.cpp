#include "omvandlare.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rorovirivar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Rorovirivar"));

    TForm1 Form1;
    Form1.show();
    // The yellow field's entry on start needs an active window; without a
    // window manager nobody else makes it so.
    Form1.activateWindow();
    return QApplication::exec();
}
