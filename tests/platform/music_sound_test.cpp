/*
 * Checks the music loader and performance by what can be heard and by the error texts they give.
 * Files are written to a temporary directory and loaded as segments through one fixture, which
 * releases them after the test. The sound tests play into a disk output, note byte positions in it
 * as they go, and examine the 16-bit samples between those positions after closing the
 * performance; a position is halved to become a sample index. The failure tests use SDL's dummy
 * driver and look up the text behind the returned HRESULT. The driver has to be chosen before
 * InitAudio, as SDL reads that choice when audio starts.
 */
#include "platform/dmusic.h"
#include "platform/dxerr8.h"
#include "platform/shared/widetext.h"
#include "tests/platform/deadline.h"
#include "tests/platform/diskoutput.h"
#include "tests/platform/musicobjects.h"
#include "tests/platform/notregularfiles.h"
#include "tests/platform/soundfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// One piano note held for a second, at 120 beats a minute.
std::string oneNoteMidi()
{
    // A delta time holds seven bits a byte, the high bit meaning that more follow: 0x81 0x40 is 1
    // * 128 + 64 = 192 ticks, two beats of 96.
    return testsupport::midiFile({'\x00', '\xC0', '\x00',              // piano
                                  '\x00', '\x90', '\x3C', '\x64',      // note on
                                  '\x81', '\x40', '\x80', '\x3C', '\x00', // 192 ticks later, off
                                  '\x00', '\xFF', '\x2F', '\x00'});
}

// A short note at once and the next six seconds later, at 120 beats a minute.
std::string lateSecondNoteMidi()
{
    // 0x88 0x50 is 8 * 128 + 80 = 1104 ticks, which after the first 48 makes 1152: twelve beats of
    // 96, or six seconds. The gap is silent, so sound in it can only come from a play that began
    // anew.
    return testsupport::midiFile({'\x00', '\xC0', '\x00',               // piano
                                  '\x00', '\x90', '\x3C', '\x64',       // note on
                                  '\x30', '\x80', '\x3C', '\x00',       // 48 ticks later, off
                                  '\x88', '\x50', '\x90', '\x3C', '\x64', // on again at tick 1152
                                  '\x30', '\x80', '\x3C', '\x00', '\x00', '\xFF', '\x2F', '\x00'});
}

// Counts both channels: 8192 stereo frames, about 0.19 s at 44100 Hz. Checks skip this much after
// a change, because output made before it may still be on its way to the file.
constexpr std::size_t MARGIN = 16384; // samples: output buffering of the disk driver

// The threshold lies above zero so that the faint remains of a dying note count as quiet. Tests
// that demand true silence compare with zero instead.
bool loud(std::int16_t v)
{
    return v > 300 || v < -300;
}

// How many samples from the index to the one before the end index fit the predicate.
template <class Predicate>
std::size_t countIf(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t to, Predicate predicate)
{
    std::size_t n = 0;
    // A range that runs past the recording is cut short without complaint. A count of zero
    // therefore shows silence only as far as the recording reaches, which is why the stop test
    // asserts its length first.
    for (std::size_t i = from; i < to && i < pcm.size(); ++i)
        n += predicate(pcm[i]) ? 1 : 0;
    return n;
}

