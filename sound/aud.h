#pragma once

// The sound library's interface: samples that play once and may overlap, and at most one
// looping track at a time.

#include <set>
#include <string>

// Handles that only the library that made them looks into.
class AUDSample
{
public:
    virtual ~AUDSample() = default;
};

class AUDTrack
{
public:
    virtual ~AUDTrack() = default;
};

class AUDLibrary
{
public:
    virtual ~AUDLibrary() noexcept(false) = default;

    virtual void closeSample(AUDSample* sample) = 0;
    // The track must not be playing.
    virtual void closeTrack(AUDTrack* track) = 0;
    // File names are relative to the working directory.
    virtual AUDSample* openSample(const std::string& fileName) = 0;
    virtual AUDTrack* openTrack(const std::string& fileName) = 0;
    // Loops until stopped; no other track may be playing.
    virtual void playTrack(AUDTrack* track) = 0;
    virtual void playSample(AUDSample* sample) = 0;
    virtual void stopTrack(AUDTrack* track) = 0;
    virtual std::set<AUDSample*> samples() const = 0;
    virtual std::set<AUDTrack*> tracks() const = 0;
};
