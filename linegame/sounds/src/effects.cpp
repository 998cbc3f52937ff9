#include "effects.h"

#include "filters.h"
#include "oscillators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// A sound under an envelope, faded at its end in case the envelope has not
// died away by then.
Samples shaped(Samples sound, const Curve& gainAt)
{
    applyGain(sound, gainAt);
    fadeOut(sound, 0.006);
    return sound;
}

Samples note(Wave wave, double hz, double seconds, const Curve& gainAt)
{
    return shaped(tone(wave, seconds, constant(hz)), gainAt);
}

Samples lowpassed(Samples sound, double cutoff, double q = 0.707)
{
    filter(sound, Pass::Low, constant(cutoff), q);
    return sound;
}

Samples highpassed(Samples sound, double cutoff)
{
    filter(sound, Pass::High, constant(cutoff));
    return sound;
}

// A bell-like strike: a few inharmonic partials, the high ones dying first.
Samples bell(double hz, double seconds, double halfLife)
{
    Samples out = note(Wave::Sine, hz, seconds, pluck(0.002, halfLife));
    mixInto(out, note(Wave::Sine, hz * 2.76, seconds, pluck(0.001, halfLife * 0.4)), 0, 0.35);
    mixInto(out, note(Wave::Sine, hz * 5.40, seconds, pluck(0.001, halfLife * 0.2)), 0, 0.15);
    return out;
}

// A mallet note (the fourth partial of a tuned bar).
Samples mallet(double hz, double seconds)
{
    Samples out = note(Wave::Sine, hz, seconds, pluck(0.002, 0.06));
    mixInto(out, note(Wave::Sine, hz * 3.93, seconds, pluck(0.001, 0.015)), 0, 0.25);
    return out;
}

// A chip-style beep: a square softened by a low-pass.
Samples beepTone(double hz, double seconds)
{
    return lowpassed(note(Wave::Square, hz, seconds, adsr(0.003, 0.03, 0.75, 0.015, seconds)), 4000);
}

// The tick of air at the start of a click.
Samples tick(double seconds, std::uint32_t seed, double halfLife)
{
    return highpassed(shaped(whiteNoise(seconds, seed), pluck(0.0003, halfLife)), 3500);
}

// A pitched pop: a sine that drops quickly to its note.
Samples pop(double hz, double seconds)
{
    return shaped(tone(Wave::Sine, seconds, glide(hz * 2.2, hz, 0.03)), pluck(0.0008, 0.014));
}

// A brass-like voice for the fanfare: two slightly detuned saws whose
// brightness follows the loudness, with vibrato creeping in on long notes.
Samples brass(double hz, double seconds)
{
    const Curve envelope = adsr(0.025, 0.08, 0.8, 0.07, seconds);
    const Curve pitch = [hz](double t) {
        return hz * (1.0 + 0.006 * std::min(1.0, t / 0.35) * std::sin(twoPi * 5.5 * t));
    };
    Samples out = tone(Wave::Saw, seconds, pitch);
    mixInto(out, tone(Wave::Saw, seconds, [&](double t) { return pitch(t) * 1.005; }), 0, 0.6);
    filter(out, Pass::Low, [&](double t) { return 700.0 + 4500.0 * envelope(t); }, 0.9);
    applyGain(out, envelope);
    return out;
}

// A pulse that swells once per cycle of an engine's firing.
Samples firingPulses(double seconds, const Curve& firingHz, double sharpness)
{
    Samples out = tone(Wave::Sine, seconds, firingHz);
    for (double& s : out)
        s = std::pow(0.5 + 0.5 * s, sharpness);
    return out;
}

Samples multiplied(Samples a, const Samples& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] *= b[i];
    return a;
}

// --- the effects -------------------------------------------------------------

// A window opens: a two-note chime.
Samples about()
{
    Samples out;
    mixInto(out, bell(noteHz(88), 0.3, 0.07), 0.0);  // E6
    mixInto(out, bell(noteHz(95), 0.3, 0.08), 0.09); // B6
    return finished(out);
}

