/*
 * Converts between a MidiFile and the bytes of a Standard MIDI File. In memory an event carries an
 * absolute tick, whereas the file stores the gap since the previous event, so encodeMidi subtracts
 * and readTrack adds up. decodeMidi checks the header and each chunk, then gives readTrack a
 * Reader confined to that chunk. Input that fails a check ends in std::runtime_error.
 */
#include "tools/midifile.h"

#include <cstring>
#include <stdexcept>

namespace tools
{
namespace
{
void putVariable(Bytes& out, std::uint32_t value)
{
    // Seven bits per byte, highest group first, with the top bit set on all but the last: 300
    // becomes 82 2C in hex. Five groups hold 32 bits.
    std::uint8_t groups[5];
    int count = 0;
    // Runs at least once, so 0 still yields one byte.
    do
    {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

// A forward cursor over part of a buffer. It holds a reference, so the bytes must outlive it, and
// it checks only against mEnd, which must not exceed the buffer's size.
class Reader
{
public:
    Reader(const Bytes& bytes, std::size_t at, std::size_t end) : mBytes(bytes), mAt(at), mEnd(end) {}
    bool done() const { return mAt >= mEnd; }
    std::uint8_t byte()
    {
        if (mAt >= mEnd)
            throw std::runtime_error("MIDI track ends inside an event");
        return mBytes[mAt++];
    }
    std::uint8_t peek() const
    {
        if (mAt >= mEnd)
            throw std::runtime_error("MIDI track ends inside an event");
        return mBytes[mAt];
    }
    std::uint32_t variable()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
        {
            // Undoes putVariable: 82 2C gives (2 << 7) | 44 = 300.
            const std::uint8_t b = byte();
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return value;
        }
        throw std::runtime_error("MIDI number longer than four bytes");
    }

private:
    const Bytes& mBytes;
    std::size_t mAt;
    std::size_t mEnd;
};

// Does no range check; decodeMidi tests the size before each call.
std::uint32_t big(const Bytes& b, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | b[at + i];
    return value;
}

// Program change and channel pressure carry one data byte, the other channel messages two.
int dataLength(std::uint8_t status)
{
    const std::uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

std::vector<MidiEvent> readTrack(Reader in)
{
    std::vector<MidiEvent> events;
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    while (!in.done())
    {
        tick += in.variable();
        MidiEvent event{tick, {}};
        // Only peeks, because under running status this byte is already data and must stay unread.
        std::uint8_t status = in.peek();
        if (status == 0xFF)
        {
            in.byte();
            // The length is read but not stored; encodeMidi derives it again from the size.
            event.bytes = {0xFF, in.byte()};
            const std::uint32_t length = in.variable();
            for (std::uint32_t i = 0; i < length; ++i)
                event.bytes.push_back(in.byte());
        }
        else if (status == 0xF0 || status == 0xF7)
        {
            in.byte();
            event.bytes = {status};
            const std::uint32_t length = in.variable();
            for (std::uint32_t i = 0; i < length; ++i)
                event.bytes.push_back(in.byte());
        }
        else
        {
            // A status byte is remembered for later events that omit it: after 90 3C 40, the bytes
            // 3E 40 become the event 90 3E 40.
            if (status & 0x80)
                running = in.byte();
            else if (running == 0)
                throw std::runtime_error("MIDI data byte without a status");
            event.bytes = {running};
            for (int i = 0; i < dataLength(running); ++i)
                event.bytes.push_back(in.byte());
        }
        events.push_back(std::move(event));
    }
    return events;
}
} // namespace

Bytes encodeMidi(const MidiFile& file)
{
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    out.insert(out.end(), {0, static_cast<std::uint8_t>(file.format)});
    out.insert(out.end(), {static_cast<std::uint8_t>(file.tracks.size() >> 8), static_cast<std::uint8_t>(file.tracks.size())});
    out.insert(out.end(), {static_cast<std::uint8_t>(file.division >> 8), static_cast<std::uint8_t>(file.division)});
    for (const std::vector<MidiEvent>& track : file.tracks)
    {
        // Built separately because the chunk header states the length before the data.
        Bytes body;
        std::uint32_t tick = 0;
        for (const MidiEvent& event : track)
        {
            // Equal ticks are allowed and give a gap of 0; a falling tick would wrap the unsigned
            // subtraction.
            if (event.tick < tick)
                throw std::runtime_error("MIDI events out of order");
            putVariable(body, event.tick - tick);
            tick = event.tick;
            // Events must not be empty, and a meta event needs at least its type byte too. The
            // length goes after the type: FF 51 07 A1 20 is written as FF 51 03 07 A1 20.
            if (event.bytes[0] == 0xFF)
            {
                body.insert(body.end(), event.bytes.begin(), event.bytes.begin() + 2);
                putVariable(body, static_cast<std::uint32_t>(event.bytes.size() - 2));
                body.insert(body.end(), event.bytes.begin() + 2, event.bytes.end());
            }
            else
                body.insert(body.end(), event.bytes.begin(), event.bytes.end());
        }
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        putBigEndian32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

MidiFile decodeMidi(const Bytes& bytes)
{
    // The size test comes first so that the header reads stay within the buffer.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0 || big(bytes, 4, 4) != 6)
        throw std::runtime_error("not a Standard MIDI File");
    MidiFile file;
    file.format = static_cast<int>(big(bytes, 8, 2));
    const std::uint32_t trackCount = big(bytes, 10, 2);
    file.division = static_cast<int>(big(bytes, 12, 2));
    std::size_t at = 14;
    for (std::uint32_t t = 0; t < trackCount; ++t)
    {
        if (at + 8 > bytes.size() || std::memcmp(bytes.data() + at, "MTrk", 4) != 0)
            throw std::runtime_error("missing MIDI track chunk");
        const std::uint32_t length = big(bytes, at + 4, 4);
        // The test above ensures at + 8 fits, so this subtraction cannot wrap.
        if (length > bytes.size() - at - 8)
            throw std::runtime_error("MIDI track runs past the end of the file");
        file.tracks.push_back(readTrack(Reader(bytes, at + 8, at + 8 + length)));
        at += 8 + length;
    }
    return file;
}
} // namespace tools
