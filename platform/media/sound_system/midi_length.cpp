/*
 * Works out how long a MIDI file plays without synthesizing it. One bounded reader walks the
 * chunks, and a second one walks the events of each track, gathering tempo changes from all tracks
 * into one map and the latest tick reached. Only after every track is read can ticks become
 * milliseconds, since a tempo set in one track applies to the others.
 */
#include "midi_length.h"

#include <algorithm>
#include <map>

namespace platform::media {

namespace {
struct Reader {
    const QByteArray& data;
    qsizetype at;
    qsizetype end;

    bool has(qsizetype n) const { return at + n <= end; }
    // Reading past the end yields 0 and puts the position beyond the end, so callers can read
    // several values and check failed() once.
    std::uint32_t byte() { return has(1) ? std::uint8_t(data[at++]) : (at = end + 1, 0u); }
    std::uint32_t be(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | byte();
        return v;
    }
    // Seven bits per byte, high bit meaning more follow: 0x81 0x48 gives 1 * 128 + 72 = 200. Stops
    // after four bytes.
    std::uint32_t varLength()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t b = byte();
            v = v << 7 | (b & 0x7f);
            if (!(b & 0x80))
                break;
        }
        return v;
    }
    bool failed() const { return at > end; }
};
} // namespace

std::optional<std::int32_t> midiLengthMs(const QByteArray& file)
{
    const qsizetype start = file.indexOf("MThd");
    if (start < 0)
        return std::nullopt;
    Reader r{file, start + 4, file.size()};
    const std::uint32_t headerLength = r.be(4);
    r.be(2); // format
    const std::uint32_t tracks = r.be(2);
    const std::uint32_t division = r.be(2);
    if (r.failed() || headerLength < 6 || division == 0 || tracks == 0)
        return std::nullopt;
    r.at = start + 8 + qsizetype(headerLength);

    std::map<std::uint64_t, std::uint32_t> tempos{{0, 500000}}; // tick -> µs per quarter
    std::uint64_t lastTick = 0;
    bool anyTrack = false;
    for (std::uint32_t t = 0; t < tracks && r.has(8); ++t) {
        const bool isTrack = file.mid(r.at, 4) == "MTrk";
        r.at += 4;
        const std::uint32_t length = r.be(4);
        // Clamped to the file, so a track cut short still counts up to its last whole event.
        const qsizetype trackEnd = std::min(r.at + qsizetype(length), file.size());
        if (!isTrack) {
            r.at = trackEnd;
            continue;
        }
        anyTrack = true;
        Reader tr{file, r.at, trackEnd};
        std::uint64_t tick = 0;
        std::uint32_t running = 0;
        while (tr.has(1) && !tr.failed()) {
            tick += tr.varLength();
            std::uint32_t status = tr.byte();
            if (status == 0xff) {
                const std::uint32_t type = tr.byte();
                const std::uint32_t n = tr.varLength();
                if (type == 0x51 && n == 3)
                    tempos[tick] = tr.be(3);
                else
                    tr.at += n;
                // Leaves before lastTick is updated, so silence ahead of the end-of-track event
                // adds nothing.
                if (type == 0x2f)
                    break;
            } else if (status == 0xf0 || status == 0xf7) {
                tr.at += tr.varLength();
            } else {
                if (status < 0x80) { // running status: this byte is data
                    if (!running)
                        break;
                    // Puts the data byte back, so that the skip below counts it among the event's
                    // one or two.
                    --tr.at;
                    status = running;
                }
                running = status;
                const std::uint32_t kind = status & 0xf0;
                tr.at += (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
            }
            if (!tr.failed())
                lastTick = std::max(lastTick, tick);
        }
        r.at = trackEnd;
    }

    if (!anyTrack)
        return std::nullopt;
    double ms = 0;
    if (division & 0x8000) {
        // The high byte is a negative frame rate: 0xE728 means 25 frames of 40 ticks, so 2000
        // ticks last 2000 ms.
        const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
        const int ticksPerFrame = int(division & 0xff);
        if (framesPerSecond <= 0 || ticksPerFrame <= 0)
            return std::nullopt;
        ms = double(lastTick) * 1000.0 / (framesPerSecond * ticksPerFrame);
    } else {
        std::uint64_t tick = 0;
        std::uint32_t tempo = 500000;
        for (const auto& [at, next] : tempos) {
            if (at >= lastTick)
                break;
            // Each stretch is timed at the tempo in force before the change: at 480 ticks per
            // quarter and 500000 µs, 960 ticks add 1000 ms.
            ms += double(at - tick) * tempo / 1000.0 / division;
            tick = at;
            tempo = next;
        }
        ms += double(lastTick - tick) * tempo / 1000.0 / division;
    }
    // Capped first, because converting a double beyond the int32 range is undefined.
    return std::int32_t(std::min(ms, 2147483647.0));
}

} // namespace platform::media
