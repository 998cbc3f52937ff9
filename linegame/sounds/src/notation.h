#pragma once
// The small text notation the music is written in.
//
// Melody: notes separated by spaces, bars by "|". A note is a letter a-g, an
// optional "#" or "b", an octave (c4 is middle C) and a length: w whole,
// h half, q quarter, e eighth, s sixteenth, with "." for dotted. "r" and a
// length is a rest. Example: "e5q g5e e5e c5q g4q | a4h. rq".
//
// Chords: "C | Am | Dm G7 | C"; the chords of a bar share it equally, each
// starting on a beat (in 4/4: one, two or four chords a bar).
//
// Step patterns: one character a step; "." is silence, "-" holds the note
// before, any other character starts a note (what it means is up to the
// part that reads it).
//
// Every parser throws std::invalid_argument naming the bar when a token is
// unreadable or a bar is not exactly full, so a slip in the note data stops
// the build instead of shifting the music out of time.
#include <cstdint>
#include <string_view>
#include <vector>

namespace soundgen {

struct Timing {
    int ticksPerQuarter;
    int beatsPerBar;
    std::uint32_t barTicks() const { return static_cast<std::uint32_t>(ticksPerQuarter * beatsPerBar); }
};

struct MelodyNote {
    int pitch;           // MIDI note number
    std::uint32_t start; // ticks from the start of the text
    std::uint32_t length;
};

struct Chord {
    int root;                // pitch class, 0 = C
    std::vector<int> tones;  // semitones above the root, root included
    std::uint32_t start;
    std::uint32_t length;
};

struct Step {
    char symbol;
    int first;  // step index
    int length; // in steps
};

std::vector<MelodyNote> parseMelody(std::string_view text, Timing timing);
std::vector<Chord> parseChords(std::string_view text, Timing timing);
std::vector<Step> parseSteps(std::string_view pattern, int stepsPerBar);
// How many bars a melody or chord text holds.
int barCount(std::string_view text);

} // namespace soundgen
