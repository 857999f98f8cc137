#include "sound/audboot.h"
#include "tests/platform/soundfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A second of a held organ chord at 120 beats a minute, 96 ticks a beat.
std::string chordMidi()
{
    std::string events = {'\x00', '\xC0', '\x13'}; // church organ
    for (char note : {'\x3C', '\x40', '\x43'})
        events += std::string{'\x00', '\x90', note, '\x70'};
    events += std::string{'\x81', '\x40', '\x80', '\x3C', '\x00'}; // 192 ticks later
    events += std::string{'\x00', '\x80', '\x40', '\x00', '\x00', '\x80', '\x43', '\x00'};
    events += std::string{'\x00', '\xFF', '\x2F', '\x00'};
    return testsupport::midiFile(events);
}

void wait(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The sound library through the real stand-in, into a file by the disk audio driver.
class SoundOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/murkwell-aud-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        previous = fs::current_path();
        fs::current_path(dir);
        // Half a second whose every sample is 5000: two plays at once add up to 10000.
        std::ofstream("bounce.wav", std::ios::binary) << testsupport::constantWave(5000, 22050);
        std::ofstream("music.mid", std::ios::binary) << chordMidi();
        output = dir + "/output.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }

    void TearDown() override
    {
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    std::size_t samplesWritten() const { return fs::exists(output) ? fs::file_size(output) / 2 : 0; }

    std::string dir;
    fs::path previous;
    std::string output;
};

TEST_F(SoundOutput, SamplesOverlapTheTrackLoopsAndStopsAndCloseReleasesEverything)
{
    AUDLibrary* library = openAUD(DIRECT_AUDIO_IMPLEMENTATION);
    AUDSample* sample = library->openSample("bounce.wav");
    AUDTrack* track = library->openTrack("music.mid");

    library->playSample(sample);
    library->playSample(sample);
    wait(800);
    const std::size_t samplesEnd = samplesWritten();
    library->playTrack(track);
    wait(2500); // longer than the track: it loops
    const std::size_t stopAt = samplesWritten();
    library->stopTrack(track);
    wait(700);
    library->closeTrack(track);
    library->closeSample(sample);
    // The counts of the final releases are checked here.
    closeAUD(library);

    std::vector<std::int16_t> pcm(samplesWritten());
    std::ifstream(output, std::ios::binary).read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    const std::size_t slack = 16384; // the driver's buffering, in samples
    auto count = [&](std::size_t from, std::size_t to, auto predicate) {
        std::size_t n = 0;
        for (std::size_t i = from; i < to && i < pcm.size(); ++i)
            n += predicate(pcm[i]) ? 1 : 0;
        return n;
    };
    auto loud = [](std::int16_t v) { return v > 300 || v < -300; };
    // Both plays sound at once for most of their half second.
    EXPECT_GT(count(0, samplesEnd, [](std::int16_t v) { return v == 10000; }), 30000u);
    // The music sounds in its first second and, looping, after it.
    const std::size_t musicStart = samplesEnd + slack;
    const std::size_t secondRound = musicStart + 2 * 44100;
    EXPECT_GT(count(musicStart, secondRound, loud), 2000u);
    EXPECT_GT(count(secondRound + slack, stopAt, loud), 2000u);
    // Stopped, it is silent.
    ASSERT_GT(pcm.size(), stopAt + 2 * slack);
    EXPECT_EQ(count(stopAt + slack, pcm.size(), [](std::int16_t v) { return v != 0; }), 0u);
}
} // namespace
