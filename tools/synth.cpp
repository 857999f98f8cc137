/*
 * Builds sounds as float signals and finishes them as 16-bit samples. Oscillators and noise create
 * a Signal, shape and the filters rework it in place, and mixInto layers one over another before
 * finish converts the result. Time functions are called once per sample with the seconds since
 * that signal's start, so an envelope applied before mixing follows its own layer's clock.
 */
#include "tools/synth.h"
#include "tools/noise.h"
#include "tools/shapes.h"

#include <algorithm>
#include <cmath>

namespace tools
{
namespace
{
constexpr double FADE_IN = 0.0015;
constexpr double FADE_OUT = 0.006;

// Smooths the step of a saw or square at a wrap of the phase (polyBLEP).
double blep(double phase, double increment)
{
    if (phase < increment)
    {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment)
    {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

std::size_t sampleCount(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE));
}

Signal tone(double seconds, const TimeFunction& frequency, Wave wave)
{
    Signal out(sampleCount(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        // The cap below half a cycle per sample keeps the two branches of blep from overlapping.
        const double increment = std::min(0.45, frequency(static_cast<double>(i) / SAMPLE_RATE) / SAMPLE_RATE);
        double v = 0.0;
        switch (wave)
        {
        case Wave::Sine:
            v = std::sin(2.0 * PI * phase);
            break;
        case Wave::Triangle:
            v = 1.0 - 4.0 * std::abs(phase - 0.5);
            break;
        case Wave::Saw:
            v = 2.0 * phase - 1.0 - blep(phase, increment);
            break;
        case Wave::Square:
            v = (phase < 0.5 ? 1.0 : -1.0) + blep(phase, increment) - blep(std::fmod(phase + 0.5, 1.0), increment);
            break;
        }
        out[i] = static_cast<float>(v);
        // Adding up increments, instead of multiplying time by frequency, keeps the wave
        // continuous while the pitch moves.
        phase = std::fmod(phase + increment, 1.0);
    }
    return out;
}

Signal noise(double seconds, std::uint64_t seed)
{
    Rng rng(seed);
    Signal out(sampleCount(seconds));
    for (float& s : out)
        s = static_cast<float>(rng.uniform(-1.0, 1.0));
    return out;
}

void shape(Signal& signal, const TimeFunction& gain)
{
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(signal[i] * gain(static_cast<double>(i) / SAMPLE_RATE));
}

// Two equal one-pole smoothers in series, a feeding b; k is the share of the gap closed per
// sample, about 0.13 at 1000 Hz.
void lowpass(Signal& signal, const TimeFunction& cutoff)
{
    double a = 0.0, b = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        const double f = std::clamp(cutoff(static_cast<double>(i) / SAMPLE_RATE), 10.0, 0.45 * SAMPLE_RATE);
        const double k = 1.0 - std::exp(-2.0 * PI * f / SAMPLE_RATE);
        a += k * (signal[i] - a);
        b += k * (a - b);
        signal[i] = static_cast<float>(b);
    }
}

// A second-order filter with unit gain at its centre, its coefficients recomputed per sample so
// the centre can sweep. A higher q narrows the band; it must not be 0.
void bandpass(Signal& signal, const TimeFunction& centre, double q)
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        const double f = std::clamp(centre(static_cast<double>(i) / SAMPLE_RATE), 20.0, 0.45 * SAMPLE_RATE);
        const double w = 2.0 * PI * f / SAMPLE_RATE;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double x = signal[i];
        const double y = (alpha * x - alpha * x2 + 2.0 * std::cos(w) * y1 - (1.0 - alpha) * y2) / a0;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        signal[i] = static_cast<float>(y);
    }
}

void highpass(Signal& signal, double cutoff)
{
    const double k = std::exp(-2.0 * PI * cutoff / SAMPLE_RATE);
    double previousIn = 0.0, previousOut = 0.0;
    for (float& s : signal)
    {
        const double out = k * (previousOut + s - previousIn);
        previousIn = s;
        previousOut = out;
        s = static_cast<float>(out);
    }
}

void mixInto(Signal& into, const Signal& from, double offsetSeconds, double gain)
{
    const std::size_t offset = sampleCount(offsetSeconds);
    if (into.size() < offset + from.size())
        into.resize(offset + from.size(), 0.0f);
    for (std::size_t i = 0; i < from.size(); ++i)
        into[offset + i] += static_cast<float>(from[i] * gain);
}

double decay(double t, double tau)
{
    return std::exp(-t / tau);
}

// Rises in a straight line to 1 at attack, then drops to 37 percent with each further tau; an
// attack of 0 starts at 1.
double attackDecay(double t, double attack, double tau)
{
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

// Moves by equal ratios: halfway from 900 to 600 it gives 735, not 750. Both ends and the duration
// must be above 0.
double glide(double t, double from, double to, double duration)
{
    return from * std::pow(to / from, std::min(t, duration) / duration);
}

// The peak is measured after the filter and the fades, since both change it. With peakDb -6 the
// loudest sample lands near 16422; a level above 0 would not fit 16 bits. Silence gets gain 0,
// which avoids a division by zero.
std::vector<std::int16_t> finish(Signal signal, double peakDb)
{
    highpass(signal, 20.0);
    const double length = static_cast<double>(signal.size()) / SAMPLE_RATE;
    shape(signal, [length](double t) {
        const double in = std::min(1.0, t / FADE_IN);
        // Subtracting one sample period brings the last sample to zero, not the one that would
        // follow it.
        const double out = std::clamp((length - t - 1.0 / SAMPLE_RATE) / FADE_OUT, 0.0, 1.0);
        return (0.5 - 0.5 * std::cos(PI * in)) * (0.5 - 0.5 * std::cos(PI * out));
    });
    float peak = 0.0f;
    for (float s : signal)
        peak = std::max(peak, std::abs(s));
    const double gain = peak > 0.0f ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(signal[i] * gain));
    return out;
}
} // namespace tools
