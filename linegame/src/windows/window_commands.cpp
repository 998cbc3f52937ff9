// The menu commands that open the game's other windows.
#include "form1.h"
#include "game_state.h"
#include "side_windows.h"

#include <QSlider>

void TForm1::visahelp()
{
    bilL->hide();
    bilR->hide();
    refresh();
    wavljud(QStringLiteral("about.wav"));
    if (Helpme)
        Helpme->exec();
}

void TForm1::showAboutBeside()
{
    if (!Aboutme)
        return;
    // show returns at once, unlike the exec in visahelp, so the caller goes on while the window is
    // open. The next two calls bring forward one that was already open.
    Aboutme->show();
    Aboutme->raise();
    Aboutme->activateWindow();
}

void TForm1::visaabout()
{
    bilL->hide();
    bilR->hide();
    refresh();
    wavljud(QStringLiteral("about.wav"));
    showAboutBeside();
}

void TForm1::userspeed()
{
    stopMatchTimers();
    bilL->hide();
    bilR->hide();
    GameState::running = false;
    refresh();
    if (speedin)
        speedin->prepare(GameState::userSpeed);
    wavljud(QStringLiteral("about.wav"));
    if (speedin)
        speedin->exec();
    // exec returns only after the dialog has closed, and by then its done has stored the slider's
    // position in chosenSpeed.
    GameState::userSpeed = static_cast<std::int8_t>(GameState::chosenSpeed);
    GameState::speed = GameState::userSpeed;
    for (platform::MenuItem* item : {Pro1, Amatr1, Rookie1})
        item->setChecked(false);
    User1->setCaption(userSpeedCaption());
    User1->setChecked(true);
}
