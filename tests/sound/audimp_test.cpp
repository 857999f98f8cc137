/*
 * Checks samples and tracks of an open sound library by the DirectMusic calls they cause and by
 * the text of the checks that refuse misuse. Samples are downloaded once, on opening, and may
 * overlap; tracks are downloaded for each play and unloaded on each stop, one at a time. The
 * fixture opens a library with an empty call list, and forget() empties it again so that the next
 * expectation sees only later calls.
 */
#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"
#include "tests/sound/soundfixture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;

using Samples = SoundFixture;
using Tracks = SoundFixture;
using Loading = SoundFixture;

// Playing twice without a stop between must give two plays and no new download. The sample is
// unloaded only when it is closed, before its segment is released.
TEST_F(Samples, OpenLoadsAndDownloadsAndEveryPlayOverlaps)
{
    AUDSample* sample = library->openSample("bounce.wav");
    EXPECT_THAT(calls(), ElementsAre("LoadObjectFromFile(bounce.wav)", "SetRepeats(bounce.wav, 0)", "Download(bounce.wav)"));
    EXPECT_THAT(library->samples(), ElementsAre(sample));
    forget();
    library->playSample(sample);
    library->playSample(sample);
    EXPECT_THAT(calls(), ElementsAre("PlaySegmentEx(bounce.wav, 0x80)", "PlaySegmentEx(bounce.wav, 0x80)"));
    forget();
    library->closeSample(sample);
    EXPECT_THAT(calls(), ElementsAre("Unload(bounce.wav)", "Segment(bounce.wav).Release(0)"));
    EXPECT_TRUE(library->samples().empty());
}

TEST_F(Samples, OnlyOpenSamplesOfThisLibraryArePlayedOrClosed)
{
    // A second library on the same fake: its sample is valid and open, but not in this library's
    // list.
    AUDLibrary* other = openAUD(DIRECT_AUDIO_IMPLEMENTATION);
    AUDSample* foreign = other->openSample("other.wav");
    AUDSample* closed = library->openSample("closed.wav");
    library->closeSample(closed);
    forget();
    struct Case
    {
        Failure failure;
        const char* text;
    } cases[] = {
        {failureOf([&] { library->playSample(closed); }), "\"Open sample.\" && isOpen(sample)"},
        {failureOf([&] { library->playSample(foreign); }), "\"Open sample.\" && isOpen(sample)"},
        {failureOf([&] { library->closeSample(foreign); }), "\"Open sample.\" && isOpen(sample)"},
        {failureOf([&] { library->playSample(nullptr); }), "\"Valid sample.\" && sample"},
        {failureOf([&] { library->closeSample(nullptr); }), "\"Valid sample.\" && sample"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.failure.text, c.text);
        EXPECT_EQ(c.failure.fileName, "audimp.cpp");
    }
    // Each refusal must come before DirectMusic is reached, so nothing was recorded.
    EXPECT_TRUE(calls().empty());
    // The fixture closes only its own library, so the test closes this one, sample first.
    other->closeSample(foreign);
    closeAUD(other);
}

TEST_F(Tracks, EveryPlayDownloadsAndEveryStopUnloads)
{
    AUDTrack* track = library->openTrack("gametrack.mid");
    // The repeat count is the largest 32-bit unsigned value, where a sample gets 0. There is no
    // Download yet, unlike for a sample.
    EXPECT_THAT(calls(), ElementsAre("LoadObjectFromFile(gametrack.mid)", "SetRepeats(gametrack.mid, 4294967295)"));
    EXPECT_THAT(library->tracks(), ElementsAre(track));
    // The second round shows that stopping leaves the track open and ready to be played again.
    for (int round = 0; round < 2; ++round)
    {
        forget();
        library->playTrack(track);
        library->stopTrack(track);
        EXPECT_THAT(calls(), ElementsAre("Download(gametrack.mid)", "PlaySegmentEx(gametrack.mid, 0x0)",
                                         "Stop(gametrack.mid)", "Unload(gametrack.mid)"));
    }
    forget();
    library->closeTrack(track);
    EXPECT_THAT(calls(), ElementsAre("Segment(gametrack.mid).Release(0)"));
    EXPECT_TRUE(library->tracks().empty());
}

TEST_F(Tracks, OneTrackPlaysAtATime)
{
    AUDTrack* first = library->openTrack("first.mid");
    AUDTrack* second = library->openTrack("second.mid");
    library->playTrack(first);
    forget();
    const char* noTrack = "\"No track is playing.\" && (mPlayingTrack == 0)";
    // Even the track that is already playing may not be started again.
    EXPECT_EQ(failureOf([&] { library->playTrack(first); }).text, noTrack);
    EXPECT_EQ(failureOf([&] { library->playTrack(second); }).text, noTrack);
    EXPECT_EQ(failureOf([&] { library->stopTrack(second); }).text, "\"Track is playing.\" && (track == mPlayingTrack)");
    EXPECT_EQ(failureOf([&] { library->closeTrack(first); }).text, "\"Track is not playing.\" && (track != mPlayingTrack)");
    EXPECT_TRUE(calls().empty());
    // The refusals changed nothing: the first track is still the playing one, and stopping it
    // frees the place for the second.
    library->stopTrack(first);
    library->playTrack(second);
    library->stopTrack(second);
    library->closeTrack(first);
    library->closeTrack(second);
    EXPECT_TRUE(library->tracks().empty());
}

