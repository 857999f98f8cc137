// Made-up and damaged MIDI files through the load's check and, where it lets them pass, through the
// player, as the game plays its track: looped, with a sample every tenth of a second. No call may
// be held up. MURKWELL_FUZZ_FILES and MURKWELL_FUZZ_SECONDS (each file's play) make a longer run.

#include "platform/dmusic.h"
#include "platform/dxerr8.h"
#include "platform/sdl/midicheck.h"
#include "platform/shared/widetext.h"
#include "tests/platform/deadline.h"
#include "tests/platform/musicobjects.h"
#include "tests/platform/soundfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A variable that is unset or empty gives the default; atof reads text that is no number as 0.
double setting(const char* name, double otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : otherwise;
}

// A track of random events: short and zero delta times, running status, meta and sysex events.
std::string randomTrack(std::mt19937& random)
{
    // Gives 0 to below - 1, so below must be greater than zero.
    auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    std::string events;
    const int count = 1 + pick(40);
    bool channelBefore = false; // running status may follow
    for (int i = 0; i < count; ++i)
    {
        // A third of the events share the tick of the one before. A quarter of the others may wait
        // up to 19999 ticks, which needs delta times of two and three bytes; the rest stay under
        // 100 and fit in one.
        events += testsupport::midiQuantity(pick(3) == 0 ? 0 : static_cast<std::uint32_t>(pick(4) == 0 ? pick(20000) : pick(100)));
        switch (pick(8))
        {
        case 0: // meta: tempo, text or another type
            if (pick(2) == 0)
                events += std::string{'\xFF', '\x51', '\x03', static_cast<char>(pick(256)), static_cast<char>(pick(256)),
                                      static_cast<char>(pick(256))};
            else
            {
                // Types 0x01 to 0x20 leave out 0x2F, which would end the track before its last
                // event.
                events += std::string{'\xFF', static_cast<char>(1 + pick(0x20))}; // not the fixed-length ones
                const int length = pick(6);
                events += testsupport::midiQuantity(static_cast<std::uint32_t>(length));
                events += std::string(static_cast<std::size_t>(length), 'm');
            }
            // A meta or sysex event ends running status, and the check refuses a data byte that
            // follows one without a new status.
            channelBefore = false;
            break;
        case 1: // sysex
            // The length of 3 counts the closing F7.
            events += std::string{'\xF0', '\x03', '\x7E', '\x7F', '\xF7'};
            channelBefore = false;
            break;
        default:
        {
            // 0x8 to 0xE are the channel messages; 0xF is left to the meta and sysex cases above.
            // The data bytes below stay under 128, since a set top bit marks a status.
            const int kind = 8 + pick(7);
            const bool running = pick(3) == 0 && channelBefore;
            if (!running)
                events += static_cast<char>(kind << 4 | pick(16));
            events += static_cast<char>(pick(128));
            if (kind != 0xC && kind != 0xD)
                events += static_cast<char>(pick(128));
            channelBefore = true;
        }
        }
    }
    return events + std::string{'\x00', '\xFF', '\x2F', '\x00'};
}

std::string randomFile(std::mt19937& random)
{
    const int tracks = 1 + static_cast<int>(random() % 3);
    // Format 0 may hold one track and a division of zero is refused, so the header is valid before
    // any damage: the division runs from 1 to 960.
    std::string file = testsupport::midiHeader(tracks == 1 ? 0 : 1, tracks, 1 + static_cast<int>(random() % 960));
    for (int i = 0; i < tracks; ++i)
        file += testsupport::midiTrack(randomTrack(random));
    // Now and then a few bytes changed, cut or doubled.
    switch (random() % 4)
    {
    // Damage starts at byte 14, behind the file's header, so it lands in the track chunks, their
    // own headers included. At least one track is there, so the remainder's divisor is above zero.
    // Two of the four draws leave the file as built.
    case 0:
        for (int i = 0; i < 3; ++i)
            file[14 + random() % (file.size() - 14)] = static_cast<char>(random());
        break;
    case 1:
        // The new size is at most one less than the old, so this case does shorten the file.
        file.resize(14 + random() % (file.size() - 14));
        break;
    default:
        break;
    }
    return file;
}