// Gives each test its own directory, loader and performance. Audio is left closed, so that a test
// can choose the driver before it calls InitAudio.
class MusicSound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/murkwell-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        // A fatal failure inside a helper returns from the helper alone; the macro makes SetUp
        // return as well, and the test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(testsupport::createMusicObjects(loader, performance));
    }

    // Runs even when SetUp failed halfway, hence the null checks. Segments go first, then the
    // performance and the loader, and COM is shut down only when no object is left.
    void TearDown() override
    {
        for (IDirectMusicSegment8* s : segments)
            s->Release();
        if (performance)
        {
            // Tests that read a recording have closed the performance already, so this may be the
            // second call; its result is not checked.
            performance->CloseDown();
            // Release returns the count of references left, so anything but zero means that one
            // was kept somewhere.
            EXPECT_EQ(performance->Release(), 0u);
        }
        if (loader)
        {
            EXPECT_EQ(loader->Release(), 0u);
        }
        CoUninitialize();
        fs::remove_all(dir);
    }

    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir + "/" + name;
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The fixture keeps the segment's reference and releases it in TearDown; a test must not
    // release it too.
    HRESULT load(const std::string& path, IDirectMusicSegment8** segment)
    {
        // The extra byte takes the terminating null along, so that wide.data() is a terminated
        // string.
        auto wide = *widetext::fromUtf8(path.c_str(), path.size() + 1);
        // Starts as null so that a failed load which writes nothing still hands the caller a null
        // segment, overwriting what an earlier load left there.
        void* object = nullptr;
        const HRESULT result = loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide.data(), &object);
        *segment = static_cast<IDirectMusicSegment8*>(object);
        if (*segment)
            segments.push_back(*segment);
        return result;
    }

    // A load that could wait for ever: past 10 s the test program ends, naming what it loaded.
    HRESULT loadInTime(const std::string& path, IDirectMusicSegment8** segment, const std::string& what)
    {
        // Lives until the function returns, and so spans the whole load.
        const testsupport::Deadline deadline(std::chrono::seconds(10), "loading " + what);
        return load(path, segment);
    }

    // Holds assertions, so callers wrap it in ASSERT_NO_FATAL_FAILURE. The disk output is made
    // before InitAudio opens the device.
    void openDiskOutput()
    {
        disk = std::make_unique<testsupport::DiskOutput>(dir + "/out.raw");
        ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, DMUS_AUDIOF_ALL, nullptr),
                  S_OK);
    }

    std::string dir;
    // Stays null in the tests that run without the disk output.
    std::unique_ptr<testsupport::DiskOutput> disk;
    IDirectMusicLoader8* loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;
    // One reference for each successful load, never null.
    std::vector<IDirectMusicSegment8*> segments;
};

