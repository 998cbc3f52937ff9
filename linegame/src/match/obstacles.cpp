// Bubbles, tractors and the teleport zone.
#include "form1.h"
#include "game_state.h"

#include "platform/numbers.h"
#include "platform/services.h"

#include <algorithm>

using namespace platform;

namespace {

int random(int n) { return services().random(n); }

} // namespace

// Draws places at random and keeps those in two horizontal bands, away from the middle rows where
// the heads start. With H = 420 it wants 12 bubbles, 30 to 59 pixels across, with y between 62 and
// 120 or between 300 and 360.
void TForm1::bubblor()
{
    const int H = clientHeight();
    const int W = clientWidth();
    const int wanted = H / 34;
    const int r = roundHalfEven(H / 14.0L);
    const int band1Low = roundHalfEven(H / 7.0L) + 2;
    const int band1High = roundHalfEven(2 * H / 7.0L);
    const int band2Low = roundHalfEven(5 * H / 7.0L);
    const int band2High = roundHalfEven(6 * H / 7.0L);
    for (int drawn = 0; drawn < wanted;) {
        // Diameters above 127 do not fit the game's diameter; keep the largest that does.
        const int d = std::min(r + random(r), 127);
        // x and y are the bubble's top left corner. With W = 600 and d = 40, x must lie from 81 to
        // 519. A rejected place does not count towards wanted.
        const int x = random(W);
        const int y = random(H);
        const bool yInBand = (y > band1Low && y < band1High) || (y > band2Low && y < band2High);
        const bool xInside = 2 * d < x && x < W - 2 * d;
        if (!yInBand || !xInside)
            continue;
        surface().ellipse(x, y, x + d, y + d, clBlack, d % 2 ? clAqua : clFuchsia);
        ++drawn;
    }
}

// Gives a wait of 1000 to 5999 ms before the next tractor.
void TForm1::setTractorTimerRandomly() { biltimer.setInterval(1000 + random(5000)); }

void TForm1::startabil()
{
    // A pass is under way while biltimer2 runs; calling bil() now could switch carSide and leave
    // the moving tractor stranded halfway.
    if (biltimer2.enabled())
        return;
    bil();
    if (GameState::carSide == 1) {
        bilL->setLeft(clientWidth() + 50);
        bilL->show();
    } else {
        bilR->setLeft(-150);
        bilR->show();
    }
    if (SoundOn1->checked())
        playTractorBeep();
    biltimer2.setEnabled(true);
}

// Picks the side and the height of the next pass. With h = 392, a must be below 112 or between 224
// and 336, both ends excluded, so the top lands on 31 to 142 or 256 to 366. If h is 0 no value
// could qualify, and the h > 0 test ends the loop after one draw.
void TForm1::bil()
{
    GameState::carSide = static_cast<std::uint8_t>(random(2));
    const int h = Shape1->height();
    int a;
    // a < 4h/14, or 8h/14 < a < 12h/14, compared exactly: 14a against multiples of h.
    do {
        a = random(h);
    } while (!(14LL * a < 4LL * h || (8LL * h < 14LL * a && 14LL * a < 12LL * h)) && h > 0);
    (GameState::carSide == 1 ? bilL : bilR)->setTop(a + 31);
}

// A tractor moves twice the heads' speed per call: 6 pixels at speed 3. computerSight() reports
// the same pace to the computer player, so the two must change together.
void TForm1::flyttabil()
{
    bool passEnded;
    Picture* tractor;
    if (GameState::carSide == 1) {
        tractor = bilL;
        tractor->setLeft(tractor->left() - 2 * GameState::speed);
        passEnded = tractor->left() < -150;
    } else {
        tractor = bilR;
        tractor->setLeft(tractor->left() + 2 * GameState::speed);
        passEnded = tractor->left() > clientWidth() + 25;
    }
    if (passEnded) {
        // Stopping biltimer2 is also what lets startabil() begin another pass.
        biltimer2.setEnabled(false);
        tractor->hide();
        setTractorTimerRandomly();
    }
}

// The label's colour is the only state kept. The red that flytta() leaves after throwing the red
// head turns silver at the next blink, or yellow during a pause.
void TForm1::blinka()
{
    if (GameState::paused)
        slide->setFontColor(slide->fontColor() == clYellow ? clBlue : clYellow);
    else
        slide->setFontColor(slide->fontColor() == clSilver ? clGray : clSilver);
}

void TForm1::blinkWhileSeen(bool seen)
{
    if (!seen) {
        Timer2.rest();
        return;
    }
    // The first blink turns any colour into one of the two it alternates
    // between, so an even number of blinks is two, an odd one is one.
    if (const int missed = Timer2.wake(); missed > 0) {
        blinka();
        if (missed % 2 == 0)
            blinka();
    }
}

void TForm1::teleportmeny()
{
    bilL->hide();
    bilR->hide();
    refresh();
    if (Teleport1->checked()) {
        Teleport1->setChecked(false);
        Timer2.setEnabled(false);
        slide->hide();
    } else {
        wavljud(QStringLiteral("teleport.wav"));
        Teleport1->setChecked(true);
        Timer2.setEnabled(true);
        slide->show();
    }
}

void TForm1::stuff()
{
    bilL->hide();
    bilR->hide();
    refresh();
    if (!Stuff1->checked())
        wavljud(QStringLiteral("bubble.wav"));
    // Only the check mark changes here; Start1Click() reads it, so bubbles come or go with the
    // next start.
    Stuff1->setChecked(!Stuff1->checked());
}

// Starts and stops no timer: Start1Click() and togglePause() read the check mark when they enable
// the tractor timers.
void TForm1::bilmeny()
{
    if (!Asfalt1->checked())
        wavljud(QStringLiteral("bulldoz.wav"));
    Asfalt1->setChecked(!Asfalt1->checked());
}
