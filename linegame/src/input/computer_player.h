#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

namespace platform {
class Surface;
}

// What a player sees of the arena when the computer decides: the pixels the
// collision rules read, both heads' tips, how far the teleport throws a head
// and the tractors on their way. Nothing the screen does not show.
struct ArenaSight {
    struct Tractor {
        QRect bounds;
        int pixelsPer40Ms; // signed: negative drives leftwards
    };

    const platform::Surface* arena = nullptr;
    QPoint own;              // the green head
    char ownDirection = 0;   // 'h' right, 'v' left, 'u' up, 'n' down
    QPoint rival;            // the red head
    int speed = 0;           // pixels each head moves a tick
    int msPerTick = 26;
    QSize teleportThrow;     // across by the width, up and down by the height
    std::vector<Tractor> tractors;
};

// The computer that steers green. At each movement tick it tries going on
// and both turns over the arena as shown, and prefers, in this order, a way
// that survives the tick, one that the red head and the tractors cannot cut
// this tick, and the one with the most room beyond it: the places it could
// reach in the ticks after, found by following the arena's pixels. The
// levels differ in how far that look reaches, in whether it heeds red and the
// tractors, and in how often it does not look and goes on.
class ComputerPlayer {
public:
    // As kept in the settings file.
    enum Level { TwoPlayers = 0, Easy = 1, Medium = 2, Hard = 3 };

    Level level() const { return level_; }
    void setLevel(Level level) { level_ = level; }
    bool steers() const { return level_ != TwoPlayers; }

    // Forgets what it saw of red: a match begins with red going right.
    void newMatch();

    // The direction to take for the coming tick (the present one to go on).
    char decide(const ArenaSight& sight);

private:
    struct Skill {
        int reach;         // places the look beyond a way may visit
        int depth;         // ticks that look goes ahead
        int lapsePerMille; // ticks it does not look and goes on
        bool heedsRival;   // red's possible steps and the room red gets to first
        bool heedsTractors;
    };
    static Skill skill(Level level);

    struct Way;
    Way judge(const ArenaSight& sight, const Skill& skill, char direction);
    // Nothing in the way for that many ticks straight on.
    bool clearAhead(const ArenaSight& sight, char direction, int ticks) const;
    int room(const ArenaSight& sight, const Skill& skill, QPoint from);
    void watchRival(const ArenaSight& sight);
    void predictRival(const ArenaSight& sight);

    Level level_ = TwoPlayers;

    // When it last looked beyond the tick, and which turns it then had.
    int lastSides_ = -1;
    int ticksSinceLook_ = 0;

    // What it saw of red in the last ticks.
    bool seenRival_ = false;
    QPoint lastRival_;
    char rivalDirection_ = 'h';
    bool rivalMoves_ = true;
    // The pixels red may take this tick, each with the step that takes it.
    struct RivalStep {
        QPoint at;
        int step;
    };
    std::vector<RivalStep> rivalSteps_;

    // The look beyond a way: places visited (an open-addressed set stamped
    // per look) and the queue of places to go on from.
    std::vector<std::uint32_t> visitedKey_;
    std::vector<std::uint32_t> visitedStamp_;
    std::uint32_t stamp_ = 0;
    struct Place {
        QPoint at;
        int depth;
        char from; // the direction it was reached in, 0 at the start
    };
    std::vector<Place> queue_;
    int roomFilled_ = 1 << 30; // the most room a look finds: all it may visit, none of it red's
};
