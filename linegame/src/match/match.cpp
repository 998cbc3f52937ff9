// Starting, crashing, pausing, stopping, resetting and the speed menu.
#include "form1.h"
#include "game_state.h"

#include "platform/media_player.h"
#include "platform/numbers.h"
#include "platform/services.h"

using namespace platform;

// Leaves matchEpoch_ alone, unlike stopMatchTimers(), so a start still waiting in Start1Click()
// goes on to enable Timer1.
void TForm1::freezeMatchTimers()
{
    Timer1.setEnabled(false);
    biltimer.setEnabled(false);
    biltimer2.setEnabled(false);
}

// The new epoch makes a Start1Click() still inside its delay find its own number outdated and
// leave Timer1 off.
void TForm1::stopMatchTimers()
{
    freezeMatchTimers();
    ++matchEpoch_;
}

// Clears only the flag and the two texts; the timers and the running flag are left to the caller.
void TForm1::leavePause()
{
    GameState::paused = false;
    slide->setCaption(QStringLiteral("TELEPORT"));
    setWindowTitle(normalCaption());
}

void TForm1::Start1Click()
{
    if (GameState::paused)
        leavePause();
    gobutton->hide();
    onbutton->show();
    services().randomize();
    bilL->setLeft(clientWidth() + 50);
    bilR->setLeft(-150);
    musicAtStart();
    if (Asfalt1->checked()) {
        setTractorTimerRandomly();
        biltimer.setEnabled(true);
    }
    winred->hide();
    wingr->hide();
    // Set before the one-second wait, so togglePause() and menyclick() treat the match as running
    // during it.
    GameState::running = true;
    refresh();
    if (Stuff1->checked())
        bubblor();

    // The heads start one row apart, so driving straight on they pass side by side. With h = 400,
    // r = 0 puts red on row 200 and green on 201; r = 1 swaps the rows.
    const int r = services().random(2);
    const int w = clientWidth();
    const int h = clientHeight();
    GameState::redX = roundHalfEven(w * 0.25L);
    GameState::greenX = roundHalfEven(w * 0.75L);
    GameState::redY = h / 2 + r;
    GameState::greenY = h / 2 + (1 - r);
    GameState::redDir = 'h';
    GameState::greenDir = 'v';
    // flytta() paints a head only after moving it, so the two starting pixels have to be painted
    // here.
    surface().setPixel(GameState::redX, GameState::redY, clRed);
    surface().setPixel(GameState::greenX, GameState::greenY, clLime);
    computer.newMatch();
    wavljud(QStringLiteral("start.wav"));

    // Suppose this start takes epoch 5. A pause during the wait makes it 6, and resuming makes it
    // 7 and enables Timer1 itself; this call then sees 7 instead of 5 and does nothing more.
    const std::uint64_t epoch = ++matchEpoch_;
    delay(1000);
    // A pause, a stop or another start during the wait keeps its effect.
    if (epoch == matchEpoch_ && GameState::running)
        Timer1.setEnabled(true);
}

void TForm1::clbutt2() { Start1Click(); }

void TForm1::addPoint(Label* label, std::int8_t& score)
{
    score = score == 99 ? 0 : static_cast<std::int8_t>(score + 1);
    label->setCaption(QString::number(score));
}

// The argument names the loser: 1 is the red head, so green gets the point and wingr is shown.
// flytta() returns right after this call, so when red crashes, green does not make its move of
// that step.
void TForm1::crash(std::uint8_t player)
{
    stopMatchTimers();
    GameState::running = false;
    wavljud(QStringLiteral("crash.wav"));
    onbutton->hide();
    gobutton->show();
    if (player == 2)
        addPoint(sc_red, GameState::redScore);
    else
        addPoint(sc_green, GameState::greenScore);
    if (player == 1)
        wingr->show();
    else
        winred->show();
    if (GameState::firstTime) {
        refresh();
        showAboutBeside();
    }
}

// Without a running or paused match the key does nothing.
void TForm1::togglePause()
{
    if (GameState::running) {
        stopMatchTimers();
        GameState::running = false;
        GameState::paused = true;
        setWindowTitle(pauseCaption());
        // Yellow is one of the two colours blinka() alternates between while paused; resuming puts
        // back silver, from the other pair.
        slide->setFontColor(clYellow);
        slide->setCaption(QStringLiteral("P A U S E !"));
    } else if (GameState::paused) {
        ++matchEpoch_;
        Timer1.setEnabled(true);
        if (Asfalt1->checked()) {
            biltimer.setEnabled(true);
            biltimer2.setEnabled(true);
        }
        GameState::running = true;
        slide->setFontColor(clSilver);
        leavePause();
    }
}

// Scores are kept, and a paused match stays paused, since only a running one is stopped.
void TForm1::menyclick()
{
    playPop();
    if (GameState::running) {
        onbutton->hide();
        gobutton->show();
        stopMatchTimers();
        bilL->hide();
        bilR->hide();
        refresh();
        GameState::running = false;
    }
}

void TForm1::resetgr_red()
{
    wavljud(QStringLiteral("zero.wav"));
    sc_red->setCaption(QStringLiteral("0"));
    sc_green->setCaption(QStringLiteral("0"));
    winred->hide();
    wingr->hide();
    GameState::redScore = 0;
    GameState::greenScore = 0;
    onbutton->hide();
    gobutton->show();
    stopMatchTimers();
    bilL->hide();
    bilR->hide();
    if (GameState::paused)
        leavePause();
    refresh();
    GameState::running = false;
}

void TForm1::resetrod()
{
    sc_red->setCaption(QStringLiteral("0"));
    GameState::redScore = 0;
    winred->hide();
}

void TForm1::resetgr()
{
    sc_green->setCaption(QStringLiteral("0"));
    GameState::greenScore = 0;
    wingr->hide();
}

void TForm1::redlabelClick() { winred->hide(); }
void TForm1::grlabelclick() { wingr->hide(); }

// The sound is for a change of speed only, so the check mark is tested before the loop rewrites
// it.
void TForm1::chooseSpeed(MenuItem* entry, const char* sound, std::int8_t value)
{
    if (!entry->checked())
        wavljud(QLatin1String(sound));
    for (MenuItem* item : {Rookie1, Amatr1, Pro1, User1})
        item->setChecked(item == entry);
    GameState::speed = value;
}

void TForm1::rookie() { chooseSpeed(Rookie1, "snail.wav", 2); }
void TForm1::ama() { chooseSpeed(Amatr1, "car.wav", 3); }
void TForm1::pro() { chooseSpeed(Pro1, "warp.wav", 4); }
