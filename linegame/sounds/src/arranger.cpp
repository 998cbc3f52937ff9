/*
 * Turns a list of sections into six MIDI tracks by walking the form once and appending each
 * section's notes to every part. A running tick offset marks where the current section begins;
 * chords, melody and steps are worked out relative to the section, and the offset is added only
 * when a note is written. Bass and harmony take their pitches from the chord sounding at each
 * step, so the chord text is parsed first. Text that cannot be used raises std::invalid_argument,
 * which leaves with the section's name in front.
 */
#include "arranger.h"

#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

// General MIDI percussion keys: on the drum channel the pitch selects the instrument.
constexpr int kick = 36, snare = 38, closedHat = 42, openHat = 46, crashCymbal = 49;

MidiTrack voiceTrack(const Voice& voice)
{
    MidiTrack track(voice.name);
    // Channel 9, counted from 0, is General MIDI's percussion channel, so it gets no melodic
    // program.
    if (voice.channel != 9)
        track.program(0, voice.channel, voice.program);
    track.controller(0, voice.channel, 7, voice.volume);
    track.controller(0, voice.channel, 10, voice.pan);
    return track;
}

const Chord& chordAt(const std::vector<Chord>& chords, std::uint32_t tick)
{
    // Each chord's range is half open: a step exactly on a chord change gets the new chord.
    for (const Chord& c : chords)
        if (tick >= c.start && tick < c.start + c.length)
            return c;
    throw std::invalid_argument("no chord at tick " + std::to_string(tick));
}

const char* patternFor(const BarPattern& pattern, bool lastBar)
{
    return lastBar && pattern.lastBar ? pattern.lastBar : pattern.everyBar;
}

// Written notes are held a little short of their length so repeated notes
// are heard as separate notes.
std::uint32_t gate(std::uint32_t length, int percent)
{
    // The floor of one tick keeps very short notes from vanishing: 240 at 85 percent gives 204,
    // but 1 at 60 percent would round down to 0.
    return std::max<std::uint32_t>(1, length * static_cast<std::uint32_t>(percent) / 100);
}

void addMelody(MidiTrack& track, const Voice& voice, const char* text, Timing timing, std::uint32_t offset,
               int velocity)
{
    for (const MelodyNote& n : parseMelody(text, timing)) {
        // Section-relative starts suffice for finding downbeats, because sections are whole bars
        // long.
        const bool downbeat = n.start % timing.barTicks() == 0;
        track.note(offset + n.start, gate(n.length, 90), voice.channel, n.pitch, downbeat ? velocity + 10 : velocity);
    }
}

int bassPitch(const Chord& chord, char symbol)
{
    const int root = 36 + chord.root; // C2..B2
    switch (symbol) {
    case 'R': return root;
    case 'O': return root + 12;
    case 'F': return root + 7;
    default: throw std::invalid_argument(std::string("unknown bass step '") + symbol + "'");
    }
}

// The chord's tones packed into the octave just below G4, the register
// where the stabs sit between bass and melody.
std::vector<int> stabPitches(const Chord& chord)
{
    std::vector<int> pitches;
    for (int tone : chord.tones) {
        // Folding gives 60 to 71, and anything above 67 drops an octave, so stabs stay within 56
        // to 67. Root 9 with tones 0, 3, 7 gives 69, 60, 64, and the 69 becomes 57.
        int p = 60 + (chord.root + tone) % 12;
        if (p > 67)
            p -= 12;
        pitches.push_back(p);
    }
    return pitches;
}

int drumVelocity(char symbol)
{
    switch (symbol) {
    case 'x': return 100;
    case 'o': return 70;
    case 'X': return 120;
    default: throw std::invalid_argument(std::string("unknown drum step '") + symbol + "'");
    }
}

void addDrumLine(MidiTrack& track, const Voice& voice, const char* line, int pitch, std::uint32_t barStart,
                 std::uint32_t stepTicks)
{
    // Here barStart already includes the section's offset. Hits last half a step whatever the
    // step's own length.
    for (const Step& s : parseSteps(line, 16))
        track.note(barStart + s.first * stepTicks, stepTicks / 2, voice.channel, pitch, drumVelocity(s.symbol));
}

} // namespace

