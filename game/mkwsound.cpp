/*
 * Two maps lead from identifiers to the opened samples and tracks, and the play functions look
 * their identifier up there, so opening has to come first. Music moves between three states held
 * in fCurrentTrack and fTrackIsPlaying: no track, a current track that is silent, and a current
 * track that plays.
 */
#include "game/mkwsound.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "sound/aud.h"

#include <map>

namespace
{
struct SampleRecord
{
    int id;
    const char* fileName;
};

const SampleRecord SAMPLE_RECORDS[] = {
    {1, "pillpillbounce.wav"},  {2, "pillblobbounce.wav"},  {3, "blobblobbounce.wav"},
    {4, "pillexplosion.wav"},   {5, "bulletexplosion.wav"}, {6, "blobexplosion.wav"},
    {7, "redpill.wav"},         {8, "greenpill.wav"},       {9, "yellowpill.wav"},
    {10, "firegun.wav"},        {11, "reloadgun.wav"},      {12, "activatemenuitem.wav"},
    {13, "selectmenuitem.wav"},
};

constexpr int GAME_TRACK_ID = 1;
constexpr const char* GAME_TRACK_FILE_NAME = "gametrack.mid";

std::map<int, AUDSample*> fSampleMap;
std::map<int, AUDTrack*> fTrackMap;
AUDTrack* fCurrentTrack = nullptr;
bool fTrackIsPlaying = false;
// Both switches hold 1 or 0 and are left alone by closeSound, so a setting outlasts closing and
// reopening the sound.
int fSamplesSwitch = 1;
int fMusicSwitch = 1;

bool samplesAreOpen()
{
    return !fSampleMap.empty();
}

bool tracksAreOpen()
{
    return !fTrackMap.empty();
}

// Null for an identifier outside the table; the library reports it.
template <class Map>
typename Map::mapped_type entryOf(const Map& map, int id)
{
    // Looks up with find because operator[] would insert a null entry, which closeSound would
    // later pass to the library.
    const auto entry = map.find(id);
    return entry == map.end() ? nullptr : entry->second;
}
} // namespace

void openSound()
{
    openSamples();
    openTracks();
    playTrackByID(GAME_TRACK_ID);
}

void closeSound()
{
    // Comes before the tracks are closed, so that nothing is playing and fCurrentTrack does not
    // point to a closed track.
    stopCurrentTrack();
    DBG_ASSERT(tracksAreOpen());
    while (!fTrackMap.empty())
    {
        soundLibrary()->closeTrack(fTrackMap.begin()->second);
        fTrackMap.erase(fTrackMap.begin());
    }
    DBG_ASSERT(samplesAreOpen());
    while (!fSampleMap.empty())
    {
        soundLibrary()->closeSample(fSampleMap.begin()->second);
        fSampleMap.erase(fSampleMap.begin());
    }
}

void openSamples()
{
    // Opening twice would overwrite the stored pointers and leave the first samples with no way to
    // close them.
    DBG_ASSERT(!samplesAreOpen());
    for (const SampleRecord& record : SAMPLE_RECORDS)
        fSampleMap[record.id] = soundLibrary()->openSample(record.fileName);
    DBG_ASSERT(samplesAreOpen());
}

void openTracks()
{
    DBG_ASSERT(!tracksAreOpen());
    fTrackMap[GAME_TRACK_ID] = soundLibrary()->openTrack(GAME_TRACK_FILE_NAME);
    DBG_ASSERT(tracksAreOpen());
}

void playSampleByID(int id)
{
    // With effects off the identifier is not even looked up, so a wrong one shows only while they
    // are on.
    if (fSamplesSwitch)
        soundLibrary()->playSample(entryOf(fSampleMap, id));
}

void playTrackByID(int id)
{
    stopCurrentTrack();
    AUDTrack* track = entryOf(fTrackMap, id);
    if (fMusicSwitch)
    {
        soundLibrary()->playTrack(track);
        fCurrentTrack = track;
        fTrackIsPlaying = true;
    }
    else
    {
        // With music off the track is just remembered, so that toggleMusic can start it later.
        fCurrentTrack = track;
        fTrackIsPlaying = false;
    }
}

void stopCurrentTrack()
{
    if (!fCurrentTrack)
        return;
    // A track already silenced by the music switch is not stopped a second time.
    if (fTrackIsPlaying)
    {
        soundLibrary()->stopTrack(fCurrentTrack);
        fTrackIsPlaying = false;
    }
    fCurrentTrack = nullptr;
}

bool toggleSamples()
{
    fSamplesSwitch = !fSamplesSwitch;
    return fSamplesSwitch;
}

bool toggleMusic()
{
    fMusicSwitch = !fMusicSwitch;
    // The current track is kept when music goes off, so switching twice stops it and plays it
    // again; without a current track only the switch changes.
    if (!fMusicSwitch && fCurrentTrack && fTrackIsPlaying)
    {
        soundLibrary()->stopTrack(fCurrentTrack);
        fTrackIsPlaying = false;
    }
    else if (fMusicSwitch && fCurrentTrack && !fTrackIsPlaying)
    {
        soundLibrary()->playTrack(fCurrentTrack);
        fTrackIsPlaying = true;
    }
    return fMusicSwitch;
}