// A tractor backing up: two piezo beeps.
Samples beep()
{
    auto one = [] {
        Samples b = note(Wave::Sine, 1040, 0.16, adsr(0.004, 0.0, 1.0, 0.012, 0.16));
        mixInto(b, note(Wave::Square, 1040, 0.16, adsr(0.004, 0.0, 1.0, 0.012, 0.16)), 0, 0.25);
        return lowpassed(b, 3500);
    };
    Samples out;
    mixInto(out, one(), 0.0);
    mixInto(out, one(), 0.28);
    mixInto(out, Samples(frameCount(0.03), 0.0), 0.44);
    return finished(out);
}

// A head hits something: a burst of noise closing down over a falling thump.
Samples crash()
{
    const double length = 0.6;
    Samples noise = whiteNoise(length, 0xC7A5);
    filter(noise, Pass::Low, glide(7000, 250, 0.45));
    applyGain(noise, pluck(0.001, 0.09));
    Samples crunch = whiteNoise(length, 0x51DE);
    filter(crunch, Pass::Band, constant(1300), 2.0);
    applyGain(crunch, pluck(0.001, 0.03));
    const Samples thump = shaped(tone(Wave::Sine, length, glide(160, 38, 0.3)), pluck(0.002, 0.085));
    Samples out;
    mixInto(out, noise, 0, 0.9);
    mixInto(out, crunch, 0, 0.5);
    mixInto(out, thump, 0, 1.0);
    saturate(out, 1.8);
    return finished(out);
}

// Start-up: a short bright fanfare in C ending on a held chord.
Samples intro()
{
    Samples out;
    const struct { double at; int midi; double length; } line[] = {
        {0.00, 67, 0.10}, {0.12, 72, 0.10}, {0.24, 76, 0.10}, {0.36, 79, 0.28}, {0.68, 76, 0.10},
    };
    for (const auto& n : line)
        mixInto(out, brass(noteHz(n.midi), n.length), n.at, 0.5);
    for (int midi : {72, 76, 79, 84})
        mixInto(out, brass(noteHz(midi), 1.1), 0.80, 0.32);
    // A cymbal swell under the final chord for shine.
    Samples cymbal = highpassed(whiteNoise(1.1, 0x1F2A), 6000);
    applyGain(cymbal, pluck(0.01, 0.25));
    mixInto(out, cymbal, 0.80, 0.18);
    return finished(out);
}

// A menu opens.
Samples popMenu()
{
    Samples out = pop(520, 0.07);
    mixInto(out, tick(0.02, 0x90B, 0.003), 0, 0.3);
    return finished(out);
}

// A page button of the help window: a duller, softer pop.
Samples popHelp()
{
    Samples out = shaped(tone(Wave::Sine, 0.06, glide(700, 300, 0.03)), pluck(0.001, 0.01));
    mixInto(out, shaped(tone(Wave::Triangle, 0.06, glide(350, 150, 0.03)), pluck(0.001, 0.01)), 0, 0.5);
    return finished(lowpassed(out, 2500));
}

// Ready, steady, go.
Samples start()
{
    Samples out;
    mixInto(out, beepTone(880, 0.09), 0.0);
    mixInto(out, beepTone(880, 0.09), 0.17);
    mixInto(out, beepTone(1760, 0.26), 0.34);
    return finished(out);
}

// A head is thrown through the teleport zone: a quick upward whoosh.
Samples whizz()
{
    const double length = 0.3;
    const Curve sweep = glide(350, 2600, 0.24);
    Samples out = tone(Wave::Sine, length, sweep);
    Samples air = whiteNoise(length, 0x3122);
    filter(air, Pass::Band, [&](double t) { return 2.5 * sweep(t); }, 3.0);
    mixInto(out, air, 0, 0.8);
    applyGain(out, adsr(0.03, 0.0, 1.0, 0.1, length));
    return finished(out);
}