TEST(MidiFuzz, FilesTheCheckPassesPlayWithoutHoldingUpTheGame)
{
    const int files = static_cast<int>(setting("MURKWELL_FUZZ_FILES", 60));
    const double seconds = setting("MURKWELL_FUZZ_SECONDS", 0.3);
    char pattern[] = "/tmp/murkwell-fuzz-XXXXXX";
    // mkdtemp writes the directory's name over the X's, so the pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Set before InitAudio, as the driver's settings count for the output opened next. The sound
    // itself is not looked at here, so it goes to /dev/null.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    IDirectMusicLoader8* loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;
    ASSERT_NO_FATAL_FAILURE(testsupport::createMusicObjects(loader, performance));
    ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, DMUS_AUDIOF_ALL,
                                     nullptr),
              S_OK);
    auto load = [&](const std::string& name, const std::string& bytes, IDirectMusicSegment8** segment) {
        const std::string path = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the loader opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        // The extra one takes in the terminating zero, so that the wide path ends with one too.
        auto wide = *widetext::fromUtf8(path.c_str(), path.size() + 1);
        void* object = nullptr;
        const HRESULT result =
            loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide.data(), &object);
        *segment = static_cast<IDirectMusicSegment8*>(object);
        return result;
    };
    IDirectMusicSegment8* sample = nullptr;
    ASSERT_EQ(load("sample.wav", testsupport::constantWave(1000, 441), &sample), S_OK);

    // The seed is fixed and the draws use plain remainders, so a run makes the same files again,
    // and a larger file count continues the same sequence. Adding or removing a draw in the
    // functions above changes the files that follow.
    std::mt19937 random(20270104);
    int accepted = 0;
    long lines = 0;
    for (int i = 0; i < files; ++i)
    {
        const std::string bytes = randomFile(random);
        if (!sdlmidi::readSong(bytes).fault.empty())
            continue;
        ++accepted;
        testing::internal::CaptureStderr();
        {
            // Covers loading, playing, stopping and releasing, up to the end of this block. The
            // play time is added to the 30 s so that a long MURKWELL_FUZZ_SECONDS does not use up
            // the allowance. Its message goes to the standard error the program started with, so
            // the capture does not swallow it.
            const testsupport::Deadline deadline(std::chrono::seconds(30 + static_cast<int>(seconds)),
                                                 "playing fuzzed file " + std::to_string(i));
            IDirectMusicSegment8* track = nullptr;
            const HRESULT loaded = load("track.mid", bytes, &track);
            ASSERT_EQ(loaded, S_OK) << "file " << i << ": " << DXGetErrorDescription8A(loaded);
            ASSERT_EQ(track->SetRepeats(DMUS_SEG_REPEAT_INFINITE), S_OK);
            ASSERT_EQ(performance->PlaySegmentEx(track, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), S_OK);
            // With the default 0.3 s the sample is started three times, at 0, 0.1 and 0.2.
            for (double played = 0; played < seconds; played += 0.1)
            {
                ASSERT_EQ(
                    performance->PlaySegmentEx(sample, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0, nullptr, nullptr, nullptr),
                    S_OK);
                std::this_thread::sleep_for(100ms);
            }
            // The track repeats without end, so without this it would still be playing when the
            // next file's turn comes.
            ASSERT_EQ(performance->Stop(track, nullptr, 0, 0), S_OK);
            track->Release();
        }
        // Each song's messages are told up to a few (what the stream's thread tells after the
        // stop counts with the next file's).
        const std::string told = testing::internal::GetCapturedStderr();
        const auto count = std::count(told.begin(), told.end(), '\n');
        EXPECT_LE(count, 24) << "file " << i << ":\n" << told.substr(0, 2000);
        lines += count;
    }
    std::printf("%d files made, %d passed the check and played %.1f s each; %ld lines on standard error\n", files,
                accepted, seconds, lines);
    // Without this the test would pass even if the check refused nearly all the files: of 60, at
    // least 7 must get through.
    EXPECT_GT(accepted, files / 10) << "the files are too damaged to reach the player";

    sample->Release();
    performance->CloseDown();
    performance->Release();
    loader->Release();
    CoUninitialize();
    fs::remove_all(dir);
}
} // namespace
