/*
 * Runs the simulation: it keeps owned shapes and vortices in vectors sorted by address, sums the
 * forces on each shape, moves the shapes, and then looks for contacts. Contacts are gathered as
 * pairs that raise the counts of their shapes, so shapes can be removed only once no pair names
 * them. Systems are made and ended through createSystem and destroySystem.
 */
#include "physics/kinsystem.h"

#include "physics/kincontact.h"
#include "physics/kinshape.h"

#include "foundation/dbgexception.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>

namespace
{
std::set<KINSystem*> fOpenSystems;

// The place of an address in a sequence sorted by address.
template <typename T>
typename std::vector<T*>::iterator placeOf(std::vector<T*>& sequence, T* item)
{
    // std::less orders unrelated pointers consistently, which the built-in < does not promise.
    return std::lower_bound(sequence.begin(), sequence.end(), item, std::less<T*>());
}
} // namespace

KINSystem::~KINSystem()
{
    // The pairs name the shapes, so they go first.
    mCollisions.clear();
    // Members are destroyed only after this body, so pairs left in them would lower counts in
    // shapes already deleted.
    mOverlaps.clear();
    mSprings.clear();
    for (KINShape* shape : mShapes)
        delete shape;
    for (KINVortex* vortex : mVortices)
        delete vortex;
}

KINShape* KINSystem::addShape(const KINShape& shape)
{
    // The unique_ptr frees the clone if the insertion throws; ownership passes to mShapes only at
    // the release.
    std::unique_ptr<KINShape> clone(shape.clone());
    clone->setCreationTime(mTime);
    mShapes.insert(placeOf(mShapes, clone.get()), clone.get());
    return clone.release();
}

void KINSystem::removeShape(KINShape* shape)
{
    const auto place = placeOf(mShapes, shape);
    // The search yields the first address not below the one sought, which may belong to another
    // shape.
    if (place == mShapes.end() || *place != shape)
        DBG_ERROR("Shape not in system.");
    // Springs hold a KINShapePair as well, so a shape on a spring is refused too.
    if (shape->pairCount() != 0)
        DBG_ERROR("Shape still in a contact pair.");
    mShapes.erase(place);
    delete shape;
}

KINVortex* KINSystem::addVortex(const KINVortex& vortex)
{
    KINVortex* clone = vortex.clone();
    mVortices.insert(placeOf(mVortices, clone), clone);
    return clone;
}

void KINSystem::removeVortex(KINVortex* vortex)
{
    const auto place = placeOf(mVortices, vortex);
    if (place == mVortices.end() || *place != vortex)
        DBG_ERROR("Vortex not in system.");
    mVortices.erase(place);
    delete vortex;
}

void KINSystem::lockContacts()
{
    ++mContactLockCount;
}

void KINSystem::unlockContacts()
{
    // After two locks, the first unlock keeps the pairs and the second clears them, which lowers
    // the counts of their shapes. Each unlock needs an earlier lock.
    if (--mContactLockCount == 0)
    {
        mOverlaps.clear();
        mCollisions.clear();
    }
}

void KINSystem::advance(double duration, int n)
{
    // advance(0.1, 5) makes five steps of 0.02.
    for (int i = 0; i < n; ++i)
        step(duration / n);
}

void KINSystem::step(double dt)
{
    // Forces are rebuilt from zero, as the later loops only add to them.
    for (KINShape* shape : mShapes)
        shape->setForce(KINVector(0.0, 0.0));

    for (KINShape* shape : mShapes)
        shape->setForce(shape->force() + (-shape->friction()) * shape->velocity());

    if (!mUniformForces.empty())
    {
        KINVector uniform(0.0, 0.0);
        for (const KINVector* force : mUniformForces)
            uniform = uniform + *force;
        for (KINShape* shape : mShapes)
            shape->setForce(shape->force() + uniform);
    }

    for (KINShape* shape : mShapes)
    {
        for (const KINVortex* vortex : mVortices)
        {
            const KINVector p = shape->position();
            shape->setForce(shape->force() + (vortex->radialForce(p) + vortex->tangentialForce(p)));
        }
    }

    for (const auto& [law, pair] : mSprings)
    {
        KINShape* a = pair.first();
        KINShape* b = pair.second();
        // Evaluated once and applied with opposite signs, so a spring adds no net force to its two
        // shapes.
        const KINVector f = springForce(*law, a->position(), b->position());
        a->setForce(a->force() + f);
        b->setForce(b->force() - f);
    }

    // Moves start only when all forces are summed; vortex and spring forces depend on positions,
    // so an earlier move would mix old and new ones.
    for (KINShape* shape : mShapes)
        shape->step(dt);

    mTime += dt;

    // Runs after the moves, so the groups come from the new edges.
    for (const KINGroup& group : findGroups(mShapes))
        testGroup(group, mCollisions, mOverlaps);
}

KINSystem* createSystem()
{
    KINSystem* system = new (std::nothrow) KINSystem();
    DBG_ASSERT("System created successfully." && system);
    fOpenSystems.insert(system);
    return system;
}

void destroySystem(KINSystem* system)
{
    fOpenSystems.erase(system);
    delete system;
}
