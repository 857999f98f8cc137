#pragma once

#include "platform/dmusic.h"

#include <gtest/gtest.h>

#include <string>

// The platform's DirectMusic opened as the game's sound library opens it, in the game's folder,
// on one of SDL's audio drivers that need no sound card.
class SoundStandIn : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Stops everything, closes down and releases, as the library does when it closes.
    void close();

    // The segment of a file, by the name the game opens it with; null when it does not load.
    IDirectMusicSegment8* load(const std::string& file);

    // SDL's audio driver, chosen before SetUp.
    const char* audioDriver = "dummy";
    IDirectMusicLoader8* loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;

private:
    std::string mFolder;
    bool mComStarted = false;
};