// Runs one timeline and judges it afterwards: two samples for 0.8 s, the looping track for 2.5 s,
// then 0.6 s after the stop. The position noted at each step separates the stretches in the
// recording.
TEST_F(MusicSound, SamplesOverlapTheTrackLoopsAndStoppingSilencesIt)
{
    ASSERT_NO_FATAL_FAILURE(openDiskOutput());

    IDirectMusicSegment8* sample = nullptr;
    IDirectMusicSegment8* track = nullptr;
    // Half a second of the constant 6000 gives 44100 stereo samples. More than 30000 must read
    // 12000, which leaves room for the second play to start a little after the first.
    HRESULT loaded = load(write("bounce.wav", testsupport::constantWave(6000, 22050)), &sample);
    ASSERT_EQ(loaded, S_OK) << DXGetErrorDescription8A(loaded);
    loaded = load(write("track.mid", oneNoteMidi()), &track);
    ASSERT_EQ(loaded, S_OK) << DXGetErrorDescription8A(loaded);
    ASSERT_EQ(sample->SetRepeats(0), S_OK);
    ASSERT_EQ(track->SetRepeats(DMUS_SEG_REPEAT_INFINITE), S_OK);
    ASSERT_EQ(sample->Download(performance), S_OK);

    const std::uintmax_t played = disk->written();
    // Secondary segments sound beside what is playing, whereas a new primary segment takes the
    // place of the old one. The track below is played with no flags, as the primary.
    ASSERT_EQ(performance->PlaySegmentEx(sample, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(performance->PlaySegmentEx(sample, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0, nullptr, nullptr, nullptr), S_OK);
    // 0.8 s is 70560 samples. The sample's 44100 and the margin of 16384 fit into that, so the
    // music is measured after the sample has ended.
    const std::uintmax_t samplesEnd = disk->waitFor(played, 0.8);
    ASSERT_EQ(track->Download(performance), S_OK);
    ASSERT_EQ(performance->PlaySegmentEx(track, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), S_OK);
    const std::uintmax_t stopAt = disk->waitFor(samplesEnd, 2.5); // longer than the track: it loops
    ASSERT_EQ(performance->Stop(track, nullptr, 0, 0), S_OK);
    disk->waitFor(stopAt, 0.6);
    // Ends the output before the recording is read.
    ASSERT_EQ(performance->CloseDown(), S_OK);

    const std::vector<std::int16_t> pcm = disk->heard();
    auto count = [&pcm](std::size_t from, std::size_t to, auto predicate) { return countIf(pcm, from, to, predicate); };
    // Both plays at once: 2 x 6000 for most of the half second.
    EXPECT_GT(count(0, samplesEnd / 2, [](std::int16_t v) { return v == 12000; }), 30000u);
    // The music sounds, also after the first second of the track (the loop).
    const std::size_t musicStart = samplesEnd / 2 + MARGIN;
    // One second of both channels, the length of the track. What sounds later than this belongs to
    // a repeat.
    const std::size_t second = musicStart + 44100 * 2;
    EXPECT_GT(count(musicStart, second, loud), 2000u);
    // Of the 2.5 s, or 220500 samples, about 99500 remain here after the two margins and the first
    // second.
    EXPECT_GT(count(second + MARGIN, stopAt / 2, loud), 2000u);
    // After the stop: silence.
    ASSERT_GT(pcm.size(), stopAt / 2 + 2 * MARGIN);
    // Compares with zero, not with the loudness threshold: a note left to fade after the stop
    // would fail too.
    EXPECT_EQ(count(stopAt / 2 + MARGIN, pcm.size(), [](std::int16_t v) { return v != 0; }), 0u);
}

TEST_F(MusicSound, UnreadableFilesFailWithTheirNameAndReason)
{
    // SDL reads the variable when audio starts, so it is set before InitAudio. The dummy driver
    // needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, 1, 64, 0x3F, nullptr), S_OK);
    IDirectMusicSegment8* segment = nullptr;
    const HRESULT missing = load(dir + "/missing.wav", &segment);
    EXPECT_TRUE(FAILED(missing));
    EXPECT_EQ(segment, nullptr);
    // The lookup receives nothing but the HRESULT, so the code itself has to lead to the path and
    // the reason of this one load.
    EXPECT_EQ(std::string(DXGetErrorDescription8A(missing)), "Could not load \"" + dir + "/missing.wav\": No such file or directory");
    const HRESULT text = load(write("notes.txt", "hello, world"), &segment);
    EXPECT_EQ(std::string(DXGetErrorDescription8A(text)), "Could not load \"" + dir + "/notes.txt\": not a WAV or MIDI file");
    const HRESULT broken = load(write("broken.wav", "RIFF\x10\0\0\0WAVEjunk"), &segment);
    EXPECT_TRUE(FAILED(broken));
    EXPECT_NE(std::string(DXGetErrorDescription8A(broken)).find("broken.wav"), std::string::npos);
    EXPECT_NE(missing, text); // each failure keeps its own text
}

TEST_F(MusicSound, WhatIsNoRegularFileFailsAsAMissingFileDoes)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, 1, 64, 0x3F, nullptr), S_OK);
    for (const char* name : {"firegun.wav", "gametrack.mid"})
        for (const testsupport::NotRegularFile& standIn : testsupport::notRegularFiles())
        {
            SCOPED_TRACE(std::string(name) + " as a " + standIn.what);
            const std::string path = dir + "/" + name;
            // The path is used again for the next kind, and what stands there may be a directory,
            // which a plain remove would refuse unless it is empty.
            fs::remove_all(path);
            ASSERT_NO_FATAL_FAILURE(standIn.placeAt(path));
            IDirectMusicSegment8* segment = nullptr;
            // Opening or reading something other than a regular file can block, so the load runs
            // against the deadline.
            const HRESULT loaded = loadInTime(path, &segment, std::string("a ") + standIn.what);
            EXPECT_TRUE(FAILED(loaded));
            EXPECT_EQ(segment, nullptr);
            EXPECT_EQ(std::string(DXGetErrorDescription8A(loaded)),
                      "Could not load \"" + path + "\": " + standIn.reason);
        }
}

// MIDI chunk lengths are stored with the highest byte first; each cast keeps the low eight bits.
// 4194282 is 0x3FFFEA and gives 00 3F FF EA.
std::string bigEndian32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A file of the size whose bytes are the head, zeros and the tail; the zeros are a hole, not written.
void writeSparse(const std::string& path, const std::string& head, std::uint64_t size, const std::string& tail = "")
{
    // The size must be at least that of head and tail together, or the tail would overwrite the
    // head.
    std::ofstream(path, std::ios::binary) << head;
    fs::resize_file(path, size);
    // Opened for reading as well as writing, because opening for output alone would empty the file
    // again.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // The tail ends exactly at the size: 9 bytes in a file of 4194304 start at 4194295. An empty
    // tail changes nothing.
    file.seekp(static_cast<std::streamoff>(size - tail.size()));
    file << tail;
}

