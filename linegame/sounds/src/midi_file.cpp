/*
 * Collects musical events as encoded bytes and serialises them into a Standard MIDI File. The
 * track methods stamp each event with an absolute tick and may be called in any order of time,
 * because chunk sorts the events and turns ticks into deltas. midiFileBytes then puts the header
 * in front of the chunks. A bad channel or data value throws when the event is added, not when the
 * file is built.
 */
#include "midi_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

namespace {

// Lower values go first at an equal tick, so a program or controller change is in force before a
// note that starts with it.
enum Order { Meta = 0, NoteOff = 1, Setup = 2, NoteOn = 3 };

// A data byte must keep its high bit clear, because a set high bit marks a status byte.
std::uint8_t dataByte(int value)
{
    if (value < 0 || value > 127)
        throw std::invalid_argument("MIDI data byte out of range: " + std::to_string(value));
    return static_cast<std::uint8_t>(value);
}

// The kind fills the high four bits and the channel the low four: 0x90 on channel 9 gives 0x99.
std::uint8_t status(int kind, int channel)
{
    if (channel < 0 || channel > 15)
        throw std::invalid_argument("MIDI channel out of range: " + std::to_string(channel));
    return static_cast<std::uint8_t>(kind | channel);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((v >> shift) & 0xFF);
}

std::vector<std::uint8_t> metaEvent(std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes{0xFF, type};
    const auto length = variableLength(static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), length.begin(), length.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

} // namespace

std::vector<std::uint8_t> variableLength(std::uint32_t value)
{
    if (value > 0x0FFFFFFF)
        throw std::invalid_argument("value too large for a MIDI variable-length quantity");
    // The last byte is made first and higher groups of 7 bits go in front of it: 200 is 1 * 128 +
    // 72, which gives 0x81 0x48.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return bytes;
}

MidiTrack::MidiTrack(const std::string& name)
{
    add(0, Meta, metaEvent(0x03, std::vector<std::uint8_t>(name.begin(), name.end())));
}

void MidiTrack::add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes)
{
    events_.push_back({tick, order, events_.size(), std::move(bytes)});
}

void MidiTrack::tempo(std::uint32_t tick, double beatsPerMinute)
{
    // The file stores microseconds per quarter note in three bytes, high byte first: 120 beats per
    // minute gives 500000, or 07 A1 20.
    const auto micros = static_cast<std::uint32_t>(std::lround(60'000'000.0 / beatsPerMinute));
    add(tick, Meta, metaEvent(0x51, {static_cast<std::uint8_t>(micros >> 16), static_cast<std::uint8_t>(micros >> 8),
                                     static_cast<std::uint8_t>(micros)}));
}

void MidiTrack::timeSignature(std::uint32_t tick, int beatsPerBar, int beatUnit)
{
    // The beat unit is stored as its power of two, so 8 becomes 3.
    const int power = static_cast<int>(std::lround(std::log2(beatUnit)));
    add(tick, Meta, metaEvent(0x58, {dataByte(beatsPerBar), dataByte(power), 24, 8}));
}

void MidiTrack::program(std::uint32_t tick, int channel, int program)
{
    add(tick, Setup, {status(0xC0, channel), dataByte(program)});
}

void MidiTrack::controller(std::uint32_t tick, int channel, int number, int value)
{
    add(tick, Setup, {status(0xB0, channel), dataByte(number), dataByte(value)});
}

void MidiTrack::note(std::uint32_t tick, std::uint32_t length, int channel, int pitch, int velocity)
{
    // A note-on with velocity 0 means note-off in MIDI, and a note of length 0 would have its
    // note-off sorted ahead of its own note-on.
    if (length == 0 || velocity < 1)
        throw std::invalid_argument("a note needs a length and a velocity");
    add(tick, NoteOn, {status(0x90, channel), dataByte(pitch), dataByte(velocity)});
    add(tick + length, NoteOff, {status(0x80, channel), dataByte(pitch), 64});
}

std::vector<std::uint8_t> MidiTrack::chunk() const
{
    std::vector<const Event*> sorted;
    for (const Event& e : events_)
        sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        if (a->tick != b->tick)
            return a->tick < b->tick;
        if (a->order != b->order)
            return a->order < b->order;
        // std::sort is not stable, so the insertion number keeps events of equal tick and order as
        // they were added.
        return a->sequence < b->sequence;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const Event* e : sorted) {
        // Sorting guarantees that this subtraction cannot wrap: ticks 480, 480 and 960 give deltas
        // 480, 0 and 480.
        const auto delta = variableLength(e->tick - now);
        body.insert(body.end(), delta.begin(), delta.end());
        body.insert(body.end(), e->bytes.begin(), e->bytes.end());
        now = e->tick;
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
    // The length counts the body only, including End of Track, so it can be written only once the
    // body is complete.
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> midiFileBytes(int ticksPerQuarter, const std::vector<MidiTrack>& tracks)
{
    // A set top bit in this field would mean SMPTE time instead of ticks per quarter.
    if (ticksPerQuarter < 1 || ticksPerQuarter > 0x7FFF)
        throw std::invalid_argument("ticks per quarter out of range");
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    out.push_back(static_cast<std::uint8_t>(tracks.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(tracks.size()));
    out.push_back(static_cast<std::uint8_t>(ticksPerQuarter >> 8));
    out.push_back(static_cast<std::uint8_t>(ticksPerQuarter));
    for (const MidiTrack& track : tracks) {
        const auto bytes = track.chunk();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

} // namespace soundgen
