#pragma once

// The DirectMusic subset: a loader that reads WAV and MIDI files into segments, and a
// performance that plays them: secondary segments overlap, one primary segment at a time.

#include "platform/com.h"

using MUSIC_TIME = LONG;
using REFERENCE_TIME = std::int64_t;

struct IDirectMusic;
struct IDirectSound;
struct IDirectMusicSegmentState;
struct DMUS_AUDIOPARAMS;

constexpr HRESULT DMUS_S_PARTIALLOAD = 0x08781091;
constexpr HRESULT DMUS_E_NOT_INIT = static_cast<HRESULT>(0x88781201u);
constexpr HRESULT DMUS_E_ALREADY_INITED = static_cast<HRESULT>(0x88781202u);
constexpr HRESULT DMUS_E_TYPE_UNSUPPORTED = static_cast<HRESULT>(0x88781203u);
constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = static_cast<HRESULT>(0x88781204u);

constexpr DWORD DMUS_APATH_SHARED_STEREOPLUSREVERB = 1;
constexpr DWORD DMUS_AUDIOF_ALL = 0x3F;
constexpr DWORD DMUS_SEG_REPEAT_INFINITE = 0xFFFFFFFFu;
constexpr DWORD DMUS_SEGF_SECONDARY = 0x80;

inline constexpr CLSID CLSID_DirectMusicLoader = {0x4d1e0101, 0x4d1e, 0x0101, {0x4c, 0x4f, 0x41, 0x44, 0x45, 0x52, 0x01, 0x01}};
inline constexpr CLSID CLSID_DirectMusicPerformance = {0x4d1e0102, 0x4d1e, 0x0102, {0x50, 0x45, 0x52, 0x46, 0x00, 0x00, 0x01, 0x02}};
inline constexpr CLSID CLSID_DirectMusicSegment = {0x4d1e0103, 0x4d1e, 0x0103, {0x53, 0x45, 0x47, 0x4d, 0x00, 0x00, 0x01, 0x03}};
inline constexpr IID IID_IDirectMusicLoader8 = {0x4d1e0111, 0x4d1e, 0x0111, {0x4c, 0x4f, 0x41, 0x44, 0x45, 0x52, 0x00, 0x08}};
inline constexpr IID IID_IDirectMusicPerformance8 = {0x4d1e0112, 0x4d1e, 0x0112, {0x50, 0x45, 0x52, 0x46, 0x00, 0x00, 0x00, 0x08}};
inline constexpr IID IID_IDirectMusicSegment8 = {0x4d1e0113, 0x4d1e, 0x0113, {0x53, 0x45, 0x47, 0x4d, 0x00, 0x00, 0x00, 0x08}};

struct IDirectMusicSegment8 : IUnknown
{
    // Repeats after the first play: 0 plays once, DMUS_SEG_REPEAT_INFINITE loops until stopped.
    virtual HRESULT SetRepeats(DWORD repeats) = 0;
    // Instruments and waves to or from the performance (or audio path) given.
    virtual HRESULT Download(IUnknown* audioPath) = 0;
    virtual HRESULT Unload(IUnknown* audioPath) = 0;
};

struct IDirectMusicPerformance8 : IUnknown
{
    // Opens the sound output. Without a sound device it plays into a silent one (said once on
    // standard error).
    virtual HRESULT InitAudio(IDirectMusic** music, IDirectSound** sound, HWND window, DWORD defaultPathType,
                              DWORD performanceChannels, DWORD flags, DMUS_AUDIOPARAMS* parameters) = 0;
    // DMUS_SEGF_SECONDARY mixes with everything playing; otherwise the segment replaces the
    // primary segment.
    virtual HRESULT PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition, DWORD flags,
                                  REFERENCE_TIME startTime, IDirectMusicSegmentState** segmentState, IUnknown* from,
                                  IUnknown* audioPath) = 0;
    // Stops the segment, or every segment when it is null, at once.
    virtual HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME time,
                         DWORD flags) = 0;
    virtual HRESULT CloseDown() = 0;
};

// The largest files the loader reads: 32 MiB of WAV, 4 MiB of MIDI.
constexpr std::uint64_t MAX_WAVE_FILE_BYTES = std::uint64_t{32} << 20;
constexpr std::uint64_t MAX_MIDI_FILE_BYTES = std::uint64_t{4} << 20;

struct IDirectMusicLoader8 : IUnknown
{
    // A segment from a WAV or MIDI file (told apart by its first bytes), the name relative to the
    // working directory. A file that is missing, unreadable, no regular file (a named pipe, a
    // folder, a device: it is not read) or larger than its kind may be (a WAV file than
    // MAX_WAVE_FILE_BYTES, 32 MiB, a MIDI file than MAX_MIDI_FILE_BYTES, 4 MiB: it is refused before
    // the rest of it is read) gives a failure whose description names the file and the reason.
    virtual HRESULT LoadObjectFromFile(REFCLSID classId, REFIID interfaceId, WCHAR* filePath, LPVOID* object) = 0;
};
