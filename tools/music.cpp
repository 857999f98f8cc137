/*
 * Composes a General MIDI song from tables and returns it as an encoded file. composeGameTrack
 * walks FORM section by section; bass, pad, keys, lead and drums turn a section's chords or tune
 * into notes at absolute ticks, gathered in one shared Score. The Score draws a random velocity
 * offset for each note added, so the order of these calls affects the result. Afterwards each note
 * becomes a note-on and a note-off, sorted together with the set-up events into a single track.
 */
#include "tools/music.h"
#include "tools/midifile.h"
#include "tools/noise.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace tools
{
namespace
{
// At 480 ticks to the quarter note these come to 480, 1920, 240 and 120. TRACK_DIVISION must stay
// a multiple of 4, or the sixteenth is rounded and sixteen of them no longer fill a bar.
constexpr std::uint32_t BEAT = TRACK_DIVISION;
constexpr std::uint32_t BAR = 4 * BEAT;
constexpr std::uint32_t EIGHTH = BEAT / 2;
constexpr std::uint32_t SIXTEENTH = BEAT / 4;
constexpr std::uint32_t SECTION_BARS = 8;

// Channels count from 0, and General MIDI keeps 9 for percussion, where the key picks a drum
// instead of a pitch. status puts the value into the low four bits, so it must stay within 0 to
// 15.
enum Channel
{
    BASS = 0,
    PAD = 1,
    KEYS = 2,
    LEAD = 3,
    DRUMS = 9
};

struct Voice
{
    Channel channel;
    std::uint8_t program, volume, pan, reverb;
};

// General MIDI programs (counted from 0): Synth Bass 1, Pad 2 (warm), Vibraphone, Lead 1 (square).
constexpr std::array<Voice, 5> VOICES = {{
    {BASS, 38, 100, 64, 20},
    {PAD, 89, 84, 58, 72},
    {KEYS, 11, 86, 84, 60},
    {LEAD, 80, 80, 44, 56},
    {DRUMS, 0, 90, 64, 30},
}};

struct Chord
{
    int root;  // MIDI key of the root in the bass octave
    bool minor;
};

constexpr Chord Dm{38, true}, Bb{46, false}, Gm{43, true}, A{45, false}, C{48, false};

using Progression = std::array<Chord, SECTION_BARS>;
constexpr Progression VERSE = {Dm, Dm, Bb, Bb, Gm, Gm, A, A};
constexpr Progression BRIDGE = {Bb, C, Dm, Dm, Gm, Bb, A, A};
constexpr Progression SHADOW = {Gm, Gm, Dm, Dm, Bb, Bb, A, A};

// Melodies in note names and lengths in eighths, a bar between bars.
const char* const VERSE_TUNE =
    "A4:2 D5:2 E5:1 F5:3 | E5:2 D5:2 A4:4 | F5:2 D5:1 F5:1 G5:2 F5:2 | D5:6 r:2 | "
    "Bb4:2 D5:2 G5:3 F5:1 | E5:2 D5:2 Bb4:4 | C#5:2 E5:2 A5:3 G5:1 | E5:4 C#5:2 r:2";
const char* const VERSE_ANSWER =
    "A4:2 D5:2 E5:1 F5:3 | E5:2 D5:2 A4:4 | F5:2 D5:1 F5:1 G5:2 F5:2 | D5:6 r:2 | "
    "D5:2 G5:2 Bb5:2 A5:1 G5:1 | F5:2 D5:2 G4:4 | A4:2 C#5:2 E5:2 G5:2 | F5:1 E5:1 C#5:2 A4:2 r:2";
const char* const BRIDGE_TUNE =
    "F5:3 D5:1 Bb4:2 D5:2 | E5:3 C5:1 G4:2 C5:2 | D5:2 F5:2 A5:4 | G5:2 F5:1 E5:1 D5:4 | "
    "Bb4:2 D5:2 G5:2 A5:2 | Bb5:3 A5:1 F5:4 | E5:2 C#5:2 E5:2 A5:2 | G5:3 F5:1 E5:2 r:2";

struct Section
{
    const Progression* chords;
    const char* tune; // or none
    // Thins out the bass and drums and takes precedence over sideStick, since drums leaves each
    // step before it reaches the snare.
    bool breakdown;
    bool sideStick;
};

// Six sections of eight bars: 48 bars, about 107 seconds at 108 beats a minute.
const std::array<Section, 6> FORM = {{
    {&VERSE, nullptr, false, true},
    {&VERSE, VERSE_TUNE, false, false},
    {&BRIDGE, BRIDGE_TUNE, false, false},
    {&SHADOW, nullptr, true, false},
    {&VERSE, VERSE_ANSWER, false, false},
    {&BRIDGE, BRIDGE_TUNE, false, false},
}};

struct Note
{
    Channel channel;
    int key;
    int velocity;
    std::uint32_t start;
    std::uint32_t length;
};

// Key number of a letter, an optional # or b, and an octave, with C4 as 60: Bb4 is 11 - 1 + 12 * 5
// = 70 and C#5 is 0 + 1 + 12 * 6 = 73. The letter must be a capital from A to G, as it indexes the
// table directly.
int keyOf(const std::string& name)
{
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    int key = steps[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++key, ++at;
    else if (name[at] == 'b')
        --key, ++at;
    return key + 12 * (std::stoi(name.substr(at)) + 1);
}

class Score
{
public:
    explicit Score(std::uint64_t seed) : mRng(seed) {}

    void add(Channel channel, int key, int velocity, std::uint32_t start, std::uint32_t length)
    {
        // One draw per note, so adding or dropping a note shifts the offsets of those that follow.
        // The lower limit of 1 matters because a note-on with velocity 0 means note-off in MIDI.
        const int human = mRng.integer(-4, 4);
        mNotes.push_back({channel, key, std::clamp(velocity + human, 1, 90), start, length});
    }
    const std::vector<Note>& notes() const { return mNotes; }

private:
    Rng mRng;
    std::vector<Note> mNotes;
};

// Root, third and fifth: Dm (38, minor) gives 38, 41, 45 and A (45, major) gives 45, 49, 52.
std::array<int, 3> triad(const Chord& chord)
{
    return {chord.root, chord.root + (chord.minor ? 3 : 4), chord.root + 7};
}

void bass(Score& score, const Section& section, std::uint32_t start)
{
    for (std::uint32_t bar = 0; bar < SECTION_BARS; ++bar)
    {
        const Chord& chord = (*section.chords)[bar];
        const std::uint32_t at = start + bar * BAR;
        if (section.breakdown)
        {
            score.add(BASS, chord.root, 66, at, BAR - SIXTEENTH);
            continue;
        }
        // Eighth-note groove: root, root, octave, fifth, root, and a pickup.
        const int pickup = bar % 2 == 1 ? chord.root + 10 : chord.root + 12;
        // Slots and lengths are in eighths and fill the bar. Taking 30 ticks off each length
        // leaves a gap before the next note, so one eighth sounds for 210 ticks.
        const struct { int slot, key, length, velocity; } groove[] = {
            {0, chord.root, 2, 84}, {2, chord.root, 1, 66}, {3, chord.root + 12, 1, 72},
            {4, chord.root + 7, 2, 78}, {6, chord.root, 1, 66}, {7, pickup, 1, 70}};
        for (const auto& g : groove)
            score.add(BASS, g.key, g.velocity, at + g.slot * EIGHTH, g.length * EIGHTH - 30);
    }
}

void pad(Score& score, const Section& section, std::uint32_t start)
{
    // Chords held while they last, voiced around the D above middle C.
    std::uint32_t bar = 0;
    while (bar < SECTION_BARS)
    {
        const Chord& chord = (*section.chords)[bar];
        std::uint32_t bars = 1;
        // Neighbouring bars with the same root merge into one held chord: the first two Dm bars of
        // VERSE become a chord of 3840 ticks.
        while (bar + bars < SECTION_BARS && (*section.chords)[bar + bars].root == chord.root)
            ++bars;
        for (int key : triad(chord))
        {
            // Moves each tone by octaves into keys 57 to 69, which keeps the chords close
            // together: Dm's 38, 41, 45 end as 62, 65, 57. The window is wider than an octave, so
            // a tone raised from below cannot overshoot it.
            int voiced = key + 12;
            while (voiced < 57)
                voiced += 12;
            while (voiced > 69)
                voiced -= 12;
            score.add(PAD, voiced, section.breakdown ? 62 : 54, start + bar * BAR, bars * BAR);
        }
        bar += bars;
    }
}

void keys(Score& score, const Section& section, std::uint32_t start)
{
    // A rippling arpeggio: eighths, or softer sixteenths in the breakdown.
    static const int shape[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (std::uint32_t bar = 0; bar < SECTION_BARS; ++bar)
    {
        const std::array<int, 3> t = triad((*section.chords)[bar]);
        // Five chord tones upwards from two octaves above the bass; for Dm they are 62, 65, 69,
        // 74, 77. shape runs up and back down these in eight steps, so the breakdown's sixteenths
        // play it twice a bar.
        const int tones[] = {t[0] + 24, t[1] + 24, t[2] + 24, t[0] + 36, t[1] + 36};
        const std::uint32_t step = section.breakdown ? SIXTEENTH : EIGHTH;
        const std::uint32_t count = BAR / step;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const int velocity = section.breakdown ? (i % 4 == 0 ? 52 : 40) : (i % 2 == 0 ? 60 : 48);
            score.add(KEYS, tones[shape[i % 8]], velocity, start + bar * BAR + i * step, step - 20);
        }
    }
}

// Reads the tune word by word, keeping the time in at. Bar lines are just skipped, so the lengths
// themselves must add up to eight eighths a bar, or the melody slips against the chords. A rest
// adds no note but still moves the time on.
void lead(Score& score, const char* tune, std::uint32_t start)
{
    std::istringstream in(tune);
    std::string word;
    std::uint32_t at = start;
    while (in >> word)
    {
        if (word == "|")
            continue;
        const std::size_t colon = word.find(':');
        const std::uint32_t length = static_cast<std::uint32_t>(std::stoi(word.substr(colon + 1))) * EIGHTH;
        const std::string name = word.substr(0, colon);
        if (name != "r")
            score.add(LEAD, keyOf(name), length >= BEAT ? 76 : 70, at, length - 40);
        at += length;
    }
}

// General MIDI percussion keys.
enum Drum
{
    KICK = 36,
    SIDE_STICK = 37,
    SNARE = 38,
    LOW_TOM = 45,
    MID_TOM = 47,
    FLOOR_TOM = 43,
    CLOSED_HAT = 42,
    OPEN_HAT = 46,
    CRASH = 49,
    SHAKER = 70
};

void drums(Score& score, const Section& section, std::uint32_t start, bool crash)
{
    if (crash)
        score.add(DRUMS, CRASH, 58, start, BEAT);
    for (std::uint32_t bar = 0; bar < SECTION_BARS; ++bar)
    {
        const std::uint32_t at = start + bar * BAR;
        const bool last = bar == SECTION_BARS - 1;
        for (std::uint32_t s = 0; s < 16; ++s)
        {
            const std::uint32_t t = at + s * SIXTEENTH;
            if (section.breakdown)
            {
                score.add(DRUMS, SHAKER, s % 4 == 2 ? 44 : 30, t, SIXTEENTH);
                if (s == 0 && bar % 2 == 0)
                    score.add(DRUMS, KICK, 62, t, SIXTEENTH);
                continue;
            }
            if (s == 0 || s == 8 || (s == 10 && bar % 2 == 1))
                score.add(DRUMS, KICK, s == 0 ? 84 : 74, t, SIXTEENTH);
            // In the section's last bar the tom fill takes steps 12 to 15 in place of snare and
            // hats, rising from 58 to 70 before the random offset. fill holds one drum for each of
            // these steps.
            if (last && s >= 12)
            {
                static const int fill[] = {MID_TOM, MID_TOM, LOW_TOM, FLOOR_TOM};
                score.add(DRUMS, fill[s - 12], 58 + 4 * static_cast<int>(s - 12), t, SIXTEENTH);
                continue;
            }
            if (s == 4 || s == 12)
                score.add(DRUMS, section.sideStick ? SIDE_STICK : SNARE, section.sideStick ? 62 : 68, t, SIXTEENTH);
            if (s % 2 == 0)
            {
                const bool open = s == 14 && bar % 2 == 1;
                score.add(DRUMS, open ? OPEN_HAT : CLOSED_HAT, s % 4 == 0 ? 54 : 40, t, open ? EIGHTH : SIXTEENTH);
            }
        }
    }
}

std::vector<std::uint8_t> meta(std::uint8_t type, std::vector<std::uint8_t> data)
{
    data.insert(data.begin(), {0xFF, type});
    return data;
}

std::uint8_t status(std::uint8_t kind, Channel channel)
{
    return static_cast<std::uint8_t>(kind | channel);
}
} // namespace

Bytes composeGameTrack()
{
    // The fixed seed gives the same velocities on each run.
    Score score(0x4D75726Bu);
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < FORM.size(); ++i)
    {
        const Section& section = FORM[i];
        bass(score, section, start);
        pad(score, section, start);
        keys(score, section, start);
        if (section.tune != nullptr)
            lead(score, section.tune, start);
        drums(score, section, start, i == 1 || i == 4);
        start += SECTION_BARS * BAR;
    }
    const std::uint32_t end = start;

    // Order within a tick: set-up, then note-offs, then note-ons; the end of the track last.
    struct Timed
    {
        std::uint32_t tick;
        int order;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Timed> events;
    // 60000000 / 108 rounds down to 555555, or 0x087A23, which goes out as the bytes 08 7A 23,
    // highest first.
    const std::uint32_t microseconds = 60000000u / TRACK_TEMPO_BPM;
    events.push_back({0, 0, meta(0x03, {'M', 'u', 'r', 'k', 'w', 'e', 'l', 'l'})});
    events.push_back({0, 0, meta(0x51, {static_cast<std::uint8_t>(microseconds >> 16), static_cast<std::uint8_t>(microseconds >> 8),
                                        static_cast<std::uint8_t>(microseconds)})});
    events.push_back({0, 0, meta(0x58, {4, 2, 24, 8})});
    for (const Voice& v : VOICES)
    {
        events.push_back({0, 0, {status(0xC0, v.channel), v.program}});
        events.push_back({0, 0, {status(0xB0, v.channel), 7, v.volume}});
        events.push_back({0, 0, {status(0xB0, v.channel), 10, v.pan}});
        events.push_back({0, 0, {status(0xB0, v.channel), 91, v.reverb}});
    }
    for (const Note& n : score.notes())
    {
        const auto key = static_cast<std::uint8_t>(n.key);
        events.push_back({n.start, 2, {status(0x90, n.channel), key, static_cast<std::uint8_t>(n.velocity)}});
        // A pad chord ends on the tick where the next begins, and Dm and Bb share keys 62 and 65.
        // Order 1 puts the note-off first; after the note-on it would cut the new note short. The
        // min keeps notes from lasting past the end of the track.
        events.push_back({std::min(end, n.start + n.length), 1, {status(0x80, n.channel), key, 0}});
    }
    events.push_back({end, 3, meta(0x2F, {})});
    // The sort is stable, so events with equal tick and order stay as added, such as a program
    // change before its channel's volume.
    std::stable_sort(events.begin(), events.end(),
                     [](const Timed& a, const Timed& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });

    MidiFile file;
    file.format = 0;
    file.division = TRACK_DIVISION;
    file.tracks.emplace_back();
    for (Timed& e : events)
        file.tracks[0].push_back({e.tick, std::move(e.bytes)});
    return encodeMidi(file);
}
} // namespace tools
