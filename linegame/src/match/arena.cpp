// The movement tick, collision, teleport and steering.
#include "form1.h"
#include "game_state.h"

using namespace platform;

namespace {

struct Head {
    char& dir;
    std::int32_t& x;
    std::int32_t& y;
    Color trail;
    std::uint8_t player; // the argument of crash() when this head crashes
};

void advance(const Head& head, int distance)
{
    switch (head.dir) {
    case 'h': head.x += distance; break;
    case 'v': head.x -= distance; break;
    case 'u': head.y -= distance; break;
    case 'n': head.y += distance; break;
    default: break;
    }
}

// Turns a head unless the new direction is the opposite of its present one.
void steer(char& dir, char wanted, char opposite)
{
    if (dir != opposite)
        dir = wanted;
}

} // namespace

void TForm1::flytta()
{
    const int n = GameState::speed;
    if (n > 0 && computer.steers())
        letComputerSteer();
    Surface& arena = surface();
    const Surface::UpdateBatch batch(arena);
    const Head heads[] = {
        {GameState::redDir, GameState::redX, GameState::redY, clRed, 1},
        {GameState::greenDir, GameState::greenX, GameState::greenY, clLime, 2},
    };
    for (int step = 0; step < n; ++step) {
        for (const Head& head : heads) {
            advance(head, 1);
            const Color seen = arena.pixel(head.x, head.y);
            if (seen == clBlack) {
                arena.setPixel(head.x, head.y, head.trail);
            } else if (seen == clBlue) {
                // Thrown across by the teleport label's size, whether or not it is shown;
                // the landing point is neither read nor painted.
                slide->setFontColor(head.trail);
                wavljud(QStringLiteral("whizz.wav"));
                const bool across = head.dir == 'h' || head.dir == 'v';
                advance(head, across ? slide->width() : slide->height());
            } else {
                crash(head.player);
                return;
            }
        }
    }
}

void TForm1::tangent(QChar key)
{
    const char c = key.unicode() < 128 ? static_cast<char>(key.unicode()) : 0;
    switch (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) {
    case 'S': steer(GameState::redDir, 'v', 'h'); break;
    case 'F': steer(GameState::redDir, 'h', 'v'); break;
    case 'E': steer(GameState::redDir, 'u', 'n'); break;
    case 'D': steer(GameState::redDir, 'n', 'u'); break;
    case 'P': togglePause(); break;
    default: break;
    }
}

void TForm1::tangent2(int key)
{
    // While the computer steers green, its keys and its pad are not the player's.
    if (!computer.steers())
        turnGreen(key);
}

void TForm1::turnGreen(int key)
{
    switch (key) {
    case VirtualKey::Left: steer(GameState::greenDir, 'v', 'h'); break;
    case VirtualKey::Right: steer(GameState::greenDir, 'h', 'v'); break;
    case VirtualKey::Up: steer(GameState::greenDir, 'u', 'n'); break;
    case VirtualKey::Down: steer(GameState::greenDir, 'n', 'u'); break;
    default: break;
    }
}