// Bubbles switched on: a handful of rising blips.
Samples bubble()
{
    Samples out;
    const struct { double at; double hz; } blips[] = {
        {0.00, 420}, {0.07, 560}, {0.12, 380}, {0.20, 650}, {0.26, 500}, {0.34, 720},
    };
    for (const auto& b : blips)
        mixInto(out, shaped(tone(Wave::Sine, 0.06, glide(b.hz, b.hz * 2.2, 0.05)), pluck(0.002, 0.015)), b.at);
    return finished(out);
}

// Tractors switched on: a diesel ticking over and knocking.
Samples bulldoz()
{
    const double length = 0.6;
    const Curve firing = ramp(16, 20, length);
    const Samples pulses = firingPulses(length, firing, 3.0);
    Samples body = tone(Wave::Saw, length, [&](double t) { return 2.0 * firing(t); });
    filter(body, Pass::Low, constant(350), 1.2);
    Samples exhaust = lowpassed(whiteNoise(length, 0xD1E5), 500);
    Samples knock = whiteNoise(length, 0x4B0C);
    filter(knock, Pass::Band, constant(2500), 4.0);
    const Samples knockPulses = firingPulses(length, firing, 8.0);
    Samples out = multiplied(body, pulses);
    mixInto(out, multiplied(exhaust, pulses), 0, 1.2);
    mixInto(out, multiplied(knock, knockPulses), 0, 0.25);
    saturate(out, 2.5);
    applyGain(out, adsr(0.03, 0.0, 1.0, 0.12, length));
    return finished(out);
}

// Speed "Bil": an engine revving up.
Samples car()
{
    const double length = 0.55;
    const Curve firing = glide(30, 75, 0.45);
    Samples out = tone(Wave::Saw, length, firing);
    mixInto(out, tone(Wave::Square, length, [&](double t) { return 0.5 * firing(t); }), 0, 0.5);
    filter(out, Pass::Low, glide(500, 1400, 0.45), 1.5);
    out = multiplied(out, firingPulses(length, firing, 1.0));
    saturate(out, 2.0);
    applyGain(out, adsr(0.02, 0.0, 1.0, 0.12, length));
    return finished(out);
}

// Music switched on: a rising mallet arpeggio.
Samples music()
{
    Samples out;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        mixInto(out, mallet(noteHz(notes[i]), i == 3 ? 0.3 : 0.2), 0.07 * i);
    return finished(out);
}

// Speed "Snigel": a slow, lazy slide down.
Samples snail()
{
    const double length = 0.6;
    const Curve slide = glide(330, 196, 0.55);
    Samples out = tone(Wave::Triangle, length, [&](double t) {
        return slide(t) * (1.0 + 0.03 * std::sin(twoPi * 4.0 * t));
    });
    applyGain(out, adsr(0.09, 0.0, 1.0, 0.2, length));
    return finished(lowpassed(out, 1800));
}

// Sound switched on: a two-note chip "ba-ding".
Samples sound()
{
    Samples out;
    mixInto(out, beepTone(noteHz(84), 0.07), 0.0);  // C6
    mixInto(out, beepTone(noteHz(91), 0.18), 0.08); // G6
    return finished(out);
}

// Teleport switched on: a shimmering upward sweep.
Samples teleport()
{
    const double length = 0.55;
    const Curve sweep = glide(300, 1800, 0.5);
    Samples out;
    const double partials[][2] = {{1.0, 1.0}, {1.5, 0.6}, {2.01, 0.45}, {3.02, 0.3}};
    for (const auto& p : partials) {
        const double ratio = p[0];
        mixInto(out, tone(Wave::Sine, length, [&](double t) { return ratio * sweep(t); }), 0, p[1]);
    }
    Samples sparkle = whiteNoise(length, 0x7E1E);
    filter(sparkle, Pass::Band, [&](double t) { return 4.0 * sweep(t); }, 6.0);
    mixInto(out, sparkle, 0, 1.5);
    applyGain(out, [](double t) { return 0.55 + 0.45 * std::sin(twoPi * 28.0 * t); });
    applyGain(out, adsr(0.03, 0.0, 1.0, 0.2, length));
    return finished(out);
}

