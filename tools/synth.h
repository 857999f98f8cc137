#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tools
{
constexpr int SAMPLE_RATE = 44100;

using Signal = std::vector<float>;
using TimeFunction = std::function<double(double seconds)>;

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square
};

std::size_t sampleCount(double seconds);
// An oscillator whose frequency follows a function of time (band-limited saw and square).
Signal tone(double seconds, const TimeFunction& frequency, Wave wave);
// White noise in -1..1 from a fixed seed.
Signal noise(double seconds, std::uint64_t seed);

// Multiplies each sample by a gain that follows a function of time.
void shape(Signal& signal, const TimeFunction& gain);
// Two-pole low pass, and a resonant band pass, whose frequencies follow functions of time.
void lowpass(Signal& signal, const TimeFunction& cutoff);
void bandpass(Signal& signal, const TimeFunction& centre, double q);
void highpass(Signal& signal, double cutoff);
// Adds from into into, starting at an offset in seconds, growing into when needed.
void mixInto(Signal& into, const Signal& from, double offsetSeconds, double gain);

// Envelope pieces.
double decay(double t, double tau);
double attackDecay(double t, double attack, double tau);
// An exponential glide from one frequency to another over a duration, then holding.
double glide(double t, double from, double to, double duration);

// The finished sample: DC removed, faded in and out so it starts and ends at zero,
// peaking at the given level in dB below full scale.
std::vector<std::int16_t> finish(Signal signal, double peakDb);
} // namespace tools
