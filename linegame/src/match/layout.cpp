// Following the window's size, and the movement pace.
#include "form1.h"
#include "arena_layout.h"
#include "game_state.h"

#include "platform/numbers.h"
#include "platform/services.h"

using platform::roundHalfEven;

void TForm1::storlek()
{
    if (GameState::running) {
        // Frozen: the match keeps its flag, the arena is wiped. A start still
        // in its one-second wait is not called off: its movement begins when
        // the wait ends.
        freezeMatchTimers();
        refresh();
    }
    bilL->hide();
    bilR->hide();
    const QSize outer = outerSize();
    if (outer.height() < minimumOuterHeight || outer.width() < minimumOuterWidth) {
        resizeOuter(outer.expandedTo(QSize(minimumOuterWidth, minimumOuterHeight)));
        return; // the corrected size comes back here and is laid out then
    }
    layOut();
}

ArenaLayout arenaLayout(int CW, int CH)
{
    ArenaLayout l;
    l.frameWidth = CW - 39;
    l.frameHeight = CH - 32;
    l.redScoreLeft = roundHalfEven(CW * 0.5L) - 100;
    l.greenScoreLeft = roundHalfEven(CW * 0.5L) + 69;
    l.buttonLeft = roundHalfEven(CW * 0.5L) - 40;
    l.teleportWidth = roundHalfEven(CW * 0.25L);
    l.teleportHeight = roundHalfEven(CH * (1.0L / 7));
    l.teleportLeft = roundHalfEven(CW * 0.375L);
    l.teleportTop = roundHalfEven((3 * CH) * (1.0L / 7));
    l.redPointLeft = 6;
    l.greenPointLeft = CW - 172;
    return l;
}

void TForm1::layOut()
{
    const ArenaLayout l = arenaLayout(clientWidth(), clientHeight());
    Shape1->setWidth(l.frameWidth);
    Shape1->setHeight(l.frameHeight);
    sc_red->setLeft(l.redScoreLeft);
    sc_green->setLeft(l.greenScoreLeft);
    gobutton->setLeft(l.buttonLeft);
    onbutton->setLeft(l.buttonLeft);
    slide->setWidth(l.teleportWidth);
    slide->setHeight(l.teleportHeight);
    slide->setLeft(l.teleportLeft);
    slide->setTop(l.teleportTop);
    winred->setLeft(l.redPointLeft);
    wingr->setLeft(l.greenPointLeft);
}

int TForm1::movementInterval(int screenWidth)
{
    switch (screenWidth) {
    case 640: return 50;
    case 800: return 40;
    case 1024: return 32;
    default: return 26;
    }
}
