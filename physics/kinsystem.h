#pragma once

#include "physics/kinforce.h"
#include "physics/kinpair.h"
#include "physics/kinvector.h"

#include <map>
#include <vector>

class KINShape;

// The physics world: it owns clones of the shapes and vortices added to it, steps them, and
// records every touching pair of each step in the collisions or the overlaps. The pair lists
// accumulate until the outermost unlockContacts brings the lock count back to 0.
class KINSystem
{
public:
    KINSystem(const KINSystem&) = delete;
    KINSystem& operator=(const KINSystem&) = delete;

    // Takes a clone of the shape, created at the system's time; the system owns the returned clone.
    KINShape* addShape(const KINShape& shape);
    // Deletes a clone that addShape returned. A shape that the system does not hold, or that
    // a contact pair still names, is refused with a report.
    void removeShape(KINShape* shape);
    KINVortex* addVortex(const KINVortex& vortex);
    void removeVortex(KINVortex* vortex);

    void lockContacts();
    void unlockContacts();

    // n steps of duration / n; nothing when n <= 0.
    void advance(double duration, int n);
    void step(double dt);

    const std::vector<KINShapePair>& collisions() const { return mCollisions; }
    const std::vector<KINShapePair>& overlaps() const { return mOverlaps; }
    // Sorted by address.
    const std::vector<KINShape*>& shapes() const { return mShapes; }

private:
    friend KINSystem* createSystem();
    friend void destroySystem(KINSystem* system);

    KINSystem() = default;
    ~KINSystem();

    std::vector<KINShape*> mShapes;
    std::vector<const KINVector*> mUniformForces;
    std::vector<KINVortex*> mVortices;
    std::multimap<const KINLaw*, KINShapePair> mSprings;
    std::vector<KINShapePair> mCollisions;
    std::vector<KINShapePair> mOverlaps;
    double mTime = 0.0;
    int mContactLockCount = 0;
};

KINSystem* createSystem();
void destroySystem(KINSystem* system);
