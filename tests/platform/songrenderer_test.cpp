// The song renderer without a mixer: where its passes end and whether a song that lasts no time
// ends instead of looping.

#include "platform/sdl/songrenderer.h"
#include "tests/platform/playedsong.h"
#include "tests/platform/soundfiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using testsupport::TimedSong;
using sdlmidi::SongRenderer;
constexpr int RATE = 44100;
constexpr int BLOCK = SongRenderer::BLOCK;

std::shared_ptr<sdlmidi::Synth> synthAtRate()
{
    std::string reason;
    std::shared_ptr<sdlmidi::Synth> synth = sdlmidi::Synth::atRate(RATE, reason);
    EXPECT_TRUE(synth) << reason;
    return synth;
}

// One channel of the blocks, as long as the song goes on, at most the frames.
std::vector<std::int16_t> leftChannel(SongRenderer& renderer, std::size_t frames)
{
    std::vector<std::int16_t> left;
    std::int16_t block[2 * BLOCK];
    while (left.size() < frames && renderer.render(block))
        for (int i = 0; i < BLOCK; ++i)
            left.push_back(block[2 * i]);
    return left;
}

// The frames at which a sound starts after a quiet half second.
std::vector<std::size_t> onsets(const std::vector<std::int16_t>& pcm)
{
    int loudest = 0;
    for (const std::int16_t v : pcm)
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    const int threshold = loudest / 4;
    std::vector<std::size_t> found;
    std::size_t quiet = RATE / 2; // frames since the last loud one
    for (std::size_t i = 0; i < pcm.size(); ++i)
    {
        if (std::abs(static_cast<int>(pcm[i])) < threshold)
        {
            ++quiet;
            continue;
        }
        if (quiet >= RATE / 2)
            found.push_back(i);
        quiet = 0;
    }
    return found;
}

// Four beats at 120 beats a minute: an organ note for the first half beat, then rest.
std::string fourBeats(int division)
{
    const int off = std::max(1, division / 2);
    std::string events = {'\x00', '\xC0', '\x10', '\x00', '\x90', '\x3C', '\x64'};
    events += testsupport::midiQuantity(off) + std::string{'\x80', '\x3C', '\x00'};
    events += testsupport::midiQuantity(4 * division - off) + std::string{'\xFF', '\x2F', '\x00'};
    return testsupport::midiHeader(0, 1, division) + testsupport::midiTrack(events);
}

class LoopPeriod : public ::testing::TestWithParam<int>
{
};

// A pass ends at the song's end, not half a tick early: the song loops at its length, 2 s, to
// within one block, whatever its ticks a beat.
TEST_P(LoopPeriod, IsTheSongsLengthWithinOneBlock)
{
    const std::shared_ptr<sdlmidi::Synth> synth = synthAtRate();
    ASSERT_TRUE(synth);
    SongRenderer renderer(synth, testsupport::songOf(fourBeats(GetParam())), SongRenderer::ENDLESS);
    const std::vector<std::size_t> starts = onsets(leftChannel(renderer, 7 * RATE));
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i)
    {
        const auto period = static_cast<long>(starts[i] - starts[i - 1]);
        EXPECT_GE(period, 2 * RATE) << "pass " << i << " ends early";
        EXPECT_LT(period, 2 * RATE + BLOCK) << "pass " << i << " ends late";
    }
}

INSTANTIATE_TEST_SUITE_P(TicksABeat, LoopPeriod, ::testing::Values(1, 2, 24, 96, 960));

class EndlessShortSong : public ::testing::TestWithParam<TimedSong>
{
};

// A pass that ends within its first block ends the song: played without end, it would otherwise
// start a new player in every block for ever.
TEST_P(EndlessShortSong, EndsAfterItsFirstBlock)
{
    const std::shared_ptr<sdlmidi::Synth> synth = synthAtRate();
    ASSERT_TRUE(synth);
    SongRenderer renderer(synth, std::make_shared<const sdlmidi::Song>(sdlmidi::Song{GetParam().bytes, GetParam().microseconds}),
                          SongRenderer::ENDLESS);
    // What sounds dies away within a minute.
    EXPECT_LT(leftChannel(renderer, 60 * RATE).size(), 60u * RATE);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, EndlessShortSong,
    ::testing::Values(TimedSong{"NoTime", testsupport::songOfNoTicks(), 0},
                      TimedSong{"ANoteShorterThanABlock", testsupport::songOfOneTick(), 1000},
                      TimedSong{"NoMidiFileAtAll", "MThd, but nothing that follows", 20000}),
    [](const ::testing::TestParamInfo<TimedSong>& info) { return std::string(info.param.name); });
} // namespace
