/*
 * Decodes each sample of the shared table and checks first its format and length, then the shape
 * of its wave. The second test measures peak, mean and the steps between neighbouring values, so
 * level, offset, late starts and clicks are caught without listening.
 */
#include "datafiles.h"
#include "samples.h"
#include "tools/wavfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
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
    // With one channel, the number of samples over the rate is the length: 3528 samples last 0.08
    // s.
    const double seconds = static_cast<double>(sound.samples.size()) / sound.sampleRate;
    EXPECT_GE(seconds, GetParam().shortest);
    EXPECT_LE(seconds, GetParam().longest);
}

TEST_P(EverySample, StartsAtOnceEndsAtZeroAndSitsAtAGameLevel)
{
    const std::vector<std::int16_t> s = tools::decodeWav(runFile(GetParam().file)).samples;
    // 441 samples are 10 ms at 44100 Hz. The fixed loops below index the vector without further
    // checks, so a shorter sound must stop here.
    ASSERT_GT(s.size(), 441u);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    int peak = 0;
    double sum = 0.0;
    for (std::int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v))), sum += v;
    // Decibels below full scale: the limits let the peak lie between about 4,130 and 17,400 of
    // 32768. A silent file gives minus infinity and fails the lower one.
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

INSTANTIATE_TEST_SUITE_P(DataFiles, EverySample, testing::ValuesIn(SAMPLES), sampleName);
} // namespace