// The size is taken before the file is read: one byte past its kind's limit, nothing is read.
TEST_F(MusicSound, AFileLargerThanItsKindMayBeIsRefused)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, 1, 64, 0x3F, nullptr), S_OK);
    // A song as long as the limit: a text event of zeros (its length takes four bytes) between a
    // note on and its note off.
    const std::uint32_t songTrack = static_cast<std::uint32_t>(MAX_MIDI_FILE_BYTES) - 22;
    // The length is given because the bytes contain nulls, at which a plain literal would end.
    const std::string songTail("\x81\x40\x80\x3C\x00\x00\xFF\x2F\x00", 9);
    // The track is the limit less 22 bytes, 14 for the file header and 8 for the chunk's. Taken
    // off here are 7 for the program change and note on, 3 for the start of the text event, 4 for
    // its length and 9 for the tail: 4194282 - 23 = 4194259.
    const std::uint32_t text = songTrack - 7 - 3 - 4 - static_cast<std::uint32_t>(songTail.size());
    const std::string songHead = testsupport::midiHeader(0, 1, 96) + "MTrk" + bigEndian32(songTrack) +
                                 std::string("\x00\xC0\x00\x00\x90\x3C\x64\x00\xFF\x01", 10) +
                                 testsupport::midiQuantity(text);
    // The sum above counts on a length of four bytes. Three bytes reach only 2097151, so 4194259
    // needs the fourth; a much smaller limit would fail here instead of producing a malformed
    // song.
    ASSERT_EQ(testsupport::midiQuantity(text).size(), 4u);
    const std::string wave = testsupport::constantWave(100, 441);
    const std::string tooLargeWave = "larger than 32 MiB, the most a WAV file may be";
    const std::string tooLargeMidi = "larger than 4 MiB, the most a MIDI file may be";
    const struct
    {
        const char* what;
        std::string head;
        std::string tail;
        // Sixty-four bits, as the terabyte case does not fit in thirty-two.
        std::uint64_t size;
        std::string reason; // empty: it loads
    } cases[] = {
        {"a WAV file of the most", wave, "", MAX_WAVE_FILE_BYTES, ""},
        {"a WAV file a byte larger", wave, "", MAX_WAVE_FILE_BYTES + 1, tooLargeWave},
        {"a MIDI file of the most", songHead, songTail, MAX_MIDI_FILE_BYTES, ""},
        {"a MIDI file a byte larger", oneNoteMidi(), "", MAX_MIDI_FILE_BYTES + 1, tooLargeMidi},
        {"a MIDI file as large as a WAV file may be", oneNoteMidi(), "", MAX_WAVE_FILE_BYTES, tooLargeMidi},
        {"a WAV file of a terabyte", wave, "", std::uint64_t{1} << 40, tooLargeWave},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The name has no extension, so the kind, and with it the limit, must come from the
        // content. A MIDI file of 32 MiB is thus refused although a WAV file of that size loads.
        const std::string path = dir + "/sound";
        writeSparse(path, c.head, c.size, c.tail);
        IDirectMusicSegment8* segment = nullptr;
        const HRESULT loaded = load(path, &segment);
        if (c.reason.empty())
        {
            EXPECT_EQ(loaded, S_OK) << DXGetErrorDescription8A(loaded);
            EXPECT_NE(segment, nullptr);
        }
        else
        {
            EXPECT_TRUE(FAILED(loaded));
            EXPECT_EQ(segment, nullptr);
            EXPECT_EQ(std::string(DXGetErrorDescription8A(loaded)), "Could not load \"" + path + "\": " + c.reason);
        }
        fs::remove(path);
    }
}

TEST_F(MusicSound, ACutMidiFileFailsTheLoadWithItsName)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, 1, 64, 0x3F, nullptr), S_OK);
    const std::string whole = oneNoteMidi();
    // The track chunk still declares its full length, but one byte less follows it.
    const std::string path = write("gametrack.mid", whole.substr(0, whole.size() - 1));
    IDirectMusicSegment8* segment = nullptr;
    const HRESULT cut = load(path, &segment);
    EXPECT_TRUE(FAILED(cut));
    EXPECT_EQ(segment, nullptr);
    EXPECT_EQ(std::string(DXGetErrorDescription8A(cut)),
              "Could not load \"" + path +
                  "\": not a MIDI file the player can read: chunk 1 after the header: longer than the rest of the file");
}

