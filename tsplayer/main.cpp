#include "frm_about_box.h"
#include "frm_info.h"
#include "frm_main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorana"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorana"));

    TfrmMain frmMain(QApplication::arguments().mid(1));
    TfrmInfo frmInfo;
    TfrmAboutBox frmAboutBox;
    frmMain.frmInfo = &frmInfo;
    frmMain.frmAboutBox = &frmAboutBox;
    frmMain.show();
    return app.exec();
}
