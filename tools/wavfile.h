#pragma once

#include "tools/fileio.h"

#include <cstdint>
#include <vector>

namespace tools
{
struct WavSound
{
    int format = 0; // 1: PCM
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// A canonical RIFF/WAVE file: one "fmt " chunk (16-bit mono PCM) and one "data" chunk.
Bytes encodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// Walks the chunks of a RIFF/WAVE file; throws std::runtime_error on a malformed one.
WavSound decodeWav(const Bytes& bytes);
} // namespace tools
