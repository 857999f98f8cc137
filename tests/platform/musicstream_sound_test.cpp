// The music stream on the disk output, fed songs straight (the load's check left out): no song
// holds up the calls into the mixer or floods standard error, and a looped song has no gap at its
// loop.

#include "platform/sdl/musicstream.h"
#include "tests/platform/deadline.h"
#include "tests/platform/diskoutput.h"
#include "tests/platform/soundfiles.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sdlmidi::MusicStream;
using testsupport::midiFile;

const std::string END = {'\x00', '\xFF', '\x2F', '\x00'};
constexpr int RATE = 44100;

class MusicStreamSound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/murkwell-stream-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        disk = std::make_unique<testsupport::DiskOutput>(dir + "/out.raw");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(RATE, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        std::string reason;
        synth = sdlmidi::Synth::atRate(RATE, reason);
        ASSERT_TRUE(synth) << reason;
        stream = std::make_unique<MusicStream>(RATE, 2);
    }

    void TearDown() override
    {
        stream.reset();
        if (chunk)
            Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fs::remove_all(dir);
    }

    std::string dir;
    std::unique_ptr<testsupport::DiskOutput> disk;
    std::shared_ptr<sdlmidi::Synth> synth;
    std::unique_ptr<MusicStream> stream;
    Mix_Chunk* chunk = nullptr;
};

struct Song
{
    const char* name;
    std::string bytes;
};

void PrintTo(const Song& song, std::ostream* out)
{
    *out << song.name;
}

class EverySong : public MusicStreamSound, public ::testing::WithParamInterface<Song>
{
};

// The song loops without end while a sample is played every tenth of a second, as the game plays
// its sounds: each call returns, the output goes on, and standard error holds a few lines at most.
TEST_P(EverySong, LoopsWithoutHoldingUpTheMixerOrFloodingStandardError)
{
    const std::string wave = testsupport::constantWave(1000, 441);
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    testing::internal::CaptureStderr();
    const std::uintmax_t start = disk->written();
    {
        const testsupport::Deadline deadline(20s, std::string("playing ") + GetParam().name);
        stream->play(synth, std::make_shared<const std::string>(GetParam().bytes), MusicStream::ENDLESS);
        for (int i = 0; i < 15; ++i)
        {
            ASSERT_NE(Mix_PlayChannel(-1, chunk, 0), -1) << Mix_GetError();
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_GE(disk->waitFor(start, 1.5), start + static_cast<std::uintmax_t>(1.5 * RATE) * 4)
            << "the output stopped";
        stream->stop();
        Mix_HaltChannel(-1);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_LE(std::count(told.begin(), told.end(), '\n'), 12) << told.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, EverySong,
    ::testing::Values(
        Song{"NoTicksAtAll", testsupport::songOfNoTicks()},
        Song{"RunningStatusAfterAMetaEvent", testsupport::runningStatusAfterAMetaEvent()},
        Song{"RunningStatusAfterASysex", testsupport::runningStatusAfterASysex()},
        Song{"ATempoEventAlone", midiFile(std::string{'\x00', '\xFF', '\x51', '\x03', '\x07', '\xA1', '\x20'} + END)},
        Song{"NotesAllAtTheFirstTick",
             midiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x00', '\x90', '\x40', '\x40', '\x00', '\x80', '\x3C', '\x00',
                                  '\x00', '\x80', '\x40', '\x00'} +
                      END)},
        Song{"OneTickLong", testsupport::songOfOneTick()},
        Song{"ATempoOfOneMicrosecondABeat",
             midiFile(std::string{'\x00', '\xFF', '\x51', '\x03', '\x00', '\x00', '\x01', '\x00', '\x90', '\x3C', '\x40', '\x83',
                                  '\x00', '\x80', '\x3C', '\x00'} +
                      END)},
        Song{"CutInsideItsTrack", midiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x60', '\x80', '\x3C', '\x00'} + END)
                                      .substr(0, 20)},
        Song{"NoMidiFileAtAll", "MThd, but nothing that follows"}),
    [](const ::testing::TestParamInfo<Song>& info) { return std::string(info.param.name); });

// The loudness of each stretch of the samples (one channel), as root mean square.
std::vector<double> loudness(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t to, std::size_t stretch)
{
    std::vector<double> levels;
    for (std::size_t at = from; at + 2 * stretch <= to && at + 2 * stretch <= pcm.size(); at += 2 * stretch)
    {
        double sum = 0;
        for (std::size_t i = at; i < at + 2 * stretch; i += 2)
            sum += static_cast<double>(pcm[i]) * pcm[i];
        levels.push_back(std::sqrt(sum / static_cast<double>(stretch)));
    }
    return levels;
}

TEST_F(MusicStreamSound, ALoopedSongGoesOnIntoItsNextPassWithoutAGap)
{
    // A held organ chord a second long: at 120 beats a minute, 192 ticks.
    const std::string chord = midiFile(std::string{'\x00', '\xC0', '\x10',                             // organ
                                                   '\x00', '\x90', '\x3C', '\x64', '\x00', '\x40', '\x64', // on
                                                   '\x81', '\x40', '\x80', '\x3C', '\x00', '\x00', '\x40', '\x00'} +
                                       END);
    const std::uintmax_t start = disk->written();
    stream->play(synth, std::make_shared<const std::string>(chord), MusicStream::ENDLESS);
    const std::uintmax_t end = disk->waitFor(start, 3.6);
    stream->stop();

    const std::vector<std::int16_t> pcm = disk->heard();
    // From the first pass's attack on, over three loops, every hundredth of a second sounds.
    const std::vector<double> levels = loudness(pcm, start / 2 + 2 * RATE * 3 / 10, end / 2, RATE / 100);
    ASSERT_GT(levels.size(), 300u);
    const double loudest = *std::max_element(levels.begin(), levels.end());
    const auto quietest = std::min_element(levels.begin(), levels.end());
    EXPECT_GT(*quietest, loudest / 4) << "a gap at " << (quietest - levels.begin()) * 10 + 300 << " ms";
}
} // namespace
