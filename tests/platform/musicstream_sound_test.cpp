// The music stream on the disk output, fed songs straight (the load's check left out): no song,
// however heavy, holds up the calls into the mixer or floods standard error, a looped song has no
// gap at its loop, and a short song loops on whatever the mixer's buffer.

#include "platform/sdl/musicstream.h"
#include "tests/platform/deadline.h"
#include "tests/platform/diskoutput.h"
#include "tests/platform/playedsong.h"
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
using testsupport::TimedSong;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sdlmidi::MusicStream;
using testsupport::chordEvents;
using testsupport::midiFile;
using testsupport::midiQuantity;
using testsupport::tempoEvent;
using testsupport::songOf;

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
        ASSERT_EQ(Mix_OpenAudio(RATE, AUDIO_S16SYS, 2, bufferFrames), 0) << Mix_GetError();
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

    // A sample that the mixer can play beside the music.
    void loadSample()
    {
        const std::string wave = testsupport::constantWave(1000, 441);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
    }

    int bufferFrames = 1024;
    std::string dir;
    std::unique_ptr<testsupport::DiskOutput> disk;
    std::shared_ptr<sdlmidi::Synth> synth;
    std::unique_ptr<MusicStream> stream;
    Mix_Chunk* chunk = nullptr;
};

struct SongCase
{
    const char* name;
    std::string bytes;
};

void PrintTo(const SongCase& song, std::ostream* out)
{
    *out << song.name;
}

class EverySong : public MusicStreamSound, public ::testing::WithParamInterface<SongCase>
{
};

// The song loops without end while a sample is played every tenth of a second, as the game plays
// its sounds: each call returns, the output goes on, and standard error holds a few lines at most.
// Each pass is taken to last 20 ms, as the player may read such a song otherwise than the check.
TEST_P(EverySong, LoopsWithoutHoldingUpTheMixerOrFloodingStandardError)
{
    ASSERT_NO_FATAL_FAILURE(loadSample());
    testing::internal::CaptureStderr();
    const std::uintmax_t start = disk->written();
    {
        const testsupport::Deadline deadline(20s, std::string("playing ") + GetParam().name);
        stream->play(synth, std::make_shared<const sdlmidi::Song>(sdlmidi::Song{GetParam().bytes, 20000}),
                     MusicStream::ENDLESS);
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
        SongCase{"NoTicksAtAll", testsupport::songOfNoTicks()},
        SongCase{"RunningStatusAfterAMetaEvent", testsupport::runningStatusAfterAMetaEvent()},
        SongCase{"RunningStatusAfterASysex", testsupport::runningStatusAfterASysex()},
        SongCase{"ATempoEventAlone", midiFile(std::string{'\x00', '\xFF', '\x51', '\x03', '\x07', '\xA1', '\x20'} + END)},
        SongCase{"NotesAllAtTheFirstTick",
             midiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x00', '\x90', '\x40', '\x40', '\x00', '\x80', '\x3C', '\x00',
                                  '\x00', '\x80', '\x40', '\x00'} +
                      END)},
        SongCase{"OneTickLong", testsupport::songOfOneTick()},
        SongCase{"ATempoOfOneMicrosecondABeat",
             midiFile(std::string{'\x00', '\xFF', '\x51', '\x03', '\x00', '\x00', '\x01', '\x00', '\x90', '\x3C', '\x40', '\x83',
                                  '\x00', '\x80', '\x3C', '\x00'} +
                      END)},
        SongCase{"CutInsideItsTrack", midiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x60', '\x80', '\x3C', '\x00'} + END)
                                      .substr(0, 20)},
        SongCase{"NoMidiFileAtAll", "MThd, but nothing that follows"}),
    [](const ::testing::TestParamInfo<SongCase>& info) { return std::string(info.param.name); });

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

// Controller and pitch-bend events at one instant.
std::string controllerFlood(int events)
{
    std::string flood;
    for (int i = 0; i < events; ++i)
        flood += i % 2 ? std::string{'\x00', static_cast<char>(0xE0 | i % 16), static_cast<char>(i % 128), '\x40'}
                       : std::string{'\x00', static_cast<char>(0xB0 | i % 16), '\x07', static_cast<char>(i % 128)};
    return flood;
}

