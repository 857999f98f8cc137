#pragma once

// A sound library on the scripted COM and DirectMusic.

#include "platform/fake/fakekernel.h"
#include "platform/fake/fakemusic.h"
#include "sound/audboot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SoundFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::resetMusic();
        fake::resetKernel();
        library = openAUD(DIRECT_AUDIO_IMPLEMENTATION);
        fake::music().script.calls.clear();
    }

    void TearDown() override
    {
        closeLibrary();
        fake::resetMusic();
        fake::resetKernel();
    }

    // Frees what a failed call left open, as the library does not, and closes the library.
    void closeLibrary()
    {
        if (!library)
            return;
        for (AUDSample* sample : library->samples())
            delete sample;
        for (AUDTrack* track : library->tracks())
            delete track;
        closeAUD(library);
        library = nullptr;
    }

    static void script(const std::string& call, HRESULT result) { fake::music().script.results[call].push_back(result); }
    static const std::vector<std::string>& calls() { return fake::music().script.calls; }
    static void forget() { fake::music().script.calls.clear(); }

    AUDLibrary* library = nullptr;
};
