#include "omvandlare.h"

#include "platform/swedish_qt_texts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rorovirivar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Rorovirivar"));
    platform::installSwedishQtTexts();

    TForm1 Form1;
    Form1.showActive();
    return QApplication::exec();
}
