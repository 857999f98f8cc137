/*
 * Hands out a key's number, checking its range first.
 */
#include "input/npt.h"

#include "foundation/dbgexception.h"

int NPTKeyID::value() const
{
    DBG_ASSERT(invariant());
    return mID;
}

bool NPTKeyID::invariant() const
{
    return (1 <= mID) && (mID < 96);
}
