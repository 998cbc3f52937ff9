#pragma once
// A small, strict Standard MIDI File reader for checking the generated tune.
#include <cstdint>
#include <string>
#include <vector>

struct MidiEvent {
    std::uint32_t tick = 0; // absolute
    std::uint8_t status = 0; // 0xFF for meta events
    std::uint8_t metaType = 0;
    std::vector<std::uint8_t> data; // channel message data bytes, or meta data

    int channel() const { return status & 0x0F; }
    int kind() const { return status & 0xF0; }
    bool isNoteOn() const { return kind() == 0x90 && data[1] > 0; }
    bool isNoteOff() const { return kind() == 0x80 || (kind() == 0x90 && data[1] == 0); }
};

struct MidiTrackData {
    std::vector<MidiEvent> events; // the last one is End of Track
    std::string name;
};

struct MidiFileData {
    int format = 0;
    int ticksPerQuarter = 0;
    std::vector<MidiTrackData> tracks;

    // Seconds from the start to the last End of Track, through the tempo map
    // (120 beats a minute until the first tempo event).
    double durationSeconds() const;
    // All tempo changes as (tick, beats per minute), in time order.
    std::vector<std::pair<std::uint32_t, double>> tempos() const;
};

// Throws std::runtime_error describing the first thing wrong with the file.
MidiFileData readMidiFile(const std::vector<std::uint8_t>& bytes);
