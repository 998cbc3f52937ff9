// Who steers green: the second player, or the computer at one of its levels.
#include "form1.h"
#include "game_state.h"

using namespace platform;

void TForm1::chooseOpponent(ComputerPlayer::Level level)
{
    computer.setLevel(level);
    TwoPlayers1->setChecked(level == ComputerPlayer::TwoPlayers);
    ComputerEasy1->setChecked(level == ComputerPlayer::Easy);
    ComputerMedium1->setChecked(level == ComputerPlayer::Medium);
    ComputerHard1->setChecked(level == ComputerPlayer::Hard);
}

ArenaSight TForm1::computerSight() const
{
    ArenaSight sight;
    sight.arena = &surface();
    sight.own = QPoint(GameState::greenX, GameState::greenY);
    sight.ownDirection = GameState::greenDir;
    sight.rival = QPoint(GameState::redX, GameState::redY);
    sight.speed = GameState::speed;
    sight.msPerTick = Timer1.interval();
    // The teleport throws by the label's size even where only a tractor's blue shows.
    sight.teleportThrow = slide->bounds().size();
    // A tractor is seen once it is in the window, and seen driving while its pass runs.
    const Picture* driving = GameState::carSide == 1 ? bilL : bilR;
    for (const Picture* tractor : {bilL, bilR})
        if (tractor->visible() && tractor->bounds().intersects(surface().rect())) {
            const int pace = tractor == driving && biltimer2.enabled() ? 2 * GameState::speed : 0;
            sight.tractors.push_back({tractor->bounds(), tractor == bilL ? -pace : pace});
        }
    return sight;
}

// The computer turns green as the arrow keys would, just before the tick moves it.
void TForm1::letComputerSteer()
{
    const char wanted = computer.decide(computerSight());
    switch (wanted) {
    case 'v': turnGreen(37); break;
    case 'u': turnGreen(38); break;
    case 'h': turnGreen(39); break;
    case 'n': turnGreen(40); break;
    default: break;
    }
}
