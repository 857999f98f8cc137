#include "platform/sdl/midicheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace sdlmidi
{
namespace
{
struct Fault
{
    std::string text;
};

[[noreturn]] void fail(std::string text)
{
    throw Fault{std::move(text)};
}

// The caller makes sure that at + count lies within the bytes. The bytes 01 E0 give 0x01E0, or
// 480.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::string hexByte(std::uint8_t value)
{
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Meta events whose data the player reads at a fixed length, and refuses at any other.
struct FixedMeta
{
    std::uint8_t type;
    std::uint32_t length;
    const char* name;
};

constexpr FixedMeta FIXED_METAS[] = {
    {0x2F, 0, "end-of-track"}, {0x51, 3, "tempo"}, {0x54, 5, "SMPTE offset"}, {0x58, 4, "time signature"},
    {0x59, 2, "key signature"},
};

constexpr std::uint8_t END_OF_TRACK = 0x2F;
constexpr std::uint8_t TEMPO = 0x51;
constexpr std::uint32_t FIRST_TEMPO = 500000; // microseconds a beat until a tempo event

struct Tempo
{
    std::uint64_t tick;
    std::uint32_t microsecondsPerBeat;
};

// What the tracks hold that the timing needs: the tick of every event but the ends of track, and
// the tempo events.
struct Events
{
    std::vector<std::uint64_t> ticks;
    std::vector<Tempo> tempos;
};

// The events of one track chunk; a fault names what is wrong with them.
class TrackReader
{
public:
    TrackReader(std::string_view events, Events& found) : mEvents(events), mFound(found) {}

    // The track's length in ticks.
    std::uint64_t read()
    {
        std::uint64_t ticks = 0;
        for (;;)
        {
            if (mAt == mEvents.size())
                fail("no end-of-track event at its end");
            ticks += quantity(); // the delta time
            const std::uint8_t meta = event();
            if (meta == END_OF_TRACK)
                break;
            mFound.ticks.push_back(ticks);
            if (meta == TEMPO)
                mFound.tempos.push_back({ticks, lastTempo()});
        }
        if (mAt != mEvents.size())
            fail("bytes after its end-of-track event");
        return ticks;
    }

private:
    std::uint8_t byte()
    {
        if (mAt == mEvents.size())
            fail("cut inside an event");
        return static_cast<std::uint8_t>(mEvents[mAt++]);
    }

    // A variable-length quantity: at most four bytes of seven bits.
    std::uint32_t quantity()
    {
        // The high bit says that another byte follows: 81 48 gives 1 << 7 | 0x48 = 200.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const std::uint8_t b = byte();
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return value;
        }
        fail("a number longer than four bytes");
    }

    void skip(std::uint32_t count)
    {
        // Compares with what is left instead of adding first, so a huge count cannot wrap around.
        // mAt does not pass the size, which keeps the subtraction from going below zero.
        if (count > mEvents.size() - mAt)
            fail("an event longer than the rest of the track");
        mAt += count;
    }

    // Reads one event after its delta time; the meta type for a meta event, else 0.
    std::uint8_t event()
    {
        std::uint8_t status = byte();
        if (status >= 0xF0)
            mRunning = 0; // meta and sysex events cancel running status
        if (status == 0xFF)
        {
            const std::uint8_t type = byte();
            const std::uint32_t length = quantity();
            for (const FixedMeta& meta : FIXED_METAS)
                if (meta.type == type && meta.length != length)
                    fail(std::string(meta.name) + " event of length " + std::to_string(length) + ", not " +
                         std::to_string(meta.length));
            skip(length);
            return type;
        }
        if (status == 0xF0)
        {
            skip(quantity());
            return 0;
        }
        if (status >= 0xF0)
            fail("status byte " + hexByte(status) + ", which the player does not read in a file");
        if (status & 0x80)
            mRunning = status;
        else if (mRunning == 0)
            fail("a data byte without a status");
        else
            --mAt; // running status: the byte is the first data byte
        const std::uint8_t kind = mRunning & 0xF0;
        skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2);
        return 0;
    }

    // The value of the tempo event just read: its three bytes end where the reading stands.
    std::uint32_t lastTempo() const
    {
        const std::uint32_t value = bigEndian(mEvents, mAt - 3, 3);
        if (value == 0)
            fail("a tempo of 0 microseconds a beat");
        return value;
    }

    std::string_view mEvents;
    Events& mFound;
    std::size_t mAt = 0;
    std::uint8_t mRunning = 0;
};

// The time of a tick, in microseconds from the song's start, as the tempo events set it.
class Timeline
{
public:
    Timeline(std::vector<Tempo> tempos, std::uint32_t division) : mTempos(std::move(tempos)), mDivision(division)
    {
        // At one tick the last tempo event read counts.
        std::stable_sort(mTempos.begin(), mTempos.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
        mTempos.insert(mTempos.begin(), Tempo{0, FIRST_TEMPO});
        double start = 0;
        for (std::size_t i = 0; i < mTempos.size(); ++i)
        {
            if (i > 0)
                start += span(mTempos[i - 1], mTempos[i].tick);
            mStarts.push_back(start);
        }
    }

    double at(std::uint64_t tick) const
    {
        const auto after = std::upper_bound(mTempos.begin(), mTempos.end(), tick,
                                            [](std::uint64_t t, const Tempo& tempo) { return t < tempo.tick; });
        const std::size_t index = static_cast<std::size_t>(after - mTempos.begin()) - 1;
        return mStarts[index] + span(mTempos[index], tick);
    }

private:
    double span(const Tempo& from, std::uint64_t to) const
    {
        return static_cast<double>(to - from.tick) * from.microsecondsPerBeat / mDivision;
    }

    std::vector<Tempo> mTempos;
    std::vector<double> mStarts;
    std::uint32_t mDivision;
};

std::string secondsText(double microseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", microseconds / 1e6);
    return text;
}

// The most events within a moment of the song's play, looped: a moment longer than the song holds
// every event of each pass that starts in it.
void checkDensity(std::vector<double> times, double length)
{
    std::sort(times.begin(), times.end());
    double most = 0;
    double at = 0;
    if (length < MOMENT_MICROSECONDS)
        most = static_cast<double>(times.size()) * std::ceil(MOMENT_MICROSECONDS / length);
    else
    {
        // A moment may reach into the next pass.
        const std::size_t pass = times.size();
        for (std::size_t i = 0; i < pass && times[i] < MOMENT_MICROSECONDS; ++i)
            times.push_back(times[i] + length);
        std::size_t first = 0;
        for (std::size_t last = 0; last < times.size(); ++last)
        {
            while (times[last] - times[first] >= MOMENT_MICROSECONDS)
                ++first;
            if (static_cast<double>(last - first + 1) > most)
            {
                most = static_cast<double>(last - first + 1);
                at = times[first];
            }
        }
    }
    if (most > MAX_EVENTS_AT_ONCE)
        fail(std::to_string(static_cast<std::uint64_t>(most)) + " events within " +
             std::to_string(static_cast<int>(MOMENT_MICROSECONDS / 1000)) + " ms at " + secondsText(at) +
             ", more than the " + std::to_string(MAX_EVENTS_AT_ONCE) + " a song may have at one instant");
}

void checkHeader(std::string_view bytes, std::uint32_t& tracks, std::uint32_t& division)
{
    if (bytes.size() < 4 || bytes.substr(0, 4) != "MThd")
        fail("no MThd header");
    if (bytes.size() < 14)
        fail("the header is cut short");
    const std::uint32_t length = bigEndian(bytes, 4, 4);
    if (length != 6)
        fail("the header's length is " + std::to_string(length) + ", not 6");
    const std::uint32_t format = bigEndian(bytes, 8, 2);
    tracks = bigEndian(bytes, 10, 2);
    division = bigEndian(bytes, 12, 2);
    if (format > 2)
        fail("format " + std::to_string(format) + " is none of 0, 1 and 2");
    if (tracks == 0)
        fail("the header counts no tracks");
    if (format == 0 && tracks != 1)
        fail("format 0 holds one track, the header counts " + std::to_string(tracks));
    if (division & 0x8000)
        fail("SMPTE time division, which the player does not read");
    if (division == 0)
        fail("a time division of 0 ticks a beat");
}
} // namespace

SongReading readSong(std::string_view bytes)
{
    try
    {
        std::uint32_t tracks = 0;
        std::uint32_t division = 0;
        checkHeader(bytes, tracks, division);
        std::uint32_t found = 0;
        Events events;
        std::vector<std::uint64_t> trackEnds;
        for (std::size_t at = 14; at < bytes.size();)
        {
            const std::string chunk = "chunk " + std::to_string(found + 1) + " after the header: ";
            if (bytes.size() - at < 8)
                fail(chunk + "cut inside its header");
            const std::uint32_t length = bigEndian(bytes, at + 4, 4);
            if (length > bytes.size() - at - 8)
                fail(chunk + "longer than the rest of the file");
            if (bytes.substr(at, 4) != "MTrk")
                fail(chunk + "not a track (MTrk)");
            try
            {
                trackEnds.push_back(TrackReader(bytes.substr(at + 8, length), events).read());
            }
            catch (const Fault& fault)
            {
                fail("track " + std::to_string(found + 1) + ": " + fault.text);
            }
            ++found;
            at += 8 + length;
        }
        if (found != tracks)
            fail("the header's track count is " + std::to_string(tracks) + ", the file's is " + std::to_string(found));
        // A song lasts as long as its longest track.
        const std::uint64_t ticks = *std::max_element(trackEnds.begin(), trackEnds.end());
        if (ticks == 0)
            fail("a song that lasts no time: every event is at its first tick");
        const Timeline timeline(std::move(events.tempos), division);
        const double length = timeline.at(ticks);
        std::vector<double> times;
        times.reserve(events.ticks.size());
        for (const std::uint64_t tick : events.ticks)
            times.push_back(timeline.at(tick));
        checkDensity(std::move(times), length);
        return {{}, length};
    }
    catch (const Fault& fault)
    {
        return {fault.text, 0};
    }
}
} // namespace sdlmidi
