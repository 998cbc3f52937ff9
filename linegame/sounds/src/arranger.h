#pragma once
// Turns a piece written section by section (melody, chords, step patterns)
// into the tracks of a MIDI file.
#include "midi_file.h"
#include "notation.h"

#include <span>
#include <vector>

namespace soundgen {

// A step pattern for every bar of a section, with another for its last bar
// (a fill, an ending); nullptr means the same as every bar.
struct BarPattern {
    const char* everyBar;
    const char* lastBar = nullptr;
};

// Sixteenth steps; "x" a normal hit, "o" a soft one, "X" an accent.
struct DrumLines {
    const char* kick = "................";
    const char* snare = "................";
    const char* closedHat = "................";
    const char* openHat = "................";
    const char* crash = "................";
};

struct Section {
    const char* name;
    const char* chords;
    const char* melody;
    const char* counter; // nullptr: the counter-melody rests
    // Eighth steps. Bass: "R" root, "O" root an octave up, "F" the fifth.
    BarPattern bass;
    // Eighth steps: any letter plays the chord.
    BarPattern harmony;
    DrumLines groove;
    DrumLines lastBarDrums;
    bool crashOnFirstBeat;
};

struct Voice {
    const char* name;
    int channel;
    int program; // General MIDI, 0-based
    int volume;
    int pan;
};

struct Arrangement {
    const char* title;
    double beatsPerMinute;
    Timing timing;
    Voice melody, bass, harmony, counter, drums;
};

// One conductor track, then melody, bass, harmony, counter-melody and drums.
// Throws std::invalid_argument when a section's parts disagree in length.
std::vector<MidiTrack> arrange(const Arrangement& arrangement, std::span<const Section* const> form);

} // namespace soundgen
