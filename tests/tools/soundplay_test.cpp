#include "samples.h"
#include "soundstandin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
class EverySamplePlays : public SoundStandIn, public testing::WithParamInterface<Sample>
{
};

// Opened, played and closed as the game's sound library does with a sample.
TEST_P(EverySamplePlays, ThroughTheSoundStandIn)
{
    IDirectMusicSegment8* segment = load(GetParam().file);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->SetRepeats(0), S_OK);
    EXPECT_EQ(segment->Download(performance), S_OK);
    // Twice, overlapping, as a burst of bounces plays it.
    for (int play = 0; play < 2; ++play)
        EXPECT_EQ(performance->PlaySegmentEx(segment, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(performance->Stop(segment, nullptr, 0, 0), S_OK);
    EXPECT_EQ(segment->Unload(performance), S_OK);
    EXPECT_EQ(segment->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, EverySamplePlays, testing::ValuesIn(SAMPLES), sampleName);

class GameTrackPlays : public SoundStandIn
{
protected:
    // Looped as the game's sound library plays its track; stopped and played again as the
    // music switch does.
    void playTwice(std::chrono::milliseconds playing)
    {
        IDirectMusicSegment8* track = load("gametrack.mid");
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->SetRepeats(DMUS_SEG_REPEAT_INFINITE), S_OK);
        for (int round = 0; round < 2; ++round)
        {
            EXPECT_EQ(track->Download(performance), S_OK);
            EXPECT_EQ(performance->PlaySegmentEx(track, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), S_OK);
            std::this_thread::sleep_for(playing);
            EXPECT_EQ(performance->Stop(track, nullptr, 0, 0), S_OK);
            EXPECT_EQ(track->Unload(performance), S_OK);
        }
        EXPECT_EQ(track->Release(), 0u);
    }
};

TEST_F(GameTrackPlays, ThroughTheSoundStandIn)
{
    playTwice(std::chrono::milliseconds(0));
}

// The soundfont sounds the track's instruments: the disk driver writes what would be heard.
class GameTrackHeard : public GameTrackPlays
{
protected:
    void SetUp() override
    {
        output = (std::filesystem::temp_directory_path() / ("murkwell-track-" + std::to_string(::getpid()) + ".raw")).string();
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        audioDriver = "disk";
        GameTrackPlays::SetUp();
    }

    void TearDown() override
    {
        GameTrackPlays::TearDown();
        std::filesystem::remove(output);
    }

    std::string output;
};

TEST_F(GameTrackHeard, OnTheDiskDriver)
{
    playTwice(std::chrono::milliseconds(800));
    close();

    std::ifstream in(output, std::ios::binary);
    std::vector<std::int16_t> pcm(std::filesystem::file_size(output) / 2);
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(2 * pcm.size()));
    std::size_t loud = 0;
    for (std::int16_t v : pcm)
        loud += (v > 300 || v < -300) ? 1 : 0;
    // Stereo at 44.1 kHz: well over a quarter of the 1.6 s played.
    EXPECT_GT(loud, 40000u) << "of " << pcm.size();
}
} // namespace
