/*
 * Plays sound files through DirectMusic. AUDImp holds the loader and the performance and passes
 * them to its samples and tracks, each of which wraps one loaded segment and releases it when
 * destroyed. A sample is downloaded when opened and unloaded when closed; a track is downloaded
 * only for the time it plays. Two sets record what is open, and mPlayingTrack keeps a second track
 * from starting before the first is stopped.
 */
#include "sound/audimp.h"

#include "foundation/dbgexception.h"
#include "platform/dxerr8.h"

#include <memory>
#include <new>

namespace
{
// DirectMusic calls succeed only with S_OK.
void check(HRESULT result)
{
    // Compared with S_OK rather than tested with SUCCEEDED, so other success codes such as S_FALSE
    // are reported too.
    if (result != S_OK)
        DBG_ERROR(DXGetErrorDescription8A(result));
}

// The caller takes over the returned segment's reference; the sample and track destructors release
// it.
IDirectMusicSegment8* loadSegment(IDirectMusicLoader8* loader, const std::string& fileName)
{
    DBG_ASSERT("Valid loader." && loader);
    // One unit per byte is enough, because UTF-8 never yields more units than it has bytes, and
    // the extra one holds the zero that -1 converts. "é.wav" is 6 bytes, so 7 units are reserved
    // and 6 are used.
    const int units = static_cast<int>(fileName.length() + 1);
    std::unique_ptr<WCHAR[]> unicodeFilename(new (std::nothrow) WCHAR[units]);
    DBG_ASSERT("Unicode string allocated successfully." && unicodeFilename);
    if (MultiByteToWideChar(CP_ACP, 0, fileName.c_str(), -1, unicodeFilename.get(), units) == 0)
        DBG_ERROR("Could not convert filname to unicode.");
    void* segment = NULL;
    const HRESULT result =
        loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, unicodeFilename.get(), &segment);
    // A partial load still delivers a segment, though something it refers to could not be loaded,
    // so it is accepted here.
    if (result != S_OK && result != DMUS_S_PARTIALLOAD)
        DBG_ERROR(DXGetErrorDescription8A(result));
    DBG_ASSERT("Valid segment." && segment);
    return static_cast<IDirectMusicSegment8*>(segment);
}

void playSegment(IDirectMusicPerformance8* performance, IDirectMusicSegment8* segment, DWORD flags)
{
    check(performance->PlaySegmentEx(segment, NULL, NULL, flags, 0, NULL, NULL, NULL));
}
} // namespace

AUDSampleImp::AUDSampleImp(IDirectMusicLoader8* loader, const std::string& fileName)
    : mSegment(loadSegment(loader, fileName))
{
    // The count is of extra passes, so 0 plays the sample once.
    check(mSegment->SetRepeats(0));
}

AUDSampleImp::~AUDSampleImp()
{
    mSegment->Release();
}

void AUDSampleImp::download(IDirectMusicPerformance8* performance)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid performance." && performance);
    // Brings the segment's instrument and wave data to the synthesizer, so it has to come before
    // play.
    check(mSegment->Download(performance));
}

void AUDSampleImp::play(IDirectMusicPerformance8* performance)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid performance." && performance);
    // A secondary segment sounds on top of whatever is playing, which lets samples overlap each
    // other and the track.
    playSegment(performance, mSegment, DMUS_SEGF_SECONDARY);
}

void AUDSampleImp::unload(IDirectMusicPerformance8* performance)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid performance." && performance);
    check(mSegment->Unload(performance));
}

bool AUDSampleImp::invariant() const
{
    return mSegment != NULL;
}

AUDTrackImp::AUDTrackImp(IDirectMusicLoader8* loader, const std::string& fileName)
    : mSegment(loadSegment(loader, fileName))
{
    check(mSegment->SetRepeats(DMUS_SEG_REPEAT_INFINITE));
}

AUDTrackImp::~AUDTrackImp()
{
    mSegment->Release();
}

void AUDTrackImp::download(IDirectMusicPerformance8* performance)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid performance." && performance);
    check(mSegment->Download(performance));
}

void AUDTrackImp::play(IDirectMusicPerformance8* performance)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid performance." && performance);
    // Without the secondary flag this becomes the primary segment, of which a performance plays
    // one at a time.
    playSegment(performance, mSegment, 0);
}

void AUDTrackImp::stop(IDirectMusicPerformance8* performance)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid performance." && performance);
    // Naming the segment stops this track alone and leaves sounding samples running.
    check(performance->Stop(mSegment, NULL, 0, 0));
}

void AUDTrackImp::unload(IDirectMusicPerformance8* performance)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid performance." && performance);
    check(mSegment->Unload(performance));
}

bool AUDTrackImp::invariant() const
{
    return mSegment != NULL;
}