TEST_F(Tracks, OnlyOpenTracksOfThisLibraryArePlayedStoppedOrClosed)
{
    AUDLibrary* other = openAUD(DIRECT_AUDIO_IMPLEMENTATION);
    AUDTrack* foreign = other->openTrack("other.mid");
    struct Case
    {
        Failure failure;
        const char* text;
    } cases[] = {
        {failureOf([&] { library->playTrack(foreign); }), "\"Open track.\" && isOpen(track)"},
        {failureOf([&] { library->stopTrack(foreign); }), "\"Open track.\" && isOpen(track)"},
        // Deleting another library's track would free it twice.
        {failureOf([&] { library->closeTrack(foreign); }), "\"Open track.\" && isOpen(track)"},
        {failureOf([&] { library->playTrack(nullptr); }), "\"Valid track.\" && track"},
        {failureOf([&] { library->stopTrack(nullptr); }), "\"Valid track.\" && track"},
        {failureOf([&] { library->closeTrack(nullptr); }), "\"Valid track.\" && track"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.failure.text, c.text);
    // The refused close must leave the track in its owner's list, where it can still be closed.
    EXPECT_THAT(other->tracks(), ElementsAre(foreign));
    other->closeTrack(foreign);
    closeAUD(other);
}

// Runs the same life of a sample and a track for each case, with one call scripted to fail. The
// first call of that name takes the result: Download fails in openSample, PlaySegmentEx in
// playSample, and Stop and Unload in stopTrack.
TEST_F(Loading, ResultsOtherThanSuccessAreReportedWithTheirDescription)
{
    const struct
    {
        const char* call;
        HRESULT result;
        const char* text;
    } cases[] = {
        {"LoadObjectFromFile", DMUS_E_LOADER_FAILEDOPEN, "fake error 0x88781204"},
        {"SetRepeats", E_FAIL, "fake error 0x80004005"},
        {"Download", E_OUTOFMEMORY, "fake error 0x8007000e"},
        {"PlaySegmentEx", E_FAIL, "fake error 0x80004005"},
        {"PlaySegmentEx", S_FALSE, "fake error 0x1"},
        {"Stop", E_FAIL, "fake error 0x80004005"},
        {"Unload", E_FAIL, "fake error 0x80004005"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        script(c.call, c.result);
        const Failure failure = failureOf([&] {
            AUDSample* sample = library->openSample("bounce.wav");
            library->playSample(sample);
            AUDTrack* track = library->openTrack("gametrack.mid");
            library->playTrack(track);
            library->stopTrack(track);
            library->closeTrack(track);
            library->closeSample(sample);
        });
        EXPECT_EQ(failure.text, c.text);
        EXPECT_EQ(failure.fileName, "audimp.cpp");
        // The failure left a sample or track open, so the old library is cleaned up before the
        // fake is reset and a new one opened. TearDown closes the library of the last round.
        closeLibrary();
        fake::resetMusic();
        library = openAUD(DIRECT_AUDIO_IMPLEMENTATION);
    }
}

TEST_F(Loading, APartialLoadIsAccepted)
{
    // Also a success code other than S_OK, but unlike S_FALSE from PlaySegmentEx it must not be
    // reported.
    script("LoadObjectFromFile", DMUS_S_PARTIALLOAD);
    AUDSample* sample = library->openSample("bounce.wav");
    library->closeSample(sample);
}

TEST_F(Loading, MissingFilesAndUnconvertibleNamesFail)
{
    fake::music().missingFiles = {"missing.wav"};
    EXPECT_EQ(failureOf([&] { library->openSample("missing.wav"); }).text, "fake error 0x88781204");
    EXPECT_EQ(failureOf([&] { library->openTrack("missing.wav"); }).text, "fake error 0x88781204");
    // A failed open must not leave an entry in either list.
    EXPECT_TRUE(library->samples().empty());
    EXPECT_TRUE(library->tracks().empty());
    // Stays set for the rest of the test; TearDown resets it with the kernel.
    fake::kernel().conversionFails = true;
    const Failure failure = failureOf([&] { library->openTrack("gametrack.mid"); });
    EXPECT_EQ(failure.text, "Could not convert filname to unicode.");
    EXPECT_EQ(failure.fileName, "audimp.cpp");
}

TEST_F(Loading, NamesAreReadAsUtf8)
{
    // C3 A4 is one character in UTF-8; read byte by byte it would become two, and the recorded
    // name would differ.
    AUDSample* sample = library->openSample("b\xC3\xA4r.wav");
    EXPECT_EQ(calls().front(), "LoadObjectFromFile(b\xC3\xA4r.wav)");
    library->closeSample(sample);
}

TEST_F(Loading, FailedAllocationsAreReportedByName)
{
    Failure failure = failureOf([&] {
        // Made right before the call, so that the allocation that fails is the library's own.
        FailingNextAllocation failing;
        library->openSample("bounce.wav");
    });
    EXPECT_EQ(failure.text, "\"Sample implementation created successfully.\" && sampleImp");
    failure = failureOf([&] {
        FailingNextAllocation failing;
        library->openTrack("gametrack.mid");
    });
    EXPECT_EQ(failure.text, "\"Track implementation created successfully.\" && trackImp");
}
} // namespace
