#include "Unit1spel15.h"
#include "cabinet_pictures.h"

#include "platform/caret_rest.h"
#include "platform/swedish_qt_texts.h"
#include "platform/window_icon.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The name is the title of any box; no display name, as the window
    // system would append it to the caption "spel".
    QApplication::setApplicationName(QStringLiteral("Pluppspel"));
    QApplication::setDesktopFileName(QStringLiteral(SUITE_DESKTOP_ENTRY));
    platform::installSwedishQtTexts();
    platform::restCaretsWhenIdle();
    // Every window, message boxes included, carries the game's icon.
    platform::setWindowIconAfterFirstPaint(clickgame::windowIcon);

    Tspel spel;
    spel.showActive();
    return QApplication::exec();
}