// Notes a beat apart for two seconds, at 120 beats a minute (96 ticks a beat), with the events
// between the second and the third beat.
std::string ordinarySongAround(const std::string& stretch)
{
    const std::string note = {'\x00', '\x90', '\x3C', '\x64', '\x60', '\x80', '\x3C', '\x00'};
    return midiFile(note + note + stretch + note + note + END);
}

class HeavySongs : public MusicStreamSound, public ::testing::WithParamInterface<TimedSong>
{
};

// While a song far heavier than the synthesizer can play in time loops, a sample played every 10 ms
// waits for the mixer no longer than a few milliseconds.
TEST_P(HeavySongs, HoldUpNoSampleThatIsPlayed)
{
    ASSERT_NO_FATAL_FAILURE(loadSample());
    testing::internal::CaptureStderr();
    auto longest = std::chrono::steady_clock::duration::zero();
    {
        const testsupport::Deadline deadline(60s, std::string("playing ") + GetParam().name);
        stream->play(synth, std::make_shared<const sdlmidi::Song>(sdlmidi::Song{GetParam().bytes, GetParam().microseconds}),
                     MusicStream::ENDLESS);
        const auto end = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < end)
        {
            const auto before = std::chrono::steady_clock::now();
            ASSERT_NE(Mix_PlayChannel(-1, chunk, 0), -1) << Mix_GetError();
            longest = std::max(longest, std::chrono::steady_clock::now() - before);
            std::this_thread::sleep_for(10ms);
        }
        stream->stop();
        Mix_HaltChannel(-1);
        stream.reset(); // its thread ends after the block it makes
    }
    testing::internal::GetCapturedStderr();
    EXPECT_LT(longest, 25ms) << "a sample waited "
                             << std::chrono::duration_cast<std::chrono::microseconds>(longest).count() << " us";
}

INSTANTIATE_TEST_SUITE_P(
    Songs, HeavySongs,
    ::testing::Values(
        // One tick at 96 ticks a beat and 192 000 microseconds a beat: 2 ms.
        TimedSong{"AHugeChordAtOneInstant", midiFile(tempoEvent(192000) + chordEvents(30000) + midiQuantity(1) + END.substr(1)), 2000},
        TimedSong{"AFloodOfControllersAndPitchBends", midiFile(tempoEvent(192000) + controllerFlood(60000) + midiQuantity(1) + END.substr(1)),
                  2000},
        TimedSong{"ADenseStretchInAnOrdinarySong", ordinarySongAround(chordEvents(30000)), 2000000},
        TimedSong{"AChordEvery3MillisecondsOfAShortSong", midiFile(tempoEvent(288000) + chordEvents(8000) + midiQuantity(1) + END.substr(1)), 3000}),
    [](const ::testing::TestParamInfo<TimedSong>& info) { return std::string(info.param.name); });

class BufferSizes : public MusicStreamSound, public ::testing::WithParamInterface<int>
{
protected:
    BufferSizes() { bufferFrames = GetParam(); }
};

// The synthesizer plays whole blocks whatever the mixer asks for: a song a few milliseconds long
// loops on, its note sounding again and again.
TEST_P(BufferSizes, AShortSongLoopsOn)
{
    const std::uintmax_t start = disk->written();
    stream->play(synth, songOf(testsupport::songOfOneTick()), MusicStream::ENDLESS);
    const std::uintmax_t end = disk->waitFor(start, 3.0);
    stream->stop();
    const std::vector<std::int16_t> pcm = disk->heard();
    const std::vector<double> levels = loudness(pcm, end / 2 - 2 * RATE / 2, end / 2, RATE / 10);
    ASSERT_EQ(levels.size(), 5u);
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_GT(levels[i], 300) << "silence in the last half second, at " << i * 100 << " ms of it";
}

INSTANTIATE_TEST_SUITE_P(Frames, BufferSizes, ::testing::Values(1024, 1000, 333, 4096));

TEST_F(MusicStreamSound, ALoopedSongGoesOnIntoItsNextPassWithoutAGap)
{
    // A held organ chord a second long: at 120 beats a minute, 192 ticks.
    const std::string chord = midiFile(std::string{'\x00', '\xC0', '\x10',                             // organ
                                                   '\x00', '\x90', '\x3C', '\x64', '\x00', '\x40', '\x64', // on
                                                   '\x81', '\x40', '\x80', '\x3C', '\x00', '\x00', '\x40', '\x00'} +
                                       END);
    const std::uintmax_t start = disk->written();
    stream->play(synth, songOf(chord), MusicStream::ENDLESS);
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
