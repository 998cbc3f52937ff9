// The computer's steering of green: three ways judged at each movement tick.
#include "computer_player.h"

#include "platform/colors.h"
#include "platform/services.h"
#include "platform/surface.h"

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace {

QPoint unit(char direction)
{
    switch (direction) {
    case 'h': return {1, 0};
    case 'v': return {-1, 0};
    case 'u': return {0, -1};
    case 'n': return {0, 1};
    default: return {0, 0};
    }
}

// The turns as the screen shows them, y growing downwards.
char leftOf(char direction)
{
    switch (direction) {
    case 'h': return 'u';
    case 'u': return 'v';
    case 'v': return 'n';
    default: return 'h';
    }
}

char rightOf(char direction)
{
    switch (direction) {
    case 'h': return 'n';
    case 'n': return 'v';
    case 'v': return 'u';
    default: return 'h';
    }
}

// The arena's pixels as the collision rules read them, read straight from
// the surface's image: the look reads a great many of them each tick.
class Pixels {
public:
    explicit Pixels(const Surface& arena)
        : bits_(arena.image().constBits()), stride_(arena.image().bytesPerLine()),
          width_(arena.image().width()), height_(arena.image().height())
    {
    }

    [[gnu::always_inline]] Color at(QPoint p) const
    {
        if (unsigned(p.x()) >= unsigned(width_) || unsigned(p.y()) >= unsigned(height_))
            return clInvalid;
        return fromQRgb(reinterpret_cast<const QRgb*>(bits_ + p.y() * stride_)[p.x()]);
    }

private:
    const uchar* bits_;
    qsizetype stride_;
    int width_, height_;
};

// One step of a head as the movement tick makes it; false where it would
// crash. Pure blue throws it on by the teleport's size, the landing unread.
[[gnu::always_inline]] inline bool step(const Pixels& arena, QPoint& at, QPoint d, QSize thrown)
{
    at += d;
    const Color seen = arena.at(at);
    if (seen == clBlack)
        return true;
    if (seen == clBlue) {
        at += d * (d.x() != 0 ? thrown.width() : thrown.height());
        return true;
    }
    return false;
}

char backOf(char direction) { return leftOf(leftOf(direction)); }

int distance(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()); }

// Whether a tractor could stand on `at` when a tick `ms` from now reads it:
// where it drives to by then, widened by what it drives in one tick either
// way, as its timer and the movement's do not keep step.
bool underTractor(const ArenaSight& sight, QPoint at, int ms)
{
    for (const ArenaSight::Tractor& tractor : sight.tractors) {
        const int moved = tractor.pixelsPer40Ms * ms / 40;
        const int slack = std::abs(tractor.pixelsPer40Ms) * sight.msPerTick / 40 + 2;
        if (tractor.bounds.translated(moved, 0).adjusted(-slack, -1, slack, 1).contains(at))
            return true;
    }
    return false;
}

// Whether a head at `at`, going `direction`, is in the way of a tractor that
// reaches it before it can leave the tractor's rows: straight on where it
// goes up or down, by a turn at the next tick where it goes across.
bool tractorCatches(const ArenaSight& sight, QPoint at, char direction)
{
    const int n = sight.speed;
    for (const ArenaSight::Tractor& tractor : sight.tractors) {
        if (tractor.pixelsPer40Ms == 0)
            continue;
        const int slack = 2;
        const QRect band = tractor.bounds.adjusted(0, -slack, 0, slack);
        if (at.y() < band.top() || at.y() > band.bottom())
            continue;
        const bool leftwards = tractor.pixelsPer40Ms < 0;
        // How far its front still is from the head; behind it, nothing comes.
        const int gap = leftwards ? band.left() - at.x() : at.x() - band.right();
        const int passed = leftwards ? at.x() - band.right() : band.left() - at.x();
        if (passed > slack)
            continue;
        const double perTick = std::abs(tractor.pixelsPer40Ms) * sight.msPerTick / 40.0;
        const double arrival = std::max(0, gap - slack) / perTick;
        const int up = at.y() - band.top() + 1;
        const int down = band.bottom() - at.y() + 1;
        int leave;
        if (direction == 'u')
            leave = (up + n - 1) / n;
        else if (direction == 'n')
            leave = (down + n - 1) / n;
        else
            leave = (std::min(up, down) + n - 1) / n + 1;
        // Two ticks to spare: its timer and the movement's do not keep step.
        if (leave + 2 >= arrival)
            return true;
    }
    return false;
}

