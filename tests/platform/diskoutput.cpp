/*
 * Points SDL's disk audio driver at a file through the environment, then measures and reads that
 * file as it grows to tell what was played.
 */
#include "tests/platform/diskoutput.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace testsupport
{
namespace fs = std::filesystem;

DiskOutput::DiskOutput(std::string path) : mPath(std::move(path))
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mPath.c_str(), 1);
}

std::uintmax_t DiskOutput::written() const
{
    std::error_code missing;
    const std::uintmax_t size = fs::file_size(mPath, missing);
    return missing ? 0 : size;
}

std::uintmax_t DiskOutput::waitFor(std::uintmax_t from, double seconds) const
{
    // A stereo frame is four bytes, so 0.5 s is 22050 frames or 88200 bytes. The cast comes before
    // the factor 4, so the goal lies whole frames past the starting size.
    const auto goal = from + static_cast<std::uintmax_t>(seconds * 44100) * 4;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (written() < goal && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return written();
}

std::vector<std::int16_t> DiskOutput::heard() const
{
    std::ifstream in(mPath, std::ios::binary);
    std::vector<std::int16_t> pcm(written() / 2);
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    return pcm;
}
} // namespace testsupport