// Speed "Warp": a fast rising sweep through a ringing filter.
Samples warp()
{
    const double length = 0.42;
    const Curve sweep = glide(120, 2400, 0.35);
    Samples out = tone(Wave::Saw, length, sweep);
    filter(out, Pass::Low, glide(400, 8000, 0.35), 4.0);
    Samples rush = whiteNoise(length, 0x3A4B);
    filter(rush, Pass::Band, [&](double t) { return 3.0 * sweep(t); }, 2.0);
    mixInto(out, rush, 0, 0.4);
    applyGain(out, adsr(0.01, 0.0, 1.0, 0.08, length));
    return finished(out);
}

// The custom-speed slider moves: a tiny tick.
Samples speed()
{
    Samples out = note(Wave::Sine, 2200, 0.03, pluck(0.0005, 0.004));
    mixInto(out, tick(0.03, 0x5EED, 0.002), 0, 0.4);
    return finished(out);
}

// A key button of the help window: a soft wooden tick.
Samples speedHelp()
{
    Samples out = note(Wave::Sine, 1200, 0.07, pluck(0.001, 0.012));
    mixInto(out, note(Wave::Sine, 2650, 0.07, pluck(0.001, 0.006)), 0, 0.4);
    return finished(lowpassed(out, 4000));
}

// MenuPop switched on: three pops climbing.
Samples popTal()
{
    Samples out;
    const double pitches[] = {600, 800, 1100};
    for (int i = 0; i < 3; ++i)
        mixInto(out, pop(pitches[i], i == 2 ? 0.12 : 0.08), 0.08 * i);
    return finished(out);
}

// Scores reset: a descending run that settles on the tonic.
Samples zero()
{
    Samples out;
    const int notes[] = {84, 79, 76};
    for (int i = 0; i < 3; ++i)
        mixInto(out, beepTone(noteHz(notes[i]), 0.085), 0.09 * i);
    Samples last = tone(Wave::Square, 0.22, glide(noteHz(72), noteHz(72) * 0.94, 0.22));
    applyGain(last, adsr(0.003, 0.03, 0.75, 0.08, 0.22));
    mixInto(out, lowpassed(last, 3000), 0.27);
    return finished(out);
}

// OK buttons: a crisp click with a short blip, one voice per dialog.
Samples ok1()
{
    Samples out = tick(0.02, 0x0C1, 0.002);
    mixInto(out, beepTone(noteHz(88), 0.06), 0.004); // E6
    return finished(out);
}

Samples ok2()
{
    Samples out = tick(0.02, 0x0C2, 0.002);
    mixInto(out, beepTone(noteHz(84), 0.04), 0.004); // C6
    mixInto(out, beepTone(noteHz(91), 0.05), 0.05);  // G6
    return finished(out);
}

Samples ok3()
{
    Samples out = tick(0.02, 0x0C3, 0.002);
    Samples blip = tone(Wave::Square, 0.08, glide(noteHz(91), noteHz(86), 0.08));
    applyGain(blip, adsr(0.003, 0.02, 0.7, 0.02, 0.08));
    mixInto(out, lowpassed(blip, 4000), 0.004);
    return finished(out);
}

constexpr Effect table[] = {
    {"about.wav", about},       {"beep.wav", beep},         {"crash.wav", crash},
    {"intro.wav", intro},       {"pop.wav", popMenu},       {"pophelp.wav", popHelp},
    {"start.wav", start},       {"whizz.wav", whizz},       {"bubble.wav", bubble},
    {"bulldoz.wav", bulldoz},   {"car.wav", car},           {"music.wav", music},
    {"snail.wav", snail},       {"sound.wav", sound},       {"teleport.wav", teleport},
    {"warp.wav", warp},         {"speed.wav", speed},       {"speedhlp.wav", speedHelp},
    {"poptal.wav", popTal},     {"zero.wav", zero},         {"ok1.wav", ok1},
    {"ok2.wav", ok2},           {"ok3.wav", ok3},
};

} // namespace

std::span<const Effect> effects()
{
    return table;
}

} // namespace soundgen
