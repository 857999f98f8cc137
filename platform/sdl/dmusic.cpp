/*
 * Plays DirectMusic segments through SDL_mixer: WAV files sound on mixer channels, MIDI files
 * through a synthesizer on one music stream. InitAudio has to come before a load, since the loader
 * prepares a file for the output that is open. The loader then wraps the checked file in a
 * segment, and PlaySegmentEx passes control to that segment's own play(). The open stream, the
 * primary segment and the last song started are shared as plain pointers in function-local
 * statics, which CloseDown and the segment's destructor clear between them.
 */
#include "platform/sdl/dmusicobjects.h"

#include "platform/sdl/failures.h"
#include "platform/sdl/midicheck.h"
#include "platform/sdl/musicstream.h"
#include "platform/shared/regularfile.h"
#include "platform/shared/widetext.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>

namespace sdlmusic
{
namespace
{
// The music stream of the open sound output; null while none is open.
sdlmidi::MusicStream*& openStream()
{
    // Borrowed from the performance's mStream, which owns it; CloseDown sets this to null before
    // it destroys the stream.
    static sdlmidi::MusicStream* stream = nullptr;
    return stream;
}

// Reference counting for the three object classes. Their destructors are private, so an object
// ends through Release and not through a delete elsewhere.
template <class Interface>
class Counted : public Interface
{
public:
    ULONG Release() override
    {
        // Kept in a local because the member is gone once the object has deleted itself.
        const ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

private:
    // The maker's own reference: one Release without further references destroys the object.
    ULONG mReferences = 1;
};

// Holds either a chunk (WAV) or a song with its synth (MIDI), depending on the constructor; mSong
// decides which way play() and stop() go.
class Segment final : public Counted<IDirectMusicSegment8>
{
public:
    explicit Segment(Mix_Chunk* chunk) : mChunk(chunk) {}
    Segment(std::shared_ptr<const sdlmidi::Song> song, std::shared_ptr<sdlmidi::Synth> synth)
        : mSong(std::move(song)), mSynth(std::move(synth))
    {
    }

    HRESULT SetRepeats(DWORD repeats) override
    {
        mRepeats = repeats;
        return S_OK;
    }
    // The sound data is in memory since the load, so Download and Unload have nothing to move and
    // just check the pointer.
    HRESULT Download(IUnknown* audioPath) override { return audioPath ? S_OK : E_POINTER; }
    HRESULT Unload(IUnknown* audioPath) override { return audioPath ? S_OK : E_POINTER; }

    // Starts it; false when the mixer refuses (the reason is in SDL's error).
    bool play()
    {
        if (mSong)
            return playSong();
        // Mixer loops count the plays after the first, like the repeats; -1 is without end.
        const int loops = mRepeats == DMUS_SEG_REPEAT_INFINITE ? -1 : static_cast<int>(mRepeats);
        // Channel -1 takes the first free one, so a segment played again while it sounds overlaps
        // itself. With mRepeats 2, loops is 2 and the chunk is heard three times.
        if (Mix_PlayChannel(-1, mChunk, loops) != -1)
            return true;
        // Every channel busy: the oldest play gives way.
        Mix_HaltChannel(Mix_GroupOldest(-1));
        return Mix_PlayChannel(-1, mChunk, loops) != -1;
    }

    // Also runs from the destructor, possibly after CloseDown, so it has to cope with a closed
    // mixer and a null stream.
    void stop()
    {
        if (!Mix_QuerySpec(nullptr, nullptr, nullptr))
            return;
        if (mSong)
        {
            // One song plays at a time; stopping it stops this segment's.
            if (playingMusic() == this && openStream())
                openStream()->stop();
            return;
        }
        // Mix_AllocateChannels(-1) just reports the channel count. A channel still names its last
        // chunk after that has finished, hence the additional Mix_Playing test.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_GetChunk(channel) == mChunk && Mix_Playing(channel))
                Mix_HaltChannel(channel);
    }

    // The segment the mixer's one music stream plays, and the primary segment; null for none.
    static Segment*& playingMusic()
    {
        // Stays set after the song ends or is stopped, so it means the last song started. The
        // destructor clears it, as no reference is held here.
        static Segment* playing = nullptr;
        return playing;
    }
    static Segment*& primary()
    {
        static Segment* segment = nullptr;
        return segment;
    }

    bool isMusic() const { return mSong != nullptr; }

private:
    bool playSong()
    {
        sdlmidi::MusicStream* stream = openStream();
        if (!stream)
        {
            SDL_SetError("the sound output is not open");
            return false;
        }
        // A synth renders at one fixed rate, so it has to match the stream. The new one replaces
        // mSynth only once it exists; a failure leaves the segment as it was.
        if (mSynth->rate() != stream->rate())
        {
            // The output was opened again at another rate since the load.
            std::string reason;
            std::shared_ptr<sdlmidi::Synth> synth = sdlmidi::Synth::atRate(stream->rate(), reason);
            if (!synth)
            {
                SDL_SetError("%s", reason.c_str());
                return false;
            }
            mSynth = std::move(synth);
        }
        // The stream is given the total number of plays, unlike the mixer: mRepeats 2 becomes 3.
        // Widening to 64 bits before adding 1 keeps a large DWORD from wrapping to 0.
        stream->play(mSynth, mSong,
                     mRepeats == DMUS_SEG_REPEAT_INFINITE ? sdlmidi::MusicStream::ENDLESS
                                                          : static_cast<std::int64_t>(mRepeats) + 1);
        return true;
    }

