/*
 * Shows the two help pages as two text boxes in the same place, one hidden, with page buttons, an
 * OK button and, on page 1, key buttons and a panel that names the key clicked. sp2Click() turns
 * to page 2 and showPage1() turns back, each switching the texts, the page buttons and the page 1
 * controls together. The constructor sets up the page 1 state by hand, so it has to agree with
 * showPage1(). Clicks sound through klickljud(), which uses the window's one player and keeps
 * silent when GameState::popSounds is off.
 */
#include "help_window.h"
#include "game_state.h"
#include "play_on.h"
#include "window_looks.h"
#include "zorvell_pictures.h"

#include "platform/guard.h"

#include <QApplication>
#include <QTextEdit>
#include <QToolButton>

using namespace platform;

namespace {

// Shared by the constructor and showPage1(), so the panel opens and returns with the same text.
const QString klicka = QStringLiteral("<< klicka !");

void setCaptionColour(QToolButton* button, const QColor& colour)
{
    // A disabled button keeps the style's grey.
    QPalette p = button->palette();
    // p is a copy, so the button keeps its old colours until setPalette().
    p.setColor(QPalette::Active, QPalette::ButtonText, colour);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(p);
}

} // namespace

THelpme::THelpme(QWidget* parent)
    : SideWindow(parent, QSize(386, 412), pageCaption(1))
{
    Surface& s = surface();
    mph.setObjectName(QStringLiteral("mph"));

    // Both texts are built before Panel1 and the key buttons, so those lie on top of them.
    Memo2 = WindowLooks::memo(&s, QRect(0, 0, 387, 365), page2Lines(), 15);
    Memo2->hide();
    Memo1 = WindowLooks::memo(&s, QRect(0, 0, 387, 365), page1Lines(), 15);

    auto pageButton = [&](const QString& caption, const QString& hint, int left) {
        auto* button = new QToolButton(&s);
        button->setText(caption);
        button->setToolTip(hint);
        button->setGeometry(left, 374, 25, 25);
        // Keeps a click from moving the keyboard focus to the button.
        button->setFocusPolicy(Qt::NoFocus);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        setCaptionColour(button, Qt::black);
        return button;
    };
    sp1 = pageButton(QStringLiteral("<"), QStringLiteral("bak..."), 52);
    sp1->setEnabled(false);
    sp2 = pageButton(QStringLiteral(">"), QStringLiteral("...fram"), 88);
    // The open parameter list fits clicked, which passes a bool, as well as pressed and released,
    // which pass nothing.
    connect(sp1, &QToolButton::clicked, this, handler([this](auto&&...) { sp1Click(); }));
    connect(sp1, &QToolButton::pressed, this, handler([this](auto&&...) { bakrod(); }));
    connect(sp1, &QToolButton::released, this, handler([this](auto&&...) { baksv(); }));
    connect(sp2, &QToolButton::clicked, this, handler([this](auto&&...) { sp2Click(); }));
    connect(sp2, &QToolButton::pressed, this, handler([this](auto&&...) { framgron(); }));
    connect(sp2, &QToolButton::released, this, handler([this](auto&&...) { framsv(); }));

    okbutt = &s.add<Picture>(QRect(144, 372, 99, 31), ZorvellPictures::okButton({99, 31}));
    okbuttakt = &s.add<Picture>(QRect(144, 372, 99, 31), ZorvellPictures::okButtonPressed({99, 31}));
    okbuttakt->hide();
    okbutt->setAccessibleName(QStringLiteral("OK"));
    okbuttakt->setAccessibleName(QStringLiteral("OK"));
    okbutt->onMouseDown = [this](int, int) { aktivera(); };
    okbutt->onMouseUp = [this](int, int) { avaktivera(); };
    okbutt->onClick = [this] { button1Click(); };
    okbutt->cursor = Qt::PointingHandCursor;

    Panel1 = new ClickPanel(klicka, &s);
    Panel1->setGeometry(130, 266, 243, 55);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFont(WindowLooks::arialBold(35));
    // Without this a child widget does not paint its own background, and the black set below would
    // not show.
    Panel1->setAutoFillBackground(true);
    QPalette panelColours = Panel1->palette();
    panelColours.setColor(QPalette::Window, Qt::black);
    panelColours.setColor(QPalette::WindowText, toQColor(clRed));
    Panel1->setPalette(panelColours);
    Panel1->onClick = [this] { Panel1Click(); };

    // The members are numbered clockwise from up (b1 E, b2 F, b3 D, b4 S), not in the order they
    // are placed here.
    b1 = keyButton('E', QStringLiteral("upp"), {42, 260}, &THelpme::b1Click);
    b4 = keyButton('S', QStringLiteral("<--  vänster"), {22, 290}, &THelpme::b4Click);
    b3 = keyButton('D', QStringLiteral("ner"), {52, 290}, &THelpme::b3Click);
    b2 = keyButton('F', QStringLiteral("höger  -->"), {84, 290}, &THelpme::b2Click);
}