AUDImp::AUDImp() : mPlayingTrack(NULL), mLoader(NULL), mPerformance(NULL)
{
    HRESULT result = CoInitialize(NULL);
    // S_FALSE means that COM was already initialised on this thread; that call counts as well and
    // is balanced by the destructor's CoUninitialize.
    if (result != S_OK && result != S_FALSE)
        DBG_ERROR("COM initialization failed.");
    void* object = NULL;
    result = CoCreateInstance(CLSID_DirectMusicLoader, NULL, CLSCTX_INPROC, IID_IDirectMusicLoader8, &object);
    if (result != S_OK)
        DBG_ERROR("Could not open direct music loader.");
    mLoader = static_cast<IDirectMusicLoader8*>(object);
    object = NULL;
    result = CoCreateInstance(CLSID_DirectMusicPerformance, NULL, CLSCTX_INPROC, IID_IDirectMusicPerformance8, &object);
    if (result != S_OK)
        DBG_ERROR("Could not open direct music performance object.");
    mPerformance = static_cast<IDirectMusicPerformance8*>(object);
    // Has to come before any download or play, since it sets up the synthesizer and the default
    // audio path.
    check(mPerformance->InitAudio(NULL, NULL, NULL, DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, DMUS_AUDIOF_ALL, NULL));
    DBG_ASSERT(invariant());
}

AUDImp::~AUDImp() noexcept(false)
{
    DBG_ASSERT(invariant());
    // A null segment stops everything that is playing. The order matters from here on: the
    // performance is closed down before its last reference goes, and COM is left only after both
    // interfaces are released.
    check(mPerformance->Stop(NULL, NULL, 0, 0));
    check(mPerformance->CloseDown());
    // Release answers the references that remain, so anything above 0 means that something else
    // still holds the object.
    const ULONG performanceReferenceCount = mPerformance->Release();
    DBG_ASSERT("Performance object reference count 0." && (performanceReferenceCount == 0));
    const ULONG loaderReferenceCount = mLoader->Release();
    DBG_ASSERT("Loader object reference count 0." && (loaderReferenceCount == 0));
    CoUninitialize();
    mSamples.clear();
    mTracks.clear();
}

void AUDImp::closeSample(AUDSample* sample)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid sample." && sample);
    DBG_ASSERT("Open sample." && isOpen(sample));
    // Unloading needs the segment, which the delete below releases, so it comes first.
    static_cast<AUDSampleImp*>(sample)->unload(mPerformance);
    mSamples.erase(sample);
    delete sample;
    DBG_ASSERT(invariant());
}

void AUDImp::closeTrack(AUDTrack* track)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid track." && track);
    DBG_ASSERT("Track is not playing." && (track != mPlayingTrack));
    // Deleting what this library does not hold would free it twice.
    DBG_ASSERT("Open track." && isOpen(track));
    // No unload is needed: stopTrack has already done it, and a track that was never played was
    // never downloaded.
    mTracks.erase(track);
    delete track;
    DBG_ASSERT(invariant());
}

AUDSample* AUDImp::openSample(const std::string& fileName)
{
    DBG_ASSERT(invariant());
    AUDSampleImp* sampleImp = new (std::nothrow) AUDSampleImp(mLoader, fileName);
    DBG_ASSERT("Sample implementation created successfully." && sampleImp);
    mSamples.insert(sampleImp);
    // Done once here, so playSample can start the sample again and again without another download.
    sampleImp->download(mPerformance);
    DBG_ASSERT(invariant());
    return sampleImp;
}

AUDTrack* AUDImp::openTrack(const std::string& fileName)
{
    DBG_ASSERT(invariant());
    AUDTrackImp* trackImp = new (std::nothrow) AUDTrackImp(mLoader, fileName);
    DBG_ASSERT("Track implementation created successfully." && trackImp);
    // Not downloaded yet, unlike a sample; playTrack does that.
    mTracks.insert(trackImp);
    DBG_ASSERT(invariant());
    return trackImp;
}

void AUDImp::playTrack(AUDTrack* track)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid track." && track);
    DBG_ASSERT("Open track." && isOpen(track));
    DBG_ASSERT("No track is playing." && (mPlayingTrack == 0));
    // The isOpen check above makes this cast valid, because openTrack puts nothing but AUDTrackImp
    // objects into mTracks.
    AUDTrackImp* trackImp = static_cast<AUDTrackImp*>(track);
    trackImp->download(mPerformance);
    trackImp->play(mPerformance);
    mPlayingTrack = track;
    DBG_ASSERT(invariant());
}

void AUDImp::playSample(AUDSample* sample)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid sample." && sample);
    DBG_ASSERT("Open sample." && isOpen(sample));
    static_cast<AUDSampleImp*>(sample)->play(mPerformance);
    DBG_ASSERT(invariant());
}

void AUDImp::stopTrack(AUDTrack* track)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid track." && track);
    DBG_ASSERT("Open track." && isOpen(track));
    DBG_ASSERT("Track is playing." && (track == mPlayingTrack));
    AUDTrackImp* trackImp = static_cast<AUDTrackImp*>(track);
    // Stopped before it is unloaded, so that its data is not taken away while it sounds. Clearing
    // mPlayingTrack lets playTrack accept a track again and closeTrack accept this one.
    trackImp->stop(mPerformance);
    mPlayingTrack = NULL;
    trackImp->unload(mPerformance);
    DBG_ASSERT(invariant());
}

std::set<AUDSample*> AUDImp::samples() const
{
    // Being a copy, the set can be walked while closeSample removes entries from the original.
    return mSamples;
}

std::set<AUDTrack*> AUDImp::tracks() const
{
    return mTracks;
}

bool AUDImp::invariant() const
{
    return (mLoader != NULL) && (mPerformance != NULL);
}

bool AUDImp::isOpen(AUDSample* sample) const
{
    // Compares addresses only and does not look into the sample.
    return mSamples.find(sample) != mSamples.end();
}

bool AUDImp::isOpen(AUDTrack* track) const
{
    return mTracks.find(track) != mTracks.end();
}
