/*
 * Lays out the about box, where the globe and the OK button are each made of two pictures on the
 * same spot with one hidden. Timer1 drives the globe through bytbild(), and turns_ counts the
 * intervals accounted for, so that showEvent() can work out from created_ which side belongs up
 * after a spell hidden. The mouse handlers on okbutt swap the OK pictures, and its click plays a
 * sound if menu pops are on and closes the box.
 */
#include "about_box.h"
#include "game_state.h"
#include "play_on.h"
#include "window_looks.h"
#include "zorvell_pictures.h"

#include "platform/services.h"

#include <QTextEdit>

using namespace platform;

const QString TAboutme::edition = QStringLiteral("Special Version 1.01s");
const QString TAboutme::serialNumber = QStringLiteral("Serienr: ZV99-0417-2203");

TAboutme::TAboutme(QWidget* parent)
    : SideWindow(parent, QSize(314, 377), QStringLiteral(" Om Zorvell99"))
{
    setModal(false);
    aboutljud.setObjectName(QStringLiteral("aboutljud"));

    Panel1 = new Surface(&surface());
    Panel1->setGeometry(8, 8, 297, 327);
    Panel1->setColor(clSilver);
    WindowLooks::panelBevels(*Panel1);

    Image1 = &Panel1->add<Picture>(QRect(8, 8, 32, 32), ZorvellPictures::aboutIcon());
    Image1->onClick = [this] { serienummer(); };

    auto text = [&](const QRect& place, const QString& caption, int pixels) {
        Label& label = Panel1->add<Label>(place, caption);
        label.setTransparent(true);
        label.setFont(WindowLooks::dialogFont(pixels));
        label.setFontColor(clBlack);
        return &label;
    };
    ProductName = text(QRect(56, 8, 171, 16), QStringLiteral("Zorvell99 för Windows"), 13);
    Version = text(QRect(56, 24, 171, 13), edition, 11);
    Copyright = text(QRect(58, 48, 217, 13), QStringLiteral("© 2026 Fyra svenska program"), 11);
    Label1 = text(QRect(58, 64, 155, 13), QStringLiteral("Fri programvara, GPL 3+."), 11);

    ProgramIcon = &Panel1->add<Picture>(QRect(254, 8, 32, 32), ZorvellPictures::globeFront());
    ProgramIcon->hide();
    // Same place as ProgramIcon, which starts hidden; bytbild() judges by ProgramIcon alone, so
    // exactly one of the two must be visible.
    Image2 = &Panel1->add<Picture>(QRect(254, 8, 32, 32), ZorvellPictures::globeBack());

    Memo1 = WindowLooks::memo(Panel1, QRect(8, 84, 281, 235), credits(), 16);

    okbutt = &surface().add<Picture>(QRect(108, 341, 99, 31), ZorvellPictures::okButton({99, 31}));
    okbuttakt = &surface().add<Picture>(QRect(108, 341, 99, 31), ZorvellPictures::okButtonPressed({99, 31}));
    okbuttakt->hide();
    okbutt->setAccessibleName(QStringLiteral("OK"));
    okbuttakt->setAccessibleName(QStringLiteral("OK"));
    okbutt->onMouseDown = [this](int, int) { aktivera(); };
    okbutt->onMouseUp = [this](int, int) { avaktivera(); };
    okbutt->onClick = [this] { OKButtonClick(); };
    okbutt->cursor = Qt::PointingHandCursor;

    Timer1.onTimer = [this] {
        ++turns_;
        bytbild();
    };
    Timer1.setEnabled(true);
    // Zero point for showEvent(), taken as the timer is enabled so that both count from about the
    // same moment.
    created_ = services().tickCount();
    Timer1.rest(); // created hidden
}

void TAboutme::showEvent(QShowEvent* event)
{
    // Whole intervals since creation. At 600 ms a turn, 3100 ms gives 5; with turns_ at 2 the
    // globe is 3 turns behind, which is odd, so one flip puts it right, while an even gap needs
    // none.
    const std::int64_t due = (services().tickCount() - created_) / std::uint32_t(Timer1.interval());
    // Compared with 0, not 1, because a negative odd gap leaves -1.
    if ((due - turns_) % 2 != 0)
        bytbild();
    turns_ = due;
    Timer1.wake();
    SideWindow::showEvent(event);
}

void TAboutme::hideEvent(QHideEvent* event)
{
    Timer1.rest();
    SideWindow::hideEvent(event);
}

const QStringList& TAboutme::credits()
{
    static const QStringList lines{
        QStringLiteral("Zorvell99 hör till Fyra svenska program,"),
        QStringLiteral("fri programvara under GNU GPL 3+."),
        QString(),
        QStringLiteral("Idé, musik, ljud och programmering:"),
        QStringLiteral("Fyra svenska program-projektet"),
        QStringLiteral("och dess bidragsgivare."),
        QString(),
        QStringLiteral("Ingen garanti ges. Programmet"),
        QStringLiteral("används helt på egen risk."),
        QStringLiteral("Alla varumärken tillhör sina ägare."),
        QString(),
        QStringLiteral("Källkod, hjälp och nyheter:"),
        QStringLiteral("README.md och LICENSE i"),
        QStringLiteral("projektets källkod."),
    };
    return lines;
}

void TAboutme::bytbild()
{
    if (ProgramIcon->visible()) {
        ProgramIcon->hide();
        Image2->show();
    } else {
        ProgramIcon->show();
        Image2->hide();
    }
}

void TAboutme::OKButtonClick()
{
    // Follows the menu-pop setting, not the general sound tick.
    if (GameState::popSounds)
        playOn(aboutljud, QStringLiteral("ok3.wav"), true);
    close();
}

// Only okbutt has mouse handlers; okbuttakt is a picture shown in its place while the button is
// down.
void TAboutme::aktivera()
{
    okbutt->hide();
    okbuttakt->show();
}

void TAboutme::avaktivera()
{
    okbuttakt->hide();
    okbutt->show();
}

// Writes over the edition line; no method of the box puts the edition back.
void TAboutme::serienummer() { Version->setCaption(serialNumber); }
