/*
 * Keeps a pair count on each shape in step with the pairs that name it: construction and copying
 * raise it, destruction lowers it.
 */
#include "physics/kinpair.h"

#include "physics/kinshape.h"

KINShapePair::KINShapePair(KINShape* first, KINShape* second) : mFirst(first), mSecond(second)
{
    raise();
}

KINShapePair::KINShapePair(const KINShapePair& other) : mFirst(other.mFirst), mSecond(other.mSecond)
{
    raise();
}

KINShapePair& KINShapePair::operator=(const KINShapePair& other)
{
    if (this != &other)
    {
        // The old shapes must be lowered before the pointers are overwritten.
        lower();
        mFirst = other.mFirst;
        mSecond = other.mSecond;
        raise();
    }
    return *this;
}

KINShapePair::~KINShapePair()
{
    lower();
}

void KINShapePair::raise()
{
    // Either pointer may be null and is then skipped.
    if (mFirst)
        mFirst->raisePairCount();
    if (mSecond)
        mSecond->raisePairCount();
}

void KINShapePair::lower()
{
    if (mFirst)
        mFirst->lowerPairCount();
    if (mSecond)
        mSecond->lowerPairCount();
}
