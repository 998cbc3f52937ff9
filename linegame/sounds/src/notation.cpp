/*
 * Turns short text scores into timed notes, chords and steps. The melody and chord parsers cut the
 * text at bar lines and then into words, and keep two clocks: the start of the bar and the
 * position inside it. Step patterns are read character by character and count in steps, not ticks.
 * The first error throws, so a caller does not get a partial result.
 */
#include "notation.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    // Empty parts are kept, so a trailing bar line makes one more, empty bar, which the melody and
    // chord parsers reject. Empty text gives one part. The views point into the caller's text and
    // must not outlive it.
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        // Trailing whitespace leaves nothing to add here. The parsers read the first character of
        // a word unchecked, so an empty word must not get out.
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

[[noreturn]] void fail(int bar, std::string_view what)
{
    throw std::invalid_argument("bar " + std::to_string(bar) + ": " + std::string(what));
}

// Gives semitones above C, or -1 for other characters. It ignores case, so callers check that
// themselves: melodies need lower case, chords upper.
int pitchClass(char letter)
{
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
    default: return -1;
    }
}

// Length letter (and an optional dot) at the end of a note token.
std::uint32_t noteLength(std::string_view text, int ticksPerQuarter, int bar)
{
    bool dotted = false;
    if (!text.empty() && text.back() == '.') {
        dotted = true;
        text.remove_suffix(1);
    }
    // Exactly one letter may remain once a dot is removed, so an empty length, "qq" and "q.." all
    // fail.
    if (text.size() != 1)
        fail(bar, "bad length");
    std::uint32_t ticks = 0;
    switch (text[0]) {
    case 'w': ticks = 4 * ticksPerQuarter; break;
    case 'h': ticks = 2 * ticksPerQuarter; break;
    case 'q': ticks = ticksPerQuarter; break;
    case 'e': ticks = ticksPerQuarter / 2; break;
    case 's': ticks = ticksPerQuarter / 4; break;
    default: fail(bar, "bad length");
    }
    // These are integer divisions: at 480 ticks per quarter a dotted eighth is 240 + 120 = 360.
    // Dotted sixteenths are exact only if the resolution is a multiple of 8.
    return dotted ? ticks + ticks / 2 : ticks;
}

} // namespace

int barCount(std::string_view text)
{
    return static_cast<int>(split(text, '|').size());
}

std::vector<MelodyNote> parseMelody(std::string_view text, Timing timing)
{
    std::vector<MelodyNote> notes;
    std::uint32_t barStart = 0;
    int bar = 1;
    for (std::string_view barText : split(text, '|')) {
        std::uint32_t at = barStart;
        for (std::string_view token : words(barText)) {
            const std::string quoted = "\"" + std::string(token) + "\"";
            // A rest only moves the clock on. It is handled before the pitch lookup, which would
            // reject the letter.
            if (token[0] == 'r') {
                at += noteLength(token.substr(1), timing.ticksPerQuarter, bar);
                continue;
            }
            int pc = pitchClass(token[0]);
            if (pc < 0 || std::isupper(static_cast<unsigned char>(token[0])))
                fail(bar, "bad note " + quoted);
            std::size_t i = 1;
            if (i < token.size() && (token[i] == '#' || token[i] == 'b')) {
                // The value may leave 0..11 here on purpose of the sum below: cb4 gives 60 - 1 =
                // 59, the semitone under middle C.
                pc += token[i] == '#' ? 1 : -1;
                ++i;
            }
            if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i])))
                fail(bar, "no octave in " + quoted);
            // The octave is a single digit; in "c10q" the rest, "0q", fails as a length.
            const int octave = token[i] - '0';
            const std::uint32_t length = noteLength(token.substr(i + 1), timing.ticksPerQuarter, bar);
            notes.push_back({(octave + 1) * 12 + pc, at, length});
            at += length;
        }
        // This catches short and overfull bars alike, so a note cannot be held across a bar line.
        if (at - barStart != timing.barTicks())
            fail(bar, "holds " + std::to_string(at - barStart) + " ticks instead of "
                          + std::to_string(timing.barTicks()));
        barStart += timing.barTicks();
        ++bar;
    }
    return notes;
}

std::vector<Chord> parseChords(std::string_view text, Timing timing)
{
    std::vector<Chord> chords;
    std::uint32_t barStart = 0;
    int bar = 1;
    for (std::string_view barText : split(text, '|')) {
        const auto names = words(barText);
        // Each chord must start on a beat.
        if (names.empty() || timing.beatsPerBar % static_cast<int>(names.size()) != 0)
            fail(bar, "needs as many chords as divide its beats evenly");
        // The check above makes this division exact: at 480 ticks per quarter in 4/4, two chords
        // get 960 ticks each.
        const std::uint32_t each = timing.barTicks() / static_cast<std::uint32_t>(names.size());
        std::uint32_t at = barStart;
        for (std::string_view name : names) {
            int root = pitchClass(name[0]);
            if (root < 0 || !std::isupper(static_cast<unsigned char>(name[0])))
                fail(bar, "bad chord \"" + std::string(name) + "\"");
            std::string_view rest = name.substr(1);
            if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) {
                // Adding 11 modulo 12 goes down a semitone without turning negative: Cb becomes
                // 11.
                root = (root + (rest[0] == '#' ? 1 : 11)) % 12;
                rest.remove_prefix(1);
            }
            std::vector<int> tones{0, 4, 7};
            if (!rest.empty() && rest[0] == 'm') {
                tones = {0, 3, 7};
                rest.remove_prefix(1);
            }
            // The suffix is read in a fixed order, accidental, "m", then "7": Am7 ends as 0, 3, 7,
            // 10. Anything left over is an error, so "Cmaj7" fails at "aj7".
            if (rest == "7")
                tones.push_back(10);
            else if (!rest.empty())
                fail(bar, "bad chord \"" + std::string(name) + "\"");
            chords.push_back({root, tones, at, each});
            at += each;
        }
        barStart += timing.barTicks();
        ++bar;
    }
    return chords;
}

std::vector<Step> parseSteps(std::string_view pattern, int stepsPerBar)
{
    if (static_cast<int>(pattern.size()) != stepsPerBar)
        throw std::invalid_argument("pattern \"" + std::string(pattern) + "\" needs "
                                    + std::to_string(stepsPerBar) + " steps");
    std::vector<Step> steps;
    for (int i = 0; i < stepsPerBar; ++i) {
        const char c = pattern[i];
        if (c == '.')
            continue;
        if (c == '-') {
            // A hold must touch the note it lengthens: in "x-.-" the note ends at step 2, so the
            // hold at step 3 throws.
            if (steps.empty() || steps.back().first + steps.back().length != i)
                throw std::invalid_argument("pattern \"" + std::string(pattern) + "\" holds nothing");
            ++steps.back().length;
            continue;
        }
        steps.push_back({c, i, 1});
    }
    return steps;
}

} // namespace soundgen
