/*
 * These base classes supply the shared bookkeeping of graphics objects: a record of users, a count
 * of open changes, and keys compared by address. The commit, switch and open hooks do nothing
 * here.
 */
#include "graphics/pxt.h"

#include "foundation/dbgexception.h"

PXTObject::~PXTObject() noexcept(false) = default;

void PXTObject::addUser(PXTObject* user)
{
    mUsers.insert(user);
}

void PXTObject::removeUser(PXTObject* user)
{
    // Erasing through the iterator removes a single entry, and a user that is not listed is passed
    // over silently.
    const auto record = mUsers.find(user);
    if (record != mUsers.end())
        mUsers.erase(record);
}

std::size_t PXTObject::userCount(const PXTObject* user) const
{
    return mUsers.count(user);
}

PXTChangeable::~PXTChangeable() noexcept(false)
{
    // A value that invariant() rejects.
    mCount = -1;
}

void PXTChangeable::beginChange(const PXTKey*)
{
    // Changes nest: two begins and one end leave the count at 1, still changing. An end without
    // its begin gives -1 and breaks the invariant.
    ++mCount;
}

void PXTChangeable::endChange(const PXTKey*)
{
    --mCount;
}

void PXTChangeable::commit(const PXTKey*)
{
}

bool PXTChangeable::isChanging() const
{
    return mCount > 0;
}

bool PXTChangeable::invariant() const
{
    return mCount >= 0;
}

void PXTChangeable::setKey(const PXTKey* key)
{
    mKey = key;
}

PXTSwitchable::~PXTSwitchable() noexcept(false) = default;

void PXTSwitchable::switchOn(const PXTKey*)
{
}

void PXTSwitchable::switchOff(const PXTKey*)
{
}

bool PXTSwitchable::isSwitchKey(const PXTKey* key) const
{
    return key == mKey;
}

void PXTSwitchable::setKey(const PXTKey* key)
{
    mKey = key;
}

PXTOpenable::~PXTOpenable() noexcept(false) = default;

void PXTOpenable::open(const PXTKey*)
{
}

void PXTOpenable::close(const PXTKey*)
{
}

bool PXTOpenable::isResourceKey(const PXTKey* key) const
{
    return key == mKey;
}

void PXTOpenable::setKey(const PXTKey* key)
{
    mKey = key;
}

PXTCloneable::~PXTCloneable() noexcept(false) = default;

PXTResource* PXTCloneable::clone()
{
    // A resource that reaches this body cannot be copied, and the call ends in an error instead of
    // a null result.
    DBG_ERROR("Cloneing not implemented.");
}

PXTResource::~PXTResource() noexcept(false) = default;
