#pragma once

#include "tools/fileio.h"
#include "tools/synth.h"

#include <vector>

namespace tools
{
struct SoundAsset
{
    int id;
    const char* file;
    Signal (*synthesise)();
    double peakDb; // the sample's level: the game has no volume control
};

// The thirteen samples in identifier order.
const std::vector<SoundAsset>& sampleTable();

// The finished WAV file of a sample.
Bytes sampleFile(const SoundAsset& sound);
} // namespace tools
