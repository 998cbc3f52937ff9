#pragma once
// Matches against the computer, played tick by tick in a real game window:
// seeded randomness for everything the game and the computer draw, the
// tractor timers kept in step with the movement ticks, and two simple reds.
#include "zorvell_fixture.h"

#include <memory>
#include <random>

namespace computer_play {

// Sound off keeps thousands of teleports from filling the recording.
inline const QByteArray emptyArena = "[Options]\r\nSound=0\r\nStuff=0\r\nAsphalt=0\r\n[Settings]\r\nFirsttime=0\r\n";
inline const QByteArray fullArena = "[Options]\r\nSound=0\r\nStuff=1\r\nAsphalt=1\r\nTeleport=1\r\n[Settings]\r\nFirsttime=0\r\n";

inline void seedRandom(std::uint32_t seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    platform::services().random = [engine](int n) {
        return n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(*engine) : 0;
    };
}

// Free pixels ahead of (x, y) going `dir` before the first one of `wall`, up to `limit`.
inline int runTo(ZorvellFixture& f, int x, int y, char dir, platform::Color wall, int limit)
{
    for (int n = 1; n <= limit; ++n) {
        switch (dir) {
        case 'h': ++x; break;
        case 'v': --x; break;
        case 'u': --y; break;
        default: ++y; break;
        }
        const platform::Color c = f.at(x, y);
        if (c == wall || c == platform::clInvalid)
            return n - 1;
    }
    return limit;
}

// Red players that do not look at trails: one goes straight, the other only
// turns away from the arena's frame when it comes close, towards the side
// with more room to the frame. They steer with red's own keys.
enum class Red { Straight, WallShy };

inline void steerRed(ZorvellFixture& f, Red red)
{
    if (red == Red::Straight)
        return;
    const int n = GameState::speed;
    const char dir = GameState::redDir;
    const int x = GameState::redX, y = GameState::redY;
    if (runTo(f, x, y, dir, platform::clWhite, 2 * n + 2) > 2 * n + 1)
        return;
    const bool across = dir == 'h' || dir == 'v';
    const char a = across ? 'u' : 'v', b = across ? 'n' : 'h';
    const int far = 10000;
    const char turn = runTo(f, x, y, a, platform::clWhite, far) >= runTo(f, x, y, b, platform::clWhite, far) ? a : b;
    const char key = turn == 'u' ? 'E' : turn == 'n' ? 'D' : turn == 'v' ? 'S' : 'F';
    f.form->tangent(QChar(key));
}

// Runs the game's timers as the event loop would between movement ticks.
class Clock {
public:
    explicit Clock(ZorvellFixture& f) : f_(f) {}

    // One movement tick, after the tractor timers that fell due before it.
    void tick()
    {
        const int ms = f_.form->Timer1.interval();
        due(f_.form->biltimer, tractorStart_, ms);
        due(f_.form->biltimer2, tractorMove_, ms);
        f_.form->flytta();
    }

private:
    static void due(platform::Timer& timer, int& waited, int ms)
    {
        if (!timer.enabled()) {
            waited = 0;
            return;
        }
        for (waited += ms; timer.enabled() && timer.interval() > 0 && waited >= timer.interval();) {
            waited -= timer.interval();
            timer.fire();
        }
    }

    ZorvellFixture& f_;
    int tractorStart_ = 0;
    int tractorMove_ = 0;
};

// Plays one exchange from a fresh start; true when green (the computer) won.
inline bool greenWins(ZorvellFixture& f, Red red, int maxTicks = 20000)
{
    f.form->Start1Click();
    Clock clock(f);
    for (int t = 0; t < maxTicks && GameState::running; ++t) {
        steerRed(f, red);
        clock.tick();
    }
    return !GameState::running && f.form->wingr->visible();
}

} // namespace computer_play