// The surface is the button's parent and deletes it with itself. onClick is the method a click
// runs, captured by value because the parameter ends with this call.
QToolButton* THelpme::keyButton(char key, const QString& hint, QPoint place, void (THelpme::*onClick)())
{
    auto* button = new QToolButton(&surface());
    button->setIcon(ZorvellPictures::keyCap(key));
    button->setIconSize(QSize(28, 28));
    button->setToolTip(hint);
    // The cap's letter is its name; the hint, its description.
    button->setAccessibleName(QString(QLatin1Char(key)));
    button->setGeometry(QRect(place, QSize(32, 32)));
    connect(button, &QToolButton::clicked, this, handler([this, onClick](auto&&...) { (this->*onClick)(); }));
    return button;
}

// Page 2 gives " Hjälp", 23 blanks and "[ sida  2 av 2 ]"; the total is fixed text, so a further
// page means changing it here and in button1Click().
QString THelpme::pageCaption(int page)
{
    return QStringLiteral(" Hjälp") + QString(23, QLatin1Char(' '))
        + QStringLiteral("[ sida  %1 av 2 ]").arg(page);
}

// The empty lines near the end leave room for the key buttons and the panel, whose places are
// fixed, so lines added above them would push text under the buttons.
const QStringList& THelpme::page1Lines()
{
    static const QStringList lines{
        QStringLiteral("ZORVELL99  -  Special Version 1.01s"),
        QStringLiteral("****************************************************"),
        QStringLiteral("Zorvell är ett spel för två personer (det är inte kul att"),
        QStringLiteral("spela mot en tråkig processor... ) för Windows 95 eller"),
        QStringLiteral("bättre, helst med ett wavetable ljudkort."),
        QString(),
        QStringLiteral("Grundidéen är att inte köra in i en kant eller linje."),
        QStringLiteral("Stanna på det svarta området eller krascha och dö!"),
        QStringLiteral("Omringa din motspelare innan han eller hon gör det!"),
        QString(),
        QString(),
        QStringLiteral("Hur man spelar:"),
        QStringLiteral("*****************"),
        QStringLiteral("Spelare 1 =  RÖD LINJE + följande styr-tangenter "),
        QStringLiteral("                   ( vänster,upp,ner,höger; Klicka på varje ! ) :"),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Spelare 2 = GRÖN LINJE + pil-tangenterna (till höger)."),
    };
    return lines;
}

const QStringList& THelpme::page2Lines()
{
    static const QStringList lines{
        QStringLiteral("..."),
        QStringLiteral(" 1)  Välj FART ( \"bil-fart\" är förinställt )."),
        QStringLiteral(" 2)  Starta spelet genom att klicka på \"GO!\" knappen,"),
        QStringLiteral("      trycka \"F2\" eller välj \"START!\" i \"Spel-menyn\"."),
        QStringLiteral(" 3)  Steer with the keys described on the previous page. "),
        QString(),
        QStringLiteral("SNABB TANGENTER:     ' P '  :  Pause ,  ' F2 '  :  Go! (start)"),
        QStringLiteral("***********************"),
        QStringLiteral("FART & SPEL MENY:      Det är väl uppenbart.."),
        QStringLiteral("***********************"),
        QStringLiteral("VAL MENY:"),
        QStringLiteral("*************"),
        QStringLiteral(" # BUBBLOR:           Ritar cirklar på skärmen."),
        QStringLiteral("                                  Kör inte på dem!"),
        QStringLiteral(" # TELEPORT:          \"Teleporterar\" dig till motsatta sidan   "),
        QStringLiteral("                                  om du kör på den... häftigt."),
        QStringLiteral(" # TRAKTOR:            Var på din vakt!"),
        QString(),
        QStringLiteral("Tips: Nollställ varje \"räknare\" genom att klicka på den."),
        QStringLiteral("Tips: Omringa motspelaren och få honom att krascha!"),
        QString(),
        QStringLiteral("Lycka till, och må den bästa spelaren vinna!"),
        QString(),
    };
    return lines;
}