// A tractor that could be in the head's way within the ticks a look sees.
bool tractorNear(const ArenaSight& sight)
{
    for (const ArenaSight::Tractor& tractor : sight.tractors) {
        const int across = std::abs(tractor.pixelsPer40Ms) * sight.msPerTick * 30 / 40 + 20;
        const int down = 10 * sight.speed + 20;
        if (tractor.bounds.adjusted(-across, -down, across, down).contains(sight.own))
            return true;
    }
    return false;
}

} // namespace

ComputerPlayer::Skill ComputerPlayer::skill(Level level)
{
    switch (level) {
    case Easy: return {20, 4, 700, false, false};
    case Medium: return {80, 12, 50, true, true};
    default: return {500, 60, 0, true, true};
    }
}

void ComputerPlayer::newMatch()
{
    lastSides_ = -1;
    ticksSinceLook_ = 0;
    seenRival_ = false;
    rivalDirection_ = 'h';
    rivalMoves_ = true;
}

struct ComputerPlayer::Way {
    char direction = 0;
    int safety = 0; // 0 crashes this tick, 1 red or a tractor could cut it, 2 clear
    int room = 0;
    QPoint end; // where the tick leaves the head
};

char ComputerPlayer::decide(const ArenaSight& sight)
{
    const char ahead = sight.ownDirection;
    if (sight.speed <= 0 || unit(ahead).isNull())
        return ahead;
    const Skill s = skill(level_);
    watchRival(sight);
    rivalSteps_.clear();
    if (s.heedsRival)
        predictRival(sight);

    Way ways[3] = {judge(sight, s, ahead), judge(sight, s, leftOf(ahead)), judge(sight, s, rightOf(ahead))};
    // Where nothing is near and nothing beside it changed, going on needs no
    // look: that keeps the cost of a tick down on the long open runs.
    const int sides = (ways[1].safety > 0 ? 1 : 0) | (ways[2].safety > 0 ? 2 : 0);
    const bool sidesChanged = sides != lastSides_;
    lastSides_ = sides;
    const int n = sight.speed;
    const bool calm = ways[0].safety == 2 && !sidesChanged && ++ticksSinceLook_ < 16 &&
                      clearAhead(sight, ahead, 4) && !tractorNear(sight) &&
                      !(s.heedsRival && rivalMoves_ && distance(sight.own, sight.rival) <= std::max(16 * n, 60));
    if (calm)
        return ahead;
    ticksSinceLook_ = 0;
    // Going on wins a tie, so the head keeps to walls and trails and leaves
    // the open room in one piece; a clear way with all the room a look can
    // find cannot be beaten by the ways after it.
    const auto better = [](const Way& a, const Way& b) {
        return a.safety != b.safety ? a.safety > b.safety : a.room > b.room;
    };
    Way* best = nullptr;
    for (Way& way : ways) {
        if (way.safety > 0)
            way.room = room(sight, s, way.end);
        if (!best || better(way, *best))
            best = &way;
        if (best->safety == 2 && best->room >= roomFilled_)
            break;
    }

    // A lapse: it does not look this tick and goes on, where that survives it.
    if (s.lapsePerMille > 0 && ways[0].safety > 0 && services().random(1000) < s.lapsePerMille)
        best = &ways[0];
    return best->direction;
}

void ComputerPlayer::watchRival(const ArenaSight& sight)
{
    if (seenRival_ && sight.rival != lastRival_) {
        const QPoint moved = sight.rival - lastRival_;
        // A tick moves a head one way only; a teleport throws it on the same way.
        if (moved.y() == 0)
            rivalDirection_ = moved.x() > 0 ? 'h' : 'v';
        else if (moved.x() == 0)
            rivalDirection_ = moved.y() > 0 ? 'n' : 'u';
        rivalMoves_ = true;
    } else if (seenRival_) {
        rivalMoves_ = false;
    }
    seenRival_ = true;
    lastRival_ = sight.rival;
}

void ComputerPlayer::predictRival(const ArenaSight& sight)
{
    if (!rivalMoves_)
        return;
    const Pixels pixels(*sight.arena);
    // Red steps first in each step of a tick, on one of three ways.
    for (char direction : {rivalDirection_, leftOf(rivalDirection_), rightOf(rivalDirection_)}) {
        QPoint at = sight.rival;
        for (int k = 1; k <= sight.speed; ++k) {
            if (!step(pixels, at, unit(direction), sight.teleportThrow))
                break;
            rivalSteps_.push_back({at, k});
        }
    }
}

