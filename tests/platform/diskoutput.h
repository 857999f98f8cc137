#pragma once

// The file SDL's disk audio driver writes the mixer's 16-bit stereo output at 44.1 kHz into.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport
{
class DiskOutput
{
public:
    // Names the file to the driver (SDL_AUDIODRIVER, SDL_DISKAUDIOFILE) for the output opened next.
    explicit DiskOutput(std::string path);

    std::uintmax_t written() const; // bytes
    // Waits until the seconds of sound past the size are written (the sound is counted, not the time:
    // on a loaded machine the driver's thread runs behind the clock), at most 30 s; the size then.
    std::uintmax_t waitFor(std::uintmax_t from, double seconds) const;
    // Both channels' samples, interleaved.
    std::vector<std::int16_t> heard() const;

private:
    std::string mPath;
};
} // namespace testsupport
