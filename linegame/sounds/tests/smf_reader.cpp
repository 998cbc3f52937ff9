/*
 * Turns the bytes of a MIDI file into tracks of events with absolute times, and works out tempo
 * and playing time from them. readMidiFile checks the header and walks the track chunks, giving
 * each one to readTrack through a Cursor limited to that chunk. Anything unexpected throws, so a
 * caller gets either a complete result or an exception. The tempo and duration methods then work
 * on the stored events without going back to the bytes.
 */
#include "smf_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// MIDI stores numbers with the highest byte first. Callers must have checked that four bytes are
// there. The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does not
// fit in a signed int.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// A reading position within one track. It keeps a reference to the bytes, so they must outlive it,
// and it stops at the end of the track rather than of the file, so a damaged event cannot run on
// into the next chunk.
class Cursor {
public:
    Cursor(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t end) : b_(b), at_(from), end_(end) {}
    bool atEnd() const { return at_ >= end_; }
    std::uint8_t byte()
    {
        if (at_ >= end_)
            throw std::runtime_error("track ends in the middle of an event");
        return b_[at_++];
    }
    std::uint8_t peek() const
    {
        if (at_ >= end_)
            throw std::runtime_error("track ends in the middle of an event");
        return b_[at_];
    }
    // Gathers seven bits a byte until one has its top bit clear: 0x83 0x60 gives 3, then 3 × 128 +
    // 96 = 480.
    std::uint32_t variableLength()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t c = byte();
            value = (value << 7) | (c & 0x7F);
            if (!(c & 0x80))
                return value;
        }
        throw std::runtime_error("variable-length number longer than four bytes");
    }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t at_;
    std::size_t end_;
};

MidiTrackData readTrack(Cursor cursor)
{
    MidiTrackData track;
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    while (true) {
        if (cursor.atEnd())
            throw std::runtime_error("track has no End of Track");
        // Deltas add up to an absolute tick, also across the system exclusive events that are
        // skipped and not stored.
        tick += cursor.variableLength();
        MidiEvent e;
        e.tick = tick;
        // The byte is only peeked at, because under running status it is already the first data
        // byte and must be left for the loop that reads the data.
        std::uint8_t status = cursor.peek();
        if (status & 0x80)
            cursor.byte();
        else if (running)
            status = running;
        else
            throw std::runtime_error("data byte with no running status");
        e.status = status;
        if (status == 0xFF) {
            e.metaType = cursor.byte();
            const std::uint32_t length = cursor.variableLength();
            for (std::uint32_t i = 0; i < length; ++i)
                e.data.push_back(cursor.byte());
            if (e.metaType == 0x03 && track.name.empty())
                track.name.assign(e.data.begin(), e.data.end());
            track.events.push_back(e);
            // End of Track is stored before returning, so the last event of a track carries the
            // track's end time, which durationSeconds relies on.
            if (e.metaType == 0x2F) {
                if (!cursor.atEnd())
                    throw std::runtime_error("events after End of Track");
                return track;
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            const std::uint32_t length = cursor.variableLength();
            for (std::uint32_t i = 0; i < length; ++i)
                cursor.byte();
            continue;
        }
        if (status >= 0xF0)
            throw std::runtime_error("system message in a file");
        running = status;
        const int kind = status & 0xF0;
        // Program change (0xC0) and channel pressure (0xD0) have one data byte; the other channel
        // messages have two.
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        for (int i = 0; i < dataBytes; ++i) {
            const std::uint8_t d = cursor.byte();
            if (d & 0x80)
                throw std::runtime_error("data byte above 127");
            e.data.push_back(d);
        }
        track.events.push_back(e);
    }
}

} // namespace

std::vector<std::pair<std::uint32_t, double>> MidiFileData::tempos() const
{
    std::vector<std::pair<std::uint32_t, double>> out;
    for (const MidiTrackData& t : tracks)
        for (const MidiEvent& e : t.events)
            if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3) {
                // A tempo event holds microseconds per quarter note in three bytes: 0x06 0x8A 0x1B
                // is 428571, or about 140 beats a minute.
                const double micros = (e.data[0] << 16) | (e.data[1] << 8) | e.data[2];
                out.emplace_back(e.tick, 60'000'000.0 / micros);
            }
    // Tracks are gathered one after another, so times can be out of order. The stable sort keeps
    // changes on the same tick in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

double MidiFileData::durationSeconds() const
{
    std::uint32_t end = 0;
    for (const MidiTrackData& t : tracks)
        if (!t.events.empty())
            end = std::max(end, t.events.back().tick);
    double seconds = 0.0;
    std::uint32_t tick = 0;
    double bpm = 120.0;
    for (const auto& [at, tempo] : tempos()) {
        if (at >= end)
            break;
        // Adds the stretch before this change at the tempo in force until then. At 120 beats and
        // 480 ticks per quarter, 480 ticks add half a second; a change at tick 0 adds nothing.
        seconds += (at - tick) * 60.0 / (bpm * ticksPerQuarter);
        tick = at;
        bpm = tempo;
    }
    return seconds + (end - tick) * 60.0 / (bpm * ticksPerQuarter);
}

MidiFileData readMidiFile(const std::vector<std::uint8_t>& b)
{
    if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0 || be32(b, 4) != 6)
        throw std::runtime_error("no MThd header of length 6");
    MidiFileData file;
    file.format = (b[8] << 8) | b[9];
    const int trackCount = (b[10] << 8) | b[11];
    const int division = (b[12] << 8) | b[13];
    if (division & 0x8000)
        throw std::runtime_error("SMPTE time division");
    file.ticksPerQuarter = division;
    std::size_t at = 14;
    for (int i = 0; i < trackCount; ++i) {
        if (b.size() - at < 8 || std::memcmp(b.data() + at, "MTrk", 4) != 0)
            throw std::runtime_error("track " + std::to_string(i) + " missing");
        const std::uint32_t length = be32(b, at + 4);
        // Comparing with the bytes that remain keeps the position from passing the end of the
        // file, so the subtractions here and at the top of the loop cannot wrap round.
        if (length > b.size() - at - 8)
            throw std::runtime_error("track " + std::to_string(i) + " runs past the end of the file");
        file.tracks.push_back(readTrack(Cursor(b, at + 8, at + 8 + length)));
        at += 8 + length;
    }
    if (at != b.size())
        throw std::runtime_error("bytes after the last track");
    return file;
}
