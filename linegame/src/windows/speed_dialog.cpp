/*
 * Lets the player pick a speed from 1 to 20 and leaves it in GameState::chosenSpeed. prepare sets
 * up the dialog quietly before it is shown; from then on a new slider position goes through
 * updatera, which updates the number, swaps the scale text for a comment and, if menu sounds are
 * on, plays one. Closing passes through done, which stores the position.
 */
#include "speed_dialog.h"
#include "form1.h"
#include "game_state.h"
#include "play_on.h"
#include "window_looks.h"
#include "zorvell_pictures.h"

#include "platform/guard.h"

#include <QSlider>
#include <algorithm>
#include <array>

using namespace platform;

const QString Tspeedin::scale = QStringLiteral("1=LÅNGSAMT ... 20=SNABBT");

Tspeedin::Tspeedin(QWidget* parent)
    : SideWindow(parent, QSize(244, 129), QStringLiteral("Egen Definerad Hastighet"))
{
    Surface& s = surface();
    speedljud.setObjectName(QStringLiteral("speedljud"));

    l1 = &s.add<Label>(QRect(30, 12, 188, 16), scale);
    l1->setTransparent(true);
    l1->setFont(WindowLooks::systemFont());
    l1->setFontColor(clWhite);

    SpinEdit1 = new QSlider(Qt::Horizontal, &s);
    SpinEdit1->setGeometry(12, 44, 221, 19);
    SpinEdit1->setRange(1, 20);
    SpinEdit1->setSingleStep(1);
    SpinEdit1->setPageStep(1);
    SpinEdit1->setTickPosition(QSlider::TicksBelow);
    SpinEdit1->setTickInterval(1);
    // Set before the signals are connected, so this start value does not run updatera and
    // lastTrackPos stays 0.
    SpinEdit1->setValue(4);
    // Every notice, a thumb let go where it was included; unchanged ones do nothing.
    connect(SpinEdit1, &QSlider::valueChanged, this, handler([this](auto&&...) { updatera(); }));
    SpinEdit1->setFocus();
    connect(SpinEdit1, &QSlider::sliderReleased, this, handler([this](auto&&...) { updatera(); }));

    speed = &s.add<Label>(QRect(2, 86, 129, 31), QStringLiteral("4"));
    speed->setColor(clBlack);
    speed->setFont(WindowLooks::arialBold(24));
    speed->setFontColor(clYellow);
    speed->setAlignment(Align::Center);

    speedok = &s.add<Picture>(QRect(130, 86, 112, 31), ZorvellPictures::okButton({112, 31}));
    speedok_a = &s.add<Picture>(QRect(130, 86, 112, 31), ZorvellPictures::okButtonPressed({112, 31}));
    speedok_a->hide();
    // A picture has no text for assistive tools to read, so both states of the button are named.
    speedok->setAccessibleName(QStringLiteral("OK"));
    speedok_a->setAccessibleName(QStringLiteral("OK"));
    // The scale above the slider, and the comment that replaces it, name it.
    l1->setBuddy(SpinEdit1);
    speedok->onMouseDown = [this](int, int) { aktivera(); };
    speedok->onMouseUp = [this](int, int) { avaktivera(); };
    speedok->onClick = [this] { inputok(); };
    speedok->cursor = Qt::PointingHandCursor;

    // The dialog holds its sound device from the start.
    speedljud.setDeviceType(DeviceType::WaveAudio);
    if (!guarded([this] { speedljud.openDevice(); }))
        throw StartupFailed();
}

void Tspeedin::prepare(std::int8_t userSpeed)
{
    // Without the blocker a changed value would run updatera, which could play the sound and would
    // put a comment in place of the scale.
    const QSignalBlocker quiet(SpinEdit1);
    SpinEdit1->setValue(userSpeed);
    speed->setCaption(QString::number(userSpeed));
    l1->setCaption(scale);
}

QString Tspeedin::comment(int position)
{
    static const std::array<QString, 10> comments{
        QStringLiteral("Rör sig knappt..."),
        QStringLiteral("...lite bättre."),
        QStringLiteral("Mmm... Helt ok!"),
        QStringLiteral("Fartbegär.."),
        QStringLiteral("...nästan halvvägs."),
        QStringLiteral("Jag tror det räcker nu !"),
        QStringLiteral("Jag klarar inte den här farten !"),
        QStringLiteral("Är du galen !?"),
        QStringLiteral("Vad gör du !?"),
        QStringLiteral("HJÄÄÄÄÄÄÄÄLP !!!"),
    };
    // Two neighbouring positions share a comment: 1 and 2 give index 0, 7 gives (7 - 1) / 2 = 3,
    // 19 and 20 give 9. The clamp keeps a position outside the slider's range within the array.
    return comments[std::clamp((position - 1) / 2, 0, 9)];
}

void Tspeedin::updatera()
{
    const int position = SpinEdit1->value();
    if (position == lastTrackPos)
        return;
    if (GameState::popSounds)
        playOn(speedljud, QStringLiteral("speed.wav"));
    lastTrackPos = static_cast<std::int8_t>(position);
    speed->setCaption(QString::number(position));
    l1->setCaption(comment(position));
}

void Tspeedin::inputok()
{
    if (GameState::popSounds)
        playOn(speedljud, QStringLiteral("ok1.wav"), true);
    close();
}

void Tspeedin::aktivera()
{
    // Both pictures occupy the same rectangle, so swapping which one is visible looks like the
    // button going down.
    speedok->hide();
    speedok_a->show();
}

void Tspeedin::avaktivera()
{
    speedok_a->hide();
    speedok->show();
}

void Tspeedin::spara() { GameState::chosenSpeed = SpinEdit1->value(); }

void Tspeedin::done(int result)
{
    // OK, the close box and Escape all end here.
    guarded([this] { spara(); });
    // The base call ends exec, and userspeed reads chosenSpeed as soon as exec returns, so the
    // position has to be stored before it.
    SideWindow::done(result);
}
