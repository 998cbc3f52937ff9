// The background tune: a cheerful square-lead tune in C major at 140 beats a
// minute, in the form intro, A A B A B A, ending (52 bars, about a minute
// and a half). The A and B tunes come back with a vibraphone counter-melody.
#include "tune.h"

#include "arranger.h"

namespace soundgen {

namespace {

// Sixteen characters cover a bar of four beats, so each stands for a sixteenth note. The kick
// falls on steps 0, 8 and 10, the snare on steps 4 and 12 (beats two and four), and the hi-hat on
// each eighth.
constexpr DrumLines straightBeat{
    .kick      = "x.......x.x.....",
    .snare     = "....x.......x...",
    .closedHat = "x.x.x.x.x.x.x.x.",
};

// The closed hi-hat stops after step 6, leaving the second half of the bar to the run of snare
// strokes that leads into the next section.
constexpr DrumLines straightFill{
    .kick      = "x.......x.......",
    .snare     = "....x...x.xxoxxX",
    .closedHat = "x.x.x.x.........",
};

// Closed hats on steps 0, 4, 8 and 12 alternate with open hats on 2, 6, 10 and 14, so the two
// never share a step.
constexpr DrumLines bouncyBeat{
    .kick      = "x.....x...x.....",
    .snare     = "....x.......x...",
    .closedHat = "x...x...x...x...",
    .openHat   = "..o...o...o...o.",
};

constexpr DrumLines bouncyFill{
    .kick      = "x.....x...x.....",
    .snare     = "....x...xoxoxXxX",
    .closedHat = "x...x...........",
};

// Eight symbols to the bar make each step an eighth note, 240 ticks at 480 ticks per quarter.
constexpr BarPattern octaveBass{"ROROROFO"};
constexpr BarPattern offbeatStabs{".x.x.x.x"};

constexpr Section intro{
    .name = "intro",
    .chords = "C | G7",
    .melody = "g4e g4e rq g4e a4e b4e d5e | g5q rq g5e f5e e5e d5e",
    .counter = nullptr,
    .bass = octaveBass,
    .harmony = offbeatStabs,
    .groove = {.kick = "x...x...x...x...", .closedHat = "x.x.x.x.x.x.x.x."},
    .lastBarDrums = {.kick = "x...x...x...x...", .snare = "........x.x.xxxX"},
    .crashOnFirstBeat = false,
};

// Eight bars, each adding up to four quarters. The bar line closing the first string is needed:
// adjacent literals are joined, and without it bars 4 and 5 would merge into one of eight beats,
// which parseMelody refuses.
constexpr const char* tuneA =
    "e5q g5e e5e c5q g4q | a4e c5e e5e a5e g5h | f5q a5e f5e c5q a4q | b4e d5e g5e b5e a5q g5q |"
    "e5q g5e e5e c6q g5q | a5e g5e e5e c5e d5q e5q | f5e e5e d5e f5e e5e d5e b4q | c5h. rq";
// Dm and G share bar 7, half a bar (960 ticks) each. The chords and the tune must span the same
// number of bars, or arrange throws.
constexpr const char* chordsA = "C | Am | F | G | C | Am | Dm G | C";

constexpr Section partA{
    .name = "A",
    .chords = chordsA,
    .melody = tuneA,
    .counter = nullptr,
    .bass = octaveBass,
    .harmony = offbeatStabs,
    .groove = straightBeat,
    .lastBarDrums = straightFill,
    .crashOnFirstBeat = true,
};

// Shares chordsA and tuneA with partA, so a change to either is heard in both sections. The
// counter-melody has to follow the same eight bars of harmony.
constexpr Section partAWithCounter{
    .name = "A with counter-melody",
    .chords = chordsA,
    .melody = tuneA,
    .counter = "c4q e4q g4h | a3q c4q e4h | f4q a4q c5h | b3q d4q g4h |"
               "c4q e4q g4h | a4q e4q c4h | d4q f4q g4q b4q | c5h. rq",
    .bass = octaveBass,
    .harmony = offbeatStabs,
    .groove = straightBeat,
    .lastBarDrums = straightFill,
    .crashOnFirstBeat = true,
};

constexpr const char* tuneB =
    "a5q. g5e f5q c5q | d5q. e5e f5q g5q | g5q. f5e e5q b4q | c5q e5q a5h |"
    "f5q. e5e d5q a4q | b4q d5q g5q b5q | a5e g5e f5e a5e c6q a5q | g5e a5e g5e f5e e5q d5q";
// The closing G7 leads back to C, the first chord of the A section that follows B both times in
// the form.
constexpr const char* chordsB = "F | G | Em | Am | Dm | G | F | G7";

constexpr Section partB{
    .name = "B",
    .chords = chordsB,
    .melody = tuneB,
    .counter = nullptr,
    .bass = octaveBass,
    .harmony = offbeatStabs,
    .groove = bouncyBeat,
    .lastBarDrums = bouncyFill,
    .crashOnFirstBeat = true,
};

constexpr Section partBWithCounter{
    .name = "B with counter-melody",
    .chords = chordsB,
    .melody = tuneB,
    .counter = "c4h a3h | b3h d4h | e4h g4h | e4h c4h | d4h f4h | d4h b3h | c4h f4h | b3h d4h",
    .bass = octaveBass,
    .harmony = offbeatStabs,
    .groove = bouncyBeat,
    .lastBarDrums = bouncyFill,
    .crashOnFirstBeat = true,
};

// The second bass and harmony patterns strike once, hold for four of the eight steps and then
// rest, the same shape as the melody's last bar, c6h rh.
constexpr Section ending{
    .name = "ending",
    .chords = "C | C",
    .melody = "g5e e5e c5e e5e g5q c6q | c6h rh",
    .counter = "e4e c4e g3e c4e e4q g4q | e4h rh",
    .bass = {"ROROROFO", "R---...."},
    .harmony = {".x.x.x.x", "x---...."},
    .groove = straightBeat,
    .lastBarDrums = {.kick = "x...............", .snare = "x...............", .crash = "x..............."},
    .crashOnFirstBeat = true,
};

// The length is 2 + 6 × 8 + 2 = 52 bars. That makes 208 beats, or about 89 seconds at 140 beats a
// minute.
constexpr const Section* form[] = {
    &intro, &partA, &partAWithCounter, &partB, &partAWithCounter, &partBWithCounter, &partAWithCounter, &ending,
};

// Channels and programs count from zero, so channel 9 is the one musicians call 10. Each part
// needs a channel of its own, because a program change affects everything on its channel.
constexpr Arrangement arrangement{
    .title = "Zorvell",
    .beatsPerMinute = 140,
    .timing = {.ticksPerQuarter = 480, .beatsPerBar = 4},
    .melody = {"Melodi", 0, 80, 105, 64},    // Lead 1 (square)
    .bass = {"Bas", 1, 38, 100, 64},         // Synth Bass 1
    .harmony = {"Ackord", 2, 4, 70, 40},     // Electric Piano 1
    .counter = {"Stämma", 3, 11, 85, 88},    // Vibraphone
    .drums = {"Trummor", 9, 0, 110, 64},     // the General MIDI drum channel
};

} // namespace

std::vector<std::uint8_t> zorvellTuneFile()
{
    // The file header and the arranger must use the same ticks per quarter, or the tune would play
    // at the wrong speed.
    return midiFileBytes(arrangement.timing.ticksPerQuarter, arrange(arrangement, form));
}

} // namespace soundgen
