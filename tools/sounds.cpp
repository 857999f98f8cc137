/*
 * Synthesises the sound effects and packs them as WAV files. A recipe builds layers from tones and
 * noise, filters and shapes them as needed, and adds them up with mixInto; sampleFile runs the
 * recipe named by a table entry, scales it with finish and encodes it. Because finish sets the
 * peak from peakDb, the gains inside a recipe decide only the balance between its layers. Noise
 * and random choices start from fixed seeds, so a rebuild gives the same sounds.
 */
#include "tools/sounds.h"
#include "tools/noise.h"
#include "tools/shapes.h"
#include "tools/wavfile.h"

#include <cmath>

namespace tools
{
namespace
{
Signal sine(double seconds, double frequency)
{
    return tone(seconds, [frequency](double) { return frequency; }, Wave::Sine);
}

// Glassy tink: inharmonic partials that die away fast, over a tiny noise tick.
Signal pillPillBounce()
{
    const double length = 0.09;
    Signal out;
    // Each row holds frequency in Hz, gain and decay time in seconds; the higher partials are
    // weaker and die sooner.
    const double partials[][3] = {{2350, 1.0, 0.022}, {3480, 0.55, 0.016}, {5120, 0.3, 0.010}};
    for (const auto& p : partials)
    {
        Signal s = sine(length, p[0]);
        const double tau = p[2];
        shape(s, [tau](double t) { return attackDecay(t, 0.0008, tau); });
        mixInto(out, s, 0.0, p[1]);
    }
    Signal tick = noise(0.01, 1);
    highpass(tick, 3000.0);
    shape(tick, [](double t) { return decay(t, 0.0015); });
    mixInto(out, tick, 0.0, 0.4);
    return out;
}

// Soft plip falling from 900 to 600 Hz.
Signal pillBlobBounce()
{
    const double length = 0.11;
    Signal out = tone(length, [](double t) { return glide(t, 900, 600, 0.11); }, Wave::Sine);
    Signal second = tone(length, [](double t) { return 2.0 * glide(t, 900, 600, 0.11); }, Wave::Sine);
    mixInto(out, second, 0.0, 0.18);
    shape(out, [](double t) { return attackDecay(t, 0.003, 0.04); });
    return out;
}

// Squishy blub: a wobbling low glide through a soft filter.
Signal blobBlobBounce()
{
    const double length = 0.15;
    // The pitch swings 7 percent either way 22 times a second, about three wobbles in 0.15 s.
    Signal out = tone(length, [](double t) { return glide(t, 220, 140, 0.15) * (1.0 + 0.07 * std::sin(2 * PI * 22 * t)); },
                      Wave::Triangle);
    // The cutoff falls in a line from 1400 Hz to 800 Hz at the end; in a sound longer than 0.35 s
    // it would pass zero, and lowpass would hold it at 10 Hz.
    lowpass(out, [](double t) { return 1400 - 4000 * t; });
    shape(out, [](double t) { return attackDecay(t, 0.006, 0.055); });
    Signal squelch = noise(length, 3);
    lowpass(squelch, [](double) { return 500; });
    shape(squelch, [](double t) { return attackDecay(t, 0.004, 0.03); });
    mixInto(out, squelch, 0.0, 0.6);
    return out;
}

// Bright pop: a click, a sweep of band-passed noise and a small low body.
Signal pillExplosion()
{
    const double length = 0.25;
    Signal out = sine(0.02, 1800);
    // Must run before the burst is mixed in, or the click's 4 ms decay would silence the burst
    // too.
    shape(out, [](double t) { return attackDecay(t, 0.0005, 0.004); });
    Signal burst = noise(length, 4);
    bandpass(burst, [](double t) { return glide(t, 3200, 900, 0.2); }, 1.2);
    shape(burst, [](double t) { return attackDecay(t, 0.001, 0.06); });
    mixInto(out, burst, 0.0, 2.2);
    Signal body = tone(0.12, [](double t) { return glide(t, 180, 90, 0.12); }, Wave::Sine);
    shape(body, [](double t) { return attackDecay(t, 0.002, 0.03); });
    mixInto(out, body, 0.0, 0.4);
    out.resize(sampleCount(length), 0.0f);
    return out;
}

// Short crack: a noise burst whose brightness closes quickly.
Signal bulletExplosion()
{
    const double length = 0.15;
    Signal out = noise(length, 5);
    lowpass(out, [](double t) { return glide(t, 7000, 700, 0.1); });
    shape(out, [](double t) { return attackDecay(t, 0.001, 0.03); });
    return out;
}

// Wet splat: dark noise, a falling thump and a few bubbles.
Signal blobExplosion()
{
    const double length = 0.4;
    Signal out = noise(length, 6);
    lowpass(out, [](double t) { return glide(t, 1800, 250, 0.3); });
    shape(out, [](double t) { return attackDecay(t, 0.002, 0.12) * (0.75 + 0.25 * std::sin(2 * PI * 31 * t)); });
    Signal thump = tone(0.3, [](double t) { return glide(t, 120, 50, 0.25); }, Wave::Sine);
    shape(thump, [](double t) { return attackDecay(t, 0.003, 0.09); });
    mixInto(out, thump, 0.0, 0.9);
    Rng rng(66);
    for (int i = 0; i < 5; ++i)
    {
        const double start = rng.uniform(0.04, 0.28);
        const double from = rng.uniform(280, 520);
        Signal bubble = tone(0.03, [from](double t) { return glide(t, from, from * 1.8, 0.03); }, Wave::Sine);
        // Half a sine wave opens and closes the bubble at zero, so it adds no click in the middle
        // of the sound.
        shape(bubble, [](double t) { return std::sin(PI * t / 0.03); });
        // Later bubbles are quieter: a start of 0.04 s gives a gain of 0.20, one of 0.28 s gives
        // 0.10. The latest possible one ends at 0.31 s, inside the 0.4 s.
        mixInto(out, bubble, start, 0.22 * (1.0 - start * 2.0));
    }
    out.resize(sampleCount(length), 0.0f);
    return out;
}

// A note of a slightly detuned pair of waves through a low pass.
Signal note(double seconds, double frequency, Wave wave, double cutoff, double release)
{
    Signal out = tone(seconds, [frequency](double) { return frequency; }, wave);
    Signal twin = tone(seconds, [frequency](double) { return frequency * 1.006; }, wave);
    mixInto(out, twin, 0.0, 1.0);
    lowpass(out, [cutoff](double) { return cutoff; });
    shape(out, [seconds, release](double t) {
        return std::min(1.0, t / 0.005) * std::clamp((seconds - t) / release, 0.0, 1.0);
    });
    return out;
}

// Bad news: a buzzy figure falling through D minor.
Signal redPill()
{
    Signal out;
    mixInto(out, note(0.14, 440.0, Wave::Saw, 2400, 0.03), 0.0, 1.0);
    // A note starts 10 ms before the previous one ends, when that one has faded to a third, so the
    // figure has no gaps.
    mixInto(out, note(0.14, 349.23, Wave::Saw, 2100, 0.03), 0.13, 1.0);
    mixInto(out, note(0.24, 277.18, Wave::Saw, 1600, 0.15), 0.26, 1.0);
    out.resize(sampleCount(0.5), 0.0f);
    return out;
}

// A bonus: the bright rising arpeggio C, E, G, C.
Signal greenPill()
{
    Signal out;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
    {
        const double f = notes[i];
        const double tau = i == 3 ? 0.12 : 0.07;
        // A later note is shorter by its own start, so all four end together at 0.45 s; the resize
        // below evens out a sample of rounding.
        Signal bell = sine(0.45 - 0.075 * i, f);
        mixInto(bell, sine(0.45 - 0.075 * i, 3.0 * f), 0.0, 0.12);
        mixInto(bell, sine(0.45 - 0.075 * i, 2.0 * f), 0.0, 0.2);
        shape(bell, [tau](double t) { return attackDecay(t, 0.003, tau); });
        mixInto(out, bell, 0.075 * i, 1.0);
    }
    out.resize(sampleCount(0.45), 0.0f);
    return out;
}

// Something special: a warble between 440 and 880 Hz at 12 Hz.
Signal yellowPill()
{
    const double length = 0.5;
    auto frequency = [](double t) { return (660.0 + 220.0 * std::sin(2 * PI * 12 * t)) * (1.0 + 0.1 * t); };
    Signal out = tone(length, frequency, Wave::Sine);
    // Tripling the same function keeps this partial locked to the warble, since tone adds up both
    // phases from zero.
    Signal third = tone(length, [frequency](double t) { return 3.0 * frequency(t); }, Wave::Sine);
    mixInto(out, third, 0.0, 0.25);
    shape(out, [length](double t) { return std::min(1.0, t / 0.01) * std::clamp((length - t) / 0.12, 0.0, 1.0); });
    return out;
}

// The shot: a falling sweep with a noise attack and a low kick.
Signal fireGun()
{
    const double length = 0.18;
    Signal out = tone(length, [](double t) { return glide(t, 1200, 200, 0.15); }, Wave::Triangle);
    // The layers are shaped before mixing because they decay at their own rates: 60 ms for the
    // sweep, 8 ms for the noise and 35 ms for the kick.
    shape(out, [](double t) { return attackDecay(t, 0.001, 0.06); });
    Signal attack = noise(0.05, 10);
    highpass(attack, 2000.0);
    shape(attack, [](double t) { return attackDecay(t, 0.0005, 0.008); });
    mixInto(out, attack, 0.0, 0.6);
    Signal kick = tone(0.12, [](double t) { return glide(t, 140, 70, 0.06); }, Wave::Sine);
    shape(kick, [](double t) { return attackDecay(t, 0.001, 0.035); });
    mixInto(out, kick, 0.0, 0.8);
    out.resize(sampleCount(length), 0.0f);
    return out;
}

// Twelve milliseconds of noise around 3600 Hz with a short sine at ping Hz under it; ping sets the
// pitch that tells the two halves of the reload apart.
Signal click(double ping, std::uint64_t seed)
{
    Signal out = noise(0.012, seed);
    bandpass(out, [](double) { return 3600; }, 3.0);
    shape(out, [](double t) { return attackDecay(t, 0.0003, 0.0025); });
    Signal ring = sine(0.012, ping);
    shape(ring, [](double t) { return attackDecay(t, 0.0003, 0.003); });
    mixInto(out, ring, 0.0, 0.5);
    return out;
}

// Click-clack of a shell sliding in.
Signal reloadGun()
{
    Signal out;
    mixInto(out, click(2200, 11), 0.0, 1.0);
    mixInto(out, click(1600, 12), 0.055, 0.9);
    out.resize(sampleCount(0.1), 0.0f);
    return out;
}

// A sine with a faint octave above it; tau sets how fast it dies, while seconds only cuts the
// tail.
Signal blip(double seconds, double frequency, double tau)
{
    Signal out = sine(seconds, frequency);
    mixInto(out, sine(seconds, 2.0 * frequency), 0.0, 0.15);
    shape(out, [tau](double t) { return attackDecay(t, 0.004, tau); });
    return out;
}

Signal activateMenuItem()
{
    return blip(0.07, 880.0, 0.025);
}

Signal selectMenuItem()
{
    Signal out;
    mixInto(out, blip(0.075, 660.0, 0.04), 0.0, 1.0);
    // A fifth higher (990 / 660 = 1.5), starting 5 ms before the first blip ends.
    mixInto(out, blip(0.09, 990.0, 0.035), 0.07, 1.0);
    return out;
}
} // namespace

// The table is built once, on the first call, and the reference stays valid until the program
// ends. Each entry's id is its index plus one.
const std::vector<SoundAsset>& sampleTable()
{
    static const std::vector<SoundAsset> table = {
        {1, "pillpillbounce.wav", pillPillBounce, -14.0},
        {2, "pillblobbounce.wav", pillBlobBounce, -14.0},
        {3, "blobblobbounce.wav", blobBlobBounce, -16.0},
        {4, "pillexplosion.wav", pillExplosion, -8.0},
        {5, "bulletexplosion.wav", bulletExplosion, -10.0},
        {6, "blobexplosion.wav", blobExplosion, -10.0},
        {7, "redpill.wav", redPill, -10.0},
        {8, "greenpill.wav", greenPill, -9.0},
        {9, "yellowpill.wav", yellowPill, -13.0},
        {10, "firegun.wav", fireGun, -6.0},
        {11, "reloadgun.wav", reloadGun, -14.0},
        {12, "activatemenuitem.wav", activateMenuItem, -12.0},
        {13, "selectmenuitem.wav", selectMenuItem, -10.0},
    };
    return table;
}

Bytes sampleFile(const SoundAsset& sound)
{
    return encodeWav(finish(sound.synthesise(), sound.peakDb), SAMPLE_RATE);
}
} // namespace tools
