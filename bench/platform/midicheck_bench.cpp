// What the load's check of a MIDI file costs at the largest size the loader takes: the timing of
// every event and the most of them within a moment, for a song of one track and of sixteen.

#include "platform/dmusic.h"
#include "platform/sdl/midicheck.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace
{
void bigEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Notes a tick apart in running status, spread over the tracks, filling the largest MIDI file.
std::string largestSong(int tracks)
{
    const std::size_t trackBytes = (MAX_MIDI_FILE_BYTES - 14) / static_cast<std::size_t>(tracks) - 8;
    std::string song = "MThd";
    bigEndian(song, 6, 4);
    bigEndian(song, 1, 2);
    bigEndian(song, static_cast<std::uint32_t>(tracks), 2);
    bigEndian(song, 960, 2);
    for (int t = 0; t < tracks; ++t)
    {
        std::string events = {'\x00', static_cast<char>(0x90 | t), '\x3C', '\x64'};
        while (events.size() + 3 + 4 <= trackBytes)
            events += std::string{'\x01', static_cast<char>(0x30 + events.size() % 40), static_cast<char>(events.size() % 2 * 100)};
        events += std::string{'\x00', '\xFF', '\x2F', '\x00'};
        song += "MTrk";
        bigEndian(song, static_cast<std::uint32_t>(events.size()), 4);
        song += events;
    }
    return song;
}

void checkTheLargestSong(benchmark::State& state)
{
    const std::string song = largestSong(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        const sdlmidi::SongReading reading = sdlmidi::readSong(song);
        if (!reading.fault.empty())
            return state.SkipWithError(reading.fault.c_str());
        benchmark::DoNotOptimize(reading.microseconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * song.size()));
}
BENCHMARK(checkTheLargestSong)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
} // namespace
