#include "omvandlare.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rorovirivar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Rorovirivar"));

    TForm1 Form1;
    Form1.showActive();
    return QApplication::exec();
}
