#pragma once
// Writing Standard MIDI Files (type 1: one conductor track, then one track
// per part).
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// A number as a MIDI variable-length quantity (7 bits a byte, high bit set on
// all bytes but the last). Values up to 0x0FFFFFFF.
std::vector<std::uint8_t> variableLength(std::uint32_t value);

class MidiTrack {
public:
    explicit MidiTrack(const std::string& name);

    void tempo(std::uint32_t tick, double beatsPerMinute);
    void timeSignature(std::uint32_t tick, int beatsPerBar, int beatUnit);
    void program(std::uint32_t tick, int channel, int program);
    void controller(std::uint32_t tick, int channel, int number, int value);
    // A note from `tick` lasting `length` ticks.
    void note(std::uint32_t tick, std::uint32_t length, int channel, int pitch, int velocity);

    // The "MTrk" chunk: events in time order (at equal times, note-offs
    // before note-ons so that repeated notes are not cut), then End of Track.
    std::vector<std::uint8_t> chunk() const;

private:
    struct Event {
        std::uint32_t tick;
        int order; // among events at the same tick
        std::size_t sequence;
        std::vector<std::uint8_t> bytes;
    };
    void add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes);

    std::vector<Event> events_;
};

std::vector<std::uint8_t> midiFileBytes(int ticksPerQuarter, const std::vector<MidiTrack>& tracks);

} // namespace soundgen