std::vector<MidiTrack> arrange(const Arrangement& a, std::span<const Section* const> form)
{
    const Timing t = a.timing;
    MidiTrack conductor(a.title);
    conductor.tempo(0, a.beatsPerMinute);
    conductor.timeSignature(0, t.beatsPerBar, 4);
    MidiTrack melody = voiceTrack(a.melody);
    MidiTrack bass = voiceTrack(a.bass);
    MidiTrack harmony = voiceTrack(a.harmony);
    MidiTrack counter = voiceTrack(a.counter);
    MidiTrack drums = voiceTrack(a.drums);

    // Integer division: ticksPerQuarter must be divisible by 4 for the steps to fill the bar
    // exactly, as 480 does with 240 and 120.
    const std::uint32_t eighth = static_cast<std::uint32_t>(t.ticksPerQuarter / 2);
    const std::uint32_t sixteenth = static_cast<std::uint32_t>(t.ticksPerQuarter / 4);
    const int eighthsPerBar = t.beatsPerBar * 2;
    std::uint32_t offset = 0;
    for (const Section* section : form) {
        const int bars = barCount(section->chords);
        const auto fail = [&](const std::string& what) {
            throw std::invalid_argument(std::string(section->name) + ": " + what);
        };
        // Checked outside the try block, so the section's name is not prefixed twice.
        if (barCount(section->melody) != bars || (section->counter && barCount(section->counter) != bars))
            fail("melody, counter-melody and chords differ in length");
        try {
            const auto chords = parseChords(section->chords, t);
            addMelody(melody, a.melody, section->melody, t, offset, 100);
            if (section->counter)
                addMelody(counter, a.counter, section->counter, t, offset, 80);
            for (int bar = 0; bar < bars; ++bar) {
                // A one-bar section counts as its own last bar and plays the ending patterns.
                const bool last = bar == bars - 1;
                const std::uint32_t barStart = static_cast<std::uint32_t>(bar) * t.barTicks();
                for (const Step& s : parseSteps(patternFor(section->bass, last), eighthsPerBar)) {
                    const std::uint32_t at = barStart + s.first * eighth;
                    // The chord is looked up where the step starts, so a note held over a chord
                    // change keeps its pitch.
                    const int pitch = bassPitch(chordAt(chords, at), s.symbol);
                    bass.note(offset + at, gate(s.length * eighth, 85), a.bass.channel, pitch, 100);
                }
                for (const Step& s : parseSteps(patternFor(section->harmony, last), eighthsPerBar)) {
                    const std::uint32_t at = barStart + s.first * eighth;
                    for (int pitch : stabPitches(chordAt(chords, at)))
                        harmony.note(offset + at, gate(s.length * eighth, 60), a.harmony.channel, pitch, 75);
                }
                // Unlike BarPattern, the drums have no fallback: lastBarDrums always replaces the
                // groove in the last bar.
                const DrumLines& d = last ? section->lastBarDrums : section->groove;
                const std::uint32_t at = offset + barStart;
                addDrumLine(drums, a.drums, d.kick, kick, at, sixteenth);
                addDrumLine(drums, a.drums, d.snare, snare, at, sixteenth);
                addDrumLine(drums, a.drums, d.closedHat, closedHat, at, sixteenth);
                addDrumLine(drums, a.drums, d.openHat, openHat, at, sixteenth);
                addDrumLine(drums, a.drums, d.crash, crashCymbal, at, sixteenth);
            }
            if (section->crashOnFirstBeat)
                drums.note(offset, sixteenth * 2, a.drums.channel, crashCymbal, 110);
        } catch (const std::invalid_argument& e) {
            fail(e.what());
        }
        offset += static_cast<std::uint32_t>(bars) * t.barTicks();
    }
    return {conductor, melody, bass, harmony, counter, drums};
}

} // namespace soundgen