TEST_F(MusicSound, ASoundFontThatDoesNotLoadFailsTheLoadWithItsName)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, 1, 64, 0x3F, nullptr), S_OK);
    const std::string font = dir + "/none.sf2";
    // Set after InitAudio and before the load: the soundfont is looked for when a MIDI file is
    // loaded. The song itself is sound, so only the font can be the reason.
    setenv("SDL_SOUNDFONTS", font.c_str(), 1);
    const std::string path = write("gametrack.mid", oneNoteMidi());
    IDirectMusicSegment8* segment = nullptr;
    // Keeps whatever is printed about the missing font out of the test's output; the text is
    // dropped.
    testing::internal::CaptureStderr();
    const HRESULT loaded = load(path, &segment);
    testing::internal::GetCapturedStderr();
    // The environment belongs to the whole process, and a later test that loads a MIDI file would
    // fail over this font.
    unsetenv("SDL_SOUNDFONTS");
    EXPECT_TRUE(FAILED(loaded));
    EXPECT_EQ(segment, nullptr);
    EXPECT_EQ(std::string(DXGetErrorDescription8A(loaded)),
              "Could not load \"" + path + "\": the soundfont \"" + font + "\" could not be loaded");
}

TEST_F(MusicSound, ASoundFontThatIsNoRegularFileFailsTheLoadWithItsName)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, 1, 64, 0x3F, nullptr), S_OK);
    const std::string path = write("gametrack.mid", oneNoteMidi());
    const std::string font = dir + "/font.sf2";
    setenv("SDL_SOUNDFONTS", font.c_str(), 1);
    // The song stays the same throughout; only what stands at the font's path changes.
    for (const testsupport::NotRegularFile& standIn : testsupport::notRegularFiles())
    {
        SCOPED_TRACE(std::string("the soundfont as a ") + standIn.what);
        fs::remove_all(font);
        ASSERT_NO_FATAL_FAILURE(standIn.placeAt(font));
        IDirectMusicSegment8* segment = nullptr;
        const HRESULT loaded = loadInTime(path, &segment, std::string("a soundfont ") + standIn.what);
        EXPECT_EQ(segment, nullptr);
        EXPECT_EQ(std::string(DXGetErrorDescription8A(loaded)),
                  "Could not load \"" + path + "\": the soundfont \"" + font + "\" is not a regular file");
    }
    unsetenv("SDL_SOUNDFONTS");
}

// The song is silent from its first quarter second to its sixth second. Stopped after 1.5 s and
// merely resumed, it would stay silent for 4.5 s more, so sound within the next second shows a new
// start.
TEST_F(MusicSound, ATrackPlayedAgainStartsFromItsBeginning)
{
    ASSERT_NO_FATAL_FAILURE(openDiskOutput());
    IDirectMusicSegment8* track = nullptr;
    const HRESULT loaded = load(write("track.mid", lateSecondNoteMidi()), &track);
    ASSERT_EQ(loaded, S_OK) << DXGetErrorDescription8A(loaded);
    ASSERT_EQ(track->SetRepeats(DMUS_SEG_REPEAT_INFINITE), S_OK);

    // Positions are taken once a play has started: making the music may take a while.
    ASSERT_EQ(track->Download(performance), S_OK);
    ASSERT_EQ(performance->PlaySegmentEx(track, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), S_OK);
    const std::uintmax_t firstPlay = disk->written();
    const std::uintmax_t stopAt = disk->waitFor(firstPlay, 1.5);
    ASSERT_EQ(performance->Stop(track, nullptr, 0, 0), S_OK);
    ASSERT_EQ(track->Unload(performance), S_OK);
    const std::uintmax_t stopped = disk->waitFor(stopAt, 0.3);
    ASSERT_EQ(track->Download(performance), S_OK);
    ASSERT_EQ(performance->PlaySegmentEx(track, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), S_OK);
    const std::uintmax_t secondPlay = disk->written();
    disk->waitFor(secondPlay, 1.0);
    ASSERT_EQ(performance->CloseDown(), S_OK);

    const std::vector<std::int16_t> pcm = disk->heard();
    // 22050 frames of two channels.
    const std::size_t halfSecond = 44100; // samples of both channels
    // The first note sounds at once, and has died away a second later.
    EXPECT_GT(countIf(pcm, firstPlay / 2, firstPlay / 2 + halfSecond + MARGIN, loud), 2000u);
    // From one second after the start to the stop at 1.5 s, about 44100 samples.
    EXPECT_EQ(countIf(pcm, firstPlay / 2 + 2 * halfSecond, stopAt / 2, loud), 0u);
    // The wait of 0.3 s is 26460 samples, so about 10000 are examined after the margin.
    EXPECT_EQ(countIf(pcm, stopAt / 2 + MARGIN, stopped / 2, loud), 0u);
    // Played again, it is heard again at once.
    ASSERT_GT(pcm.size(), secondPlay / 2 + halfSecond + MARGIN);
    // The window is 44100 + 16384 = 60484 samples, within the 88200 of the second waited for.
    EXPECT_GT(countIf(pcm, secondPlay / 2, secondPlay / 2 + halfSecond + MARGIN, loud), 2000u);
}

