/*
 * Declares the concrete classes behind the abstract sound interfaces. Callers hold AUDSample and
 * AUDTrack pointers, while AUDImp keeps the sets of open ones beside the loader and the
 * performance. A sample or track holds just its own segment and is handed the performance on each
 * call that needs it. AUDImp's destructor may throw; without noexcept(false) an exception leaving
 * it would end in std::terminate.
 */
#pragma once

// The sound library on COM and DirectMusic.

#include "platform/dmusic.h"
#include "sound/aud.h"

#include <set>
#include <string>

class AUDSampleImp : public AUDSample
{
public:
    AUDSampleImp(IDirectMusicLoader8* loader, const std::string& fileName);
    ~AUDSampleImp() override;

    void download(IDirectMusicPerformance8* performance);
    void play(IDirectMusicPerformance8* performance);
    void unload(IDirectMusicPerformance8* performance);
    bool invariant() const;

private:
    IDirectMusicSegment8* mSegment;
};

class AUDTrackImp : public AUDTrack
{
public:
    AUDTrackImp(IDirectMusicLoader8* loader, const std::string& fileName);
    ~AUDTrackImp() override;

    void download(IDirectMusicPerformance8* performance);
    void play(IDirectMusicPerformance8* performance);
    void stop(IDirectMusicPerformance8* performance);
    void unload(IDirectMusicPerformance8* performance);
    bool invariant() const;

private:
    IDirectMusicSegment8* mSegment;
};

class AUDImp : public AUDLibrary
{
public:
    AUDImp();
    // Samples and tracks still open are neither unloaded nor deleted.
    ~AUDImp() noexcept(false) override;

    void closeSample(AUDSample* sample) override;
    void closeTrack(AUDTrack* track) override;
    AUDSample* openSample(const std::string& fileName) override;
    AUDTrack* openTrack(const std::string& fileName) override;
    void playTrack(AUDTrack* track) override;
    void playSample(AUDSample* sample) override;
    void stopTrack(AUDTrack* track) override;
    // Returned by value, so a caller can close samples while walking the result without upsetting
    // its iterators.
    std::set<AUDSample*> samples() const override;
    std::set<AUDTrack*> tracks() const override;

    bool invariant() const;

private:
    bool isOpen(AUDSample* sample) const;
    bool isOpen(AUDTrack* track) const;

    // The open AUDSampleImp and AUDTrackImp objects.
    std::set<AUDSample*> mSamples;
    std::set<AUDTrack*> mTracks;
    // A single pointer, so at most one track is recorded as playing, however many are open.
    AUDTrack* mPlayingTrack;
    IDirectMusicLoader8* mLoader;
    IDirectMusicPerformance8* mPerformance;
};
