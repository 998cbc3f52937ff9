#include "desktop_arguments.h"
#include "frm_about_box.h"
#include "frm_info.h"
#include "frm_main.h"

#include "platform/caret_rest.h"
#include "platform/swedish_qt_texts.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The title of every box. Only the name is set: a display name would be
    // appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Quorana"));
    QApplication::setDesktopFileName(QStringLiteral(SUITE_DESKTOP_ENTRY));
    platform::installSwedishQtTexts();
    platform::restCaretsWhenIdle();
    // Every window, message boxes included, carries the program's icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorana/quorana.svg")));

    TfrmMain frmMain(fromDesktop(QApplication::arguments().mid(1)));
    TfrmInfo frmInfo;
    TfrmAboutBox frmAboutBox;
    frmMain.frmInfo = &frmInfo;
    frmMain.frmAboutBox = &frmAboutBox;
    // The start-up file waits for the main window's activation.
    frmMain.showActive();
    return app.exec();
}