    ~Segment() override
    {
        // Has to come before playingMusic() is cleared, because stop() compares it with this, and
        // before the chunk that a channel may still be reading is freed.
        stop();
        if (playingMusic() == this)
            playingMusic() = nullptr;
        if (primary() == this)
            primary() = nullptr;
        if (mChunk)
            Mix_FreeChunk(mChunk);
    }

    Mix_Chunk* mChunk = nullptr;
    std::shared_ptr<const sdlmidi::Song> mSong;
    std::shared_ptr<sdlmidi::Synth> mSynth;
    DWORD mRepeats = 0;
};

// On success the audio subsystem and the mixer both stay open, and CloseDown undoes both. On
// failure neither is left, so a second call can start SDL audio with another driver.
bool openMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // 1024 sample frames at 44100 Hz make a buffer of about 23 ms.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

class Performance final : public Counted<IDirectMusicPerformance8>
{
public:
    HRESULT InitAudio(IDirectMusic**, IDirectSound**, HWND, DWORD, DWORD channels, DWORD, DMUS_AUDIOPARAMS*) override
    {
        if (mOpen)
            return DMUS_E_ALREADY_INITED;
        if (!openMixer())
        {
            // No sound device (a machine without sound, CI): play into SDL's silent one.
            const std::string reason = SDL_GetError();
            // SDL chooses its driver when the subsystem starts, so the hint must be set before
            // openMixer(). Override priority makes it win over an SDL_AUDIODRIVER environment
            // variable; the reset lets a later InitAudio try the real device again.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            const bool silent = openMixer();
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!silent)
                return sdlfailures::described("Could not open the sound output: " + reason);
            // Static, so the notice is printed once per process however often the output is
            // opened.
            static bool told = false;
            if (!told)
                std::fprintf(stderr, "No sound device (%s): sound and music are silent.\n", reason.c_str());
            told = true;
        }
        Mix_AllocateChannels(channels > 0 ? static_cast<int>(channels) : 64);
        int rate = 0, outputChannels = 0;
        // Read back from the mixer because the device may have settled on a rate or channel count
        // other than the one asked for.
        Mix_QuerySpec(&rate, nullptr, &outputChannels); // 16-bit, as the mixer was opened
        mStream = std::make_unique<sdlmidi::MusicStream>(rate, outputChannels);
        openStream() = mStream.get();
        mOpen = true;
        return S_OK;
    }

    HRESULT PlaySegmentEx(IUnknown* source, WCHAR*, IUnknown*, DWORD flags, REFERENCE_TIME, IDirectMusicSegmentState**,
                          IUnknown*, IUnknown*) override
    {
        if (!mOpen)
            return DMUS_E_NOT_INIT;
        // The cast gives null for a null source as well as for an object of another class, so one
        // test covers both.
        auto* segment = dynamic_cast<Segment*>(source);
        if (!segment)
            return E_POINTER;
        // The old primary is silenced before the new one starts, so playing the same segment again
        // restarts it. The pointer takes no reference: the caller must keep the segment for as
        // long as it should sound.
        if (!(flags & DMUS_SEGF_SECONDARY))
        {
            // A primary segment replaces the one before.
            if (Segment::primary())
                Segment::primary()->stop();
            Segment::primary() = segment;
        }
        if (!segment->play())
            return sdlfailures::described(std::string("Could not play the segment: ") + Mix_GetError());
        if (segment->isMusic())
            Segment::playingMusic() = segment;
        return S_OK;
    }

    HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState*, MUSIC_TIME, DWORD) override
    {
        if (!mOpen)
            return DMUS_E_NOT_INIT;
        // No segment means everything: all channels and the song, secondary segments included.
        if (!segment)
        {
            Mix_HaltChannel(-1);
            mStream->stop();
            Segment::primary() = nullptr;
            return S_OK;
        }
        auto* ours = dynamic_cast<Segment*>(segment);
        if (!ours)
            return E_POINTER;
        ours->stop();
        if (Segment::primary() == ours)
            Segment::primary() = nullptr;
        return S_OK;
    }

    HRESULT CloseDown() override
    {
        // Makes a repeated call harmless, which matters because the destructor calls this too.
        if (!mOpen)
            return S_OK;
        Mix_HaltChannel(-1);
        // Cleared before the stream is destroyed, so that a segment released or played later finds
        // null instead of a dead stream.
        openStream() = nullptr;
        mStream.reset();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mOpen = false;
        Segment::primary() = nullptr;
        return S_OK;
    }

private:
    ~Performance() override { CloseDown(); }