// Kind 1 is a page button, 3 the OK button, and 2, for a key or the panel, falls to the default.
// All share mph, so a new sound cuts off a different one still playing.
void THelpme::klickljud(int kind)
{
    if (!GameState::popSounds)
        return;
    switch (kind) {
    case 1: playOn(mph, QStringLiteral("pophelp.wav")); break;
    case 3: playOn(mph, QStringLiteral("ok2.wav"), true); break;
    default: playOn(mph, QStringLiteral("speedhlp.wav")); break;
    }
}

// Qt sends released before clicked, so framsv() has reset the caption colour before sp2 is
// disabled here.
void THelpme::sp2Click()
{
    Memo1->hide();
    Memo2->show();
    setWindowTitle(pageCaption(2));
    sp1->setEnabled(true);
    sp2->setEnabled(false);
    // Hidden because they would cover the text of page 2. The casts give the braced list one
    // element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(b1), static_cast<QWidget*>(b2),
                       static_cast<QWidget*>(b3), static_cast<QWidget*>(b4)})
        w->hide();
}

// Leaves the window title to its callers, which write it in two different forms.
void THelpme::showPage1()
{
    Memo1->show();
    Memo2->hide();
    sp1->setEnabled(false);
    sp2->setEnabled(true);
    // Drops the name of the last key clicked.
    Panel1->setText(klicka);
    for (QWidget* w : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(b1), static_cast<QWidget*>(b2),
                       static_cast<QWidget*>(b3), static_cast<QWidget*>(b4)})
        w->show();
}

void THelpme::sp1Click()
{
    showPage1();
    setWindowTitle(pageCaption(1));
}

// Red lasts while the button is held; baksv() turns it black on release.
void THelpme::bakrod()
{
    klickljud(1);
    setCaptionColour(sp1, toQColor(clRed));
}

void THelpme::baksv() { setCaptionColour(sp1, Qt::black); }

void THelpme::framgron()
{
    klickljud(1);
    setCaptionColour(sp2, toQColor(clLime));
}

// Reads the application's text colour afresh at each release, where baksv() sets plain black.
void THelpme::framsv() { setCaptionColour(sp2, QApplication::palette().color(QPalette::WindowText)); }

// The key's name stays in the panel until another key, the panel itself or showPage1() replaces
// it.
void THelpme::b1Click()
{
    klickljud(2);
    Panel1->setText(QStringLiteral("'E'=UPP"));
}

void THelpme::b4Click()
{
    klickljud(2);
    Panel1->setText(QStringLiteral("'S'=VÄNSTER"));
}

void THelpme::b3Click()
{
    klickljud(2);
    Panel1->setText(QStringLiteral("'D'=NER"));
}

void THelpme::b2Click()
{
    klickljud(2);
    Panel1->setText(QStringLiteral("'F'=HÖGER"));
}

// Empties the panel; the opening text comes back only with showPage1().
void THelpme::Panel1Click()
{
    klickljud(2);
    Panel1->setText(QString());
}

// Turns back to page 1 before closing, so the same window shown again starts there.
void THelpme::button1Click()
{
    klickljud(3);
    showPage1();
    // The OK route writes the caption without its leading blank.
    setWindowTitle(QStringLiteral("Hjälp") + QString(24, QLatin1Char(' ')) + QStringLiteral("[ sida  1 av 2 ]"));
    close();
}

void THelpme::aktivera()
{
    okbutt->hide();
    okbuttakt->show();
}

void THelpme::avaktivera()
{
    okbuttakt->hide();
    okbutt->show();
}
