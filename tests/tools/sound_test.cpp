#include "datafiles.h"
#include "tools/wavfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace
{
struct Sample
{
    const char* file;
    double shortest; // seconds
    double longest;
};

// The game's samples in identifier order, with the lengths their occasions allow.
const Sample SAMPLES[] = {
    {"pillpillbounce.wav", 0.08, 0.10},   {"pillblobbounce.wav", 0.10, 0.12}, {"blobblobbounce.wav", 0.12, 0.16},
    {"pillexplosion.wav", 0.20, 0.30},    {"bulletexplosion.wav", 0.12, 0.18}, {"blobexplosion.wav", 0.35, 0.45},
    {"redpill.wav", 0.45, 0.55},          {"greenpill.wav", 0.40, 0.50},       {"yellowpill.wav", 0.45, 0.55},
    {"firegun.wav", 0.15, 0.20},          {"reloadgun.wav", 0.05, 0.12},       {"activatemenuitem.wav", 0.06, 0.08},
    {"selectmenuitem.wav", 0.14, 0.18},
};

void PrintTo(const Sample& sample, std::ostream* out)
{
    *out << sample.file;
}

class EverySample : public testing::TestWithParam<Sample>
{
};

TEST_P(EverySample, IsCanonicalMonoPcmAt44100)
{
    const tools::Bytes bytes = runFile(GetParam().file);
    const tools::WavSound sound = tools::decodeWav(bytes);
    EXPECT_EQ(sound.format, 1);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.bitsPerSample, 16);
    // One "fmt " and one "data" chunk, nothing else.
    EXPECT_EQ(bytes.size(), 44u + 2u * sound.samples.size());
    const double seconds = static_cast<double>(sound.samples.size()) / sound.sampleRate;
    EXPECT_GE(seconds, GetParam().shortest);
    EXPECT_LE(seconds, GetParam().longest);
}

TEST_P(EverySample, StartsAtOnceEndsAtZeroAndSitsAtAGameLevel)
{
    const std::vector<std::int16_t> s = tools::decodeWav(runFile(GetParam().file)).samples;
    ASSERT_GT(s.size(), 441u);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    int peak = 0;
    double sum = 0.0;
    for (std::int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v))), sum += v;
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    EXPECT_LE(peakDb, -5.5);
    EXPECT_GE(peakDb, -18.0);
    EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.002 * 32768) << "DC offset";

    // No leading silence: within 10 ms it is above a tenth of its peak.
    int early = 0;
    for (std::size_t i = 0; i < 441; ++i)
        early = std::max(early, std::abs(static_cast<int>(s[i])));
    EXPECT_GT(early, peak / 10);
    // No click: neighbouring samples at both ends differ little.
    for (std::size_t i = 1; i < 10; ++i)
    {
        EXPECT_LT(std::abs(s[i] - s[i - 1]), peak / 4) << "start " << i;
        EXPECT_LT(std::abs(s[s.size() - i] - s[s.size() - i - 1]), peak / 4) << "end " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(DataFiles, EverySample, testing::ValuesIn(SAMPLES),
                         [](const testing::TestParamInfo<Sample>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });
} // namespace