// Twenty program changes of the drum channel to a kit the soundfont has not: the synthesizer warns
// at each.
std::string missingDrumKits()
{
    std::string events;
    // Programs 100 to 119 stay below 128, the limit of a MIDI data byte. 0xC9 is a program change
    // on the tenth channel, the drums.
    for (int i = 0; i < 20; ++i)
        events += std::string{'\x00', '\xC9', static_cast<char>(100 + i)};
    return testsupport::midiFile(events + std::string{'\x00', '\x99', '\x24', '\x64', '\x60', '\xFF', '\x2F', '\x00'});
}

// The two songs give cause for 40 warnings, yet 20 are to be printed, with two notices that the
// rest is left out. Were the count carried over from the first song, the second would have nothing
// told.
TEST_F(MusicSound, EachSongLoadedHasItsFirstMessagesTold)
{
    ASSERT_NO_FATAL_FAILURE(openDiskOutput());
    const std::string path = write("track.mid", missingDrumKits());
    testing::internal::CaptureStderr();
    for (int song = 0; song < 2; ++song)
    {
        IDirectMusicSegment8* track = nullptr;
        const HRESULT loaded = load(path, &track);
        ASSERT_EQ(loaded, S_OK) << DXGetErrorDescription8A(loaded);
        ASSERT_EQ(performance->PlaySegmentEx(track, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), S_OK);
        disk->waitFor(disk->written(), 0.3);
        ASSERT_EQ(performance->Stop(track, nullptr, 0, 0), S_OK);
    }
    // Closed before the capture ends, so that what the playing songs print is caught.
    ASSERT_EQ(performance->CloseDown(), S_OK);
    const std::string told = testing::internal::GetCapturedStderr();
    std::size_t warnings = 0, leftOut = 0;
    // The search goes on one character past the last hit, or it would find the same one for ever.
    for (std::size_t at = told.find("fluidsynth: warning"); at != std::string::npos; at = told.find("fluidsynth: warning", at + 1))
        ++warnings;
    for (std::size_t at = told.find("further messages are left out"); at != std::string::npos;
         at = told.find("further messages are left out", at + 1))
        ++leftOut;
    EXPECT_EQ(warnings, 20u) << told;
    EXPECT_EQ(leftOut, 2u) << told;
}

TEST_F(MusicSound, WithoutASoundDeviceItPlaysSilently)
{
    // SDL knows no driver of this name, so audio cannot be opened. InitAudio must still succeed,
    // with a notice on standard error, and loading, playing and stopping must work as usual.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, 1, 64, 0x3F, nullptr), S_OK);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sound and music are silent"), std::string::npos);
    IDirectMusicSegment8* sample = nullptr;
    ASSERT_EQ(load(write("s.wav", testsupport::constantWave(100, 441)), &sample), S_OK);
    EXPECT_EQ(performance->PlaySegmentEx(sample, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0, nullptr, nullptr, nullptr), S_OK);
    // In DirectMusic a null segment stands for all that are playing.
    EXPECT_EQ(performance->Stop(nullptr, nullptr, 0, 0), S_OK);
}
} // namespace