bool ComputerPlayer::clearAhead(const ArenaSight& sight, char direction, int ticks) const
{
    const Pixels pixels(*sight.arena);
    QPoint at = sight.own;
    for (int k = 0; k < ticks * sight.speed; ++k)
        if (!step(pixels, at, unit(direction), sight.teleportThrow))
            return false;
    return true;
}

ComputerPlayer::Way ComputerPlayer::judge(const ArenaSight& sight, const Skill& s, char direction)
{
    Way way;
    way.direction = direction;
    const Pixels pixels(*sight.arena);
    QPoint at = sight.own;
    const QPoint d = unit(direction);
    bool cut = false;
    for (int k = 1; k <= sight.speed; ++k) {
        if (!step(pixels, at, d, sight.teleportThrow))
            return way;
        for (const RivalStep& r : rivalSteps_)
            if (r.at == at && r.step <= k)
                cut = true;
    }
    if (s.heedsTractors && tractorCatches(sight, at, direction))
        cut = true;
    way.safety = cut ? 1 : 2;
    way.end = at;
    return way;
}

int ComputerPlayer::room(const ArenaSight& sight, const Skill& s, QPoint from)
{
    const auto key = [](QPoint p) {
        return (std::uint32_t(p.y() + 32768) << 16) | std::uint32_t(std::uint16_t(p.x() + 32768));
    };
    const std::size_t tableSize = 4096; // a power of two, well above any reach
    if (visitedKey_.size() != tableSize) {
        visitedKey_.assign(tableSize, 0);
        visitedStamp_.assign(tableSize, 0);
    }
    if (++stamp_ == 0) {
        std::fill(visitedStamp_.begin(), visitedStamp_.end(), 0);
        stamp_ = 1;
    }
    // True for a place not visited before in this look.
    const auto visit = [&](QPoint p) {
        const std::uint32_t k = key(p);
        for (std::size_t i = (k * 2654435761u) & (tableSize - 1);; i = (i + 1) & (tableSize - 1)) {
            if (visitedStamp_[i] != stamp_) {
                visitedStamp_[i] = stamp_;
                visitedKey_[i] = k;
                return true;
            }
            if (visitedKey_[i] == k)
                return false;
        }
    };

    const Pixels pixels(*sight.arena);
    queue_.clear();
    queue_.push_back({from, 0, 0});
    visit(from);
    // At the slowest speeds a place is a few ticks straight on, so the look
    // sees as far in time as at speed 3 for the same work; a gap narrower
    // than that is taken as closed.
    const int n = sight.speed;
    const int ticksPerPlace = std::max(1, (3 + n - 1) / n);
    const bool tractors = s.heedsTractors && !sight.tractors.empty();
    // Above speed 6 the look visits fewer places, each farther apart, for
    // about the same pixels read: the ticks it sees ahead shrink less than
    // the work would grow.
    const int reach = s.reach * 6 / std::max(6, n * ticksPerPlace);
    int count = 0;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        const Place place = queue_[i];
        if (place.depth >= s.depth)
            continue;
        const int depth = place.depth + 1;
        const int ticks = depth * ticksPerPlace;
        const int ms = ticks * sight.msPerTick;
        for (char direction : {'h', 'v', 'u', 'n'}) {
            // The way back leads where it came from.
            if (place.from != 0 && direction == backOf(place.from))
                continue;
            if (int(queue_.size()) >= reach) {
                roomFilled_ = (reach - 1) * ticksPerPlace;
                return count;
            }
            QPoint at = place.at;
            const QPoint d = unit(direction);
            bool passable = true;
            for (int k = 0; k < n * ticksPerPlace && passable; ++k)
                passable = step(pixels, at, d, sight.teleportThrow);
            // A tractor is far larger than a tick's way: where it will stand
            // shows at the places the head reaches.
            if (!passable || (tractors && underTractor(sight, at, ms)) || !visit(at))
                continue;
            queue_.push_back({at, depth, direction});
            // Room red can reach as soon is no room to count on.
            if (!(s.heedsRival && rivalMoves_ && distance(at, sight.rival) <= n * (ticks + 1)))
                count += ticksPerPlace;
        }
    }
    return count;
}
