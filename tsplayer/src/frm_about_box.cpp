/*
 * Builds the about box once, at fixed pixel positions, with its labels and comment field still
 * empty. Each call of showFor then writes the texts and runs the dialog modally, so it returns
 * only when the box has closed. Whenever the window becomes active, event moves the focus to the
 * OK button.
 */
#include "frm_about_box.h"

#include "platform/guard.h"
#include "platform/pictures.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmAboutBox::TfrmAboutBox()
{
    // A fixed dialog: a caption and a close box, nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setObjectName(QStringLiteral("frmAboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(QIcon(QStringLiteral(":/quorana/quorana.svg")));
    setFixedSize(298, 212);
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    setFont(font);

    // A raised inner bevel inside a lowered outer one.
    auto* outer = new QFrame(this);
    outer->setGeometry(8, 8, 281, 161);
    outer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Placed relative to the outer frame: 279x159 at (1, 1) inside 281x161 leaves one pixel on
    // each side for the sunken edge.
    Panel1 = new QFrame(outer);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(1, 1, 279, 159);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(7, 7, 32, 32);
    ProgramIcon->setPixmap(platform::svgPixmap(QStringLiteral(":/quorana/quorana.svg"), QSize(32, 32)));

    // The labels are children of Panel1, so y counts from its top; 16 gives a label from 15 to 31,
    // and the next, at 40, starts 8 pixels below it.
    auto label = [this](const char* name, int y) {
        auto* l = new QLabel(Panel1);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(55, y - 1, 215, 16);
        return l;
    };
    lblProductName = label("lblProductName", 16);
    lblAuthor = label("lblAuthor", 40);
    lblNotice = label("lblNotice", 64);

    memComments = new QPlainTextEdit(Panel1);
    memComments->setObjectName(QStringLiteral("memComments"));
    memComments->setGeometry(7, 95, 265, 57);
    memComments->setReadOnly(true);
    QPalette p = memComments->palette();
    // The read-only field takes the dialog's button colour as its background, so it doesn't look
    // like a field to type in.
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    memComments->setPalette(p);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, platform::handler([this](bool) { accept(); }));
}

void TfrmAboutBox::fill(const QString& versionLine, const QString& updatePage)
{
    lblProductName->setText(versionLine);
    lblAuthor->setText(QStringLiteral("Fyra svenska program-projektet"));
    lblNotice->setText(QStringLiteral("Fri programvara, GPL 3+. © 2026"));
    // The same box is shown again and again: without clearing, each showing would append its three
    // lines below the earlier ones.
    memComments->clear();
    memComments->appendPlainText(QStringLiteral("Uppdateringar - se:"));
    memComments->appendPlainText(QString());
    memComments->appendPlainText(updatePage);
}

void TfrmAboutBox::showFor(const QString& versionLine, const QString& updatePage)
{
    fill(versionLine, updatePage);
    exec();
}

// Runs on every activation, not just the first: a user who clicked in the comments and switched
// windows comes back to OK.
void TfrmAboutBox::FormActivate() { OKButton->setFocus(); }

bool TfrmAboutBox::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        platform::guarded([this] { FormActivate(); });
    // Activation is passed on as well, so the dialog's own handling still takes place.
    return QDialog::event(e);
}