    // While true, the mixer is open and mStream is set; Stop relies on that when it uses mStream
    // untested.
    bool mOpen = false;
    std::unique_ptr<sdlmidi::MusicStream> mStream;
};

enum class FileKind
{
    WAVE,
    MIDI,
    OTHER,
};

// As many first bytes as tell the kind.
constexpr std::size_t KIND_BYTES = 12;

FileKind kindOf(const std::string& bytes)
{
    // The size test comes first because compare() throws for a start beyond the string's end.
    // Bytes 4 to 7 hold the RIFF size and are skipped, so a RIFF file of another form, such as
    // AVI, is OTHER.
    if (bytes.size() >= KIND_BYTES && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return FileKind::WAVE;
    return bytes.compare(0, 4, "MThd") == 0 ? FileKind::MIDI : FileKind::OTHER;
}

// A WAV or MIDI file whole, when it is no larger than its kind may be; of any other file only the
// first bytes, which tell that it is neither. Nothing, with the reason, when it is not read.
std::string readFile(const std::string& name, std::string& reason)
{
    regularfile::InputStream file(name);
    if (!file.is_open())
    {
        reason = file.reason();
        return {};
    }
    std::string bytes(KIND_BYTES, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    const FileKind kind = kindOf(bytes);
    if (kind == FileKind::OTHER)
        return bytes;
    const bool wave = kind == FileKind::WAVE;
    const std::uint64_t limit = wave ? MAX_WAVE_FILE_BYTES : MAX_MIDI_FILE_BYTES;
    // Checked before the buffer grows, so an oversized file costs no more than its first 12 bytes.
    // The shift turns bytes into MiB: 3145728 >> 20 is 3.
    if (file.size() > limit)
    {
        reason = "larger than " + std::to_string(limit >> 20) + " MiB, the most a " + (wave ? "WAV" : "MIDI") +
                 " file may be";
        return {};
    }
    // The rest up to the size that was checked, should the file grow meanwhile.
    const std::size_t head = bytes.size();
    // The larger of the two keeps the next subtraction from wrapping: with 12 bytes read and a
    // reported size of 8, the remainder is 0.
    bytes.resize(std::max(head, static_cast<std::size_t>(file.size())));
    file.read(bytes.data() + head, static_cast<std::streamsize>(bytes.size() - head));
    bytes.resize(head + static_cast<std::size_t>(file.gcount()));
    return bytes;
}

class Loader final : public Counted<IDirectMusicLoader8>
{
public:
    HRESULT LoadObjectFromFile(REFCLSID classId, REFIID interfaceId, WCHAR* filePath, LPVOID* object) override
    {
        if (!object || !filePath)
            return E_POINTER;
        *object = nullptr;
        if (!(classId == CLSID_DirectMusicSegment) || !(interfaceId == IID_IDirectMusicSegment8))
            return DMUS_E_TYPE_UNSUPPORTED;
        const std::string name = widetext::toUtf8(filePath);
        auto failure = [&name](const std::string& reason) {
            return sdlfailures::described("Could not load \"" + name + "\": " + reason);
        };
        std::string reason;
        std::string bytes = readFile(name, reason);
        // The reason tells a failed read from an empty file: the latter also gives no bytes, but
        // goes on to be refused as neither WAV nor MIDI.
        if (!reason.empty())
            return failure(reason);
        const FileKind kind = kindOf(bytes);
        const bool wave = kind == FileKind::WAVE;
        const bool midi = kind == FileKind::MIDI;
        if (!wave && !midi)
            return failure("not a WAV or MIDI file");
        sdlmidi::SongReading song;
        if (midi)
        {
            song = sdlmidi::readSong(bytes);
            if (!song.fault.empty())
                return failure("not a MIDI file the player can read: " + song.fault);
        }
        if (!Mix_QuerySpec(nullptr, nullptr, nullptr))
            return failure("the sound output is not open");
        if (wave)
        {
            // The mixer converts the samples to the output's format into memory of the chunk's
            // own, so bytes may go when this function returns. The 1 has it close the SDL_RWops,
            // also on failure.
            Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (!chunk)
                return failure(Mix_GetError());
            *object = static_cast<IDirectMusicSegment8*>(new Segment(chunk));
            return S_OK;
        }
        int rate = 0;
        Mix_QuerySpec(&rate, nullptr, nullptr);
        std::shared_ptr<sdlmidi::Synth> synth = sdlmidi::Synth::atRate(rate, reason);
        if (!synth)
            return failure(reason);
        *object = static_cast<IDirectMusicSegment8*>(new Segment(
            std::make_shared<const sdlmidi::Song>(sdlmidi::Song{std::move(bytes), song.microseconds}), std::move(synth)));
        sdlmidi::tellMessagesAnew();
        return S_OK;
    }

private:
    ~Loader() override = default;
};
} // namespace

IDirectMusicLoader8* newLoader()
{
    // The caller owns the one reference and gives it back with Release.
    return new Loader;
}

IDirectMusicPerformance8* newPerformance()
{
    return new Performance;
}
} // namespace sdlmusic
