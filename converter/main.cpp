/*
 * Sets up application-wide Qt state, builds the converter's only window, then runs the event loop,
 * whose return value becomes the exit code.
 */
#include "omvandlare.h"

#include "platform/caret_rest.h"
#include "platform/swedish_qt_texts.h"
#include "platform/window_icon.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rorovirivar"));
    QApplication::setDesktopFileName(QStringLiteral(SUITE_DESKTOP_ENTRY));
    QApplication::setApplicationDisplayName(QStringLiteral("Rorovirivar"));
    platform::installSwedishQtTexts();
    platform::restCaretsWhenIdle();
    // Every window, message boxes included, carries the program's icon.
    platform::setWindowIconAfterFirstPaint([] { return QIcon(QStringLiteral(":/converter/rorovirivar.svg")); });

    // Declared after `app` and so destroyed before it: widgets need a live QApplication throughout
    // their life.
    TForm1 Form1;
    Form1.showActive();
    return QApplication::exec();
}
