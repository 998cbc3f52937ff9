#include "Unit1spel15.h"

#include "platform/swedish_qt_texts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The name is the title of any box; no display name, as the window
    // system would append it to the caption "spel".
    QApplication::setApplicationName(QStringLiteral("Pluppspel"));
    platform::installSwedishQtTexts();

    Tspel spel;
    spel.showActive();
    return QApplication::exec();
}
