/*
 * Opens and closes sound libraries on a fake COM and DirectMusic, which records calls by name,
 * counts live objects and returns the results a test has queued. A refused call comes back from
 * failureOf as the text and source file of its check. The fake's state is shared by all tests, so
 * the fixture resets it before and after each one.
 */
#include "sound/audimp.h"
#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"
#include "tests/sound/soundfixture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;

class SoundBoot : public ::testing::Test
{
protected:
    void SetUp() override { fake::resetMusic(); }
    void TearDown() override { fake::resetMusic(); }
};

TEST_F(SoundBoot, OpensComAndDirectMusicAndClosesThemInOrder)
{
    AUDLibrary* library = openAUD(1);
    EXPECT_EQ(fake::music().comInitializations, 1);
    closeAUD(library);
    // The objects are released before CoUninitialize, because COM must still be running when they
    // go.
    EXPECT_THAT(fake::music().script.calls,
                ElementsAre("CoInitialize", "CoCreateInstance(Loader, 0x3)", "CoCreateInstance(Performance, 0x3)",
                            "InitAudio(1, 64, 0x3f)", "Stop(NULL)", "CloseDown", "Performance.Release(0)",
                            "Loader.Release(0)", "CoUninitialize"));
    EXPECT_EQ(fake::music().comInitializations, 0);
    EXPECT_EQ(fake::music().liveLoaders, 0);
    EXPECT_EQ(fake::music().livePerformances, 0);
}

TEST_F(SoundBoot, ComAlreadyStartedIsAccepted)
{
    // A second CoInitialize on a thread returns S_FALSE, which openAUD has to take as success.
    // Closing gives back only the library's own initialization, so the test's one remains to be
    // undone at the end.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    AUDLibrary* library = openAUD(1);
    closeAUD(library);
    EXPECT_EQ(fake::music().comInitializations, 1);
    CoUninitialize();
}

TEST_F(SoundBoot, ClosesOnlyTheLibrariesItOpened)
{
    AUDLibrary* first = openAUD(1);
    AUDLibrary* second = openAUD(1);
    closeAUD(first);
    // The library is already closed, so its pointer is no longer found among the open ones. The
    // other library stays open through both refusals and still closes normally.
    EXPECT_EQ(failureOf([&] { closeAUD(first); }).text, "\"Open AUD.\" && (fOpenAUDs.find(aud) != fOpenAUDs.end())");
    {
        AUDImp notOpened;
        const Failure failure = failureOf([&] { closeAUD(&notOpened); });
        EXPECT_EQ(failure.text, "\"Open AUD.\" && (fOpenAUDs.find(aud) != fOpenAUDs.end())");
        EXPECT_EQ(failure.fileName, "audboot.cpp");
    }
    closeAUD(second);
    EXPECT_EQ(fake::music().livePerformances, 0);
}

TEST_F(SoundBoot, ChecksItsArguments)
{
    const char* implementation = "\"Valid implementation.\" && (implementation == DIRECT_AUDIO_IMPLEMENTATION)";
    EXPECT_EQ(failureOf([] { openAUD(0); }).text, implementation);
    EXPECT_EQ(failureOf([] { openAUD(2); }).text, implementation);
    EXPECT_EQ(failureOf([] { closeAUD(nullptr); }).text, "\"Valid AUD.\" && aud");
    const Failure allocation = failureOf([] {
        // Made just before openAUD, so that the allocation that fails is the library object's.
        FailingNextAllocation failing;
        openAUD(1);
    });
    EXPECT_EQ(allocation.text, "\"AUDImp created successfully.\" && aUDImp");
    EXPECT_EQ(allocation.fileName, "audboot.cpp");
    // None of the refused calls may leave COM initialized.
    EXPECT_EQ(fake::music().comInitializations, 0);
}

TEST_F(SoundBoot, SetUpFailuresAreReported)
{
    const struct
    {
        const char* call;
        // Results are handed out in call order: {S_OK, E_OUTOFMEMORY} lets the loader be created
        // and fails the performance, the second CoCreateInstance. S_FALSE is a success code in
        // COM, yet here it counts as a failure.
        std::vector<HRESULT> results;
        const char* text;
    } cases[] = {
        {"CoInitialize", {E_FAIL}, "COM initialization failed."},
        {"CoCreateInstance", {REGDB_E_CLASSNOTREG}, "Could not open direct music loader."},
        {"CoCreateInstance", {S_FALSE}, "Could not open direct music loader."},
        {"CoCreateInstance", {S_OK, E_OUTOFMEMORY}, "Could not open direct music performance object."},
        {"InitAudio", {E_FAIL}, "fake error 0x80004005"},
        {"InitAudio", {S_FALSE}, "fake error 0x1"},
    };
    for (const auto& c : cases)
    {
        // The last round stopped partway through opening, so its counts and unused results must
        // not reach this one.
        fake::resetMusic();
        fake::music().script.results[c.call].assign(c.results.begin(), c.results.end());
        const Failure failure = failureOf([] { openAUD(1); });
        EXPECT_EQ(failure.text, c.text) << c.call;
        EXPECT_EQ(failure.fileName, "audimp.cpp");
    }
}

TEST_F(SoundBoot, ShutDownFailuresAreReported)
{
    const struct
    {
        const char* call;
        // The counter to raise when call is null; each case sets exactly one of the two.
        ULONG fake::Music::*leak;
        const char* text;
    } cases[] = {
        {"Stop", nullptr, "fake error 0x80004005"},
        {"CloseDown", nullptr, "fake error 0x80004005"},
        {nullptr, &fake::Music::leakedPerformanceReferences, "\"Performance object reference count 0.\" && (performanceReferenceCount == 0)"},
        {nullptr, &fake::Music::leakedLoaderReferences, "\"Loader object reference count 0.\" && (loaderReferenceCount == 0)"},
    };
    for (const auto& c : cases)
    {
        fake::resetMusic();
        AUDLibrary* library = openAUD(1);
        // Set only after openAUD has succeeded, so the fault shows up while closing. One leaked
        // reference keeps the final count from reaching the 0 that the check demands.
        if (c.call)
            fake::music().script.results[c.call] = {E_FAIL};
        else
            fake::music().*c.leak = 1;
        const Failure failure = failureOf([&] { closeAUD(library); });
        EXPECT_EQ(failure.text, c.text);
        EXPECT_EQ(failure.fileName, "audimp.cpp");
    }
}
} // namespace
