/*
 * Makes the sound library and keeps a set of the open ones, so that closeAUD can check that a
 * pointer is among them before it removes and deletes it.
 */
#include "sound/audboot.h"

#include "foundation/dbgexception.h"
#include "sound/audimp.h"

#include <new>
#include <set>

namespace
{
std::set<AUDLibrary*> fOpenAUDs;
} // namespace

AUDLibrary* openAUD(int implementation)
{
    DBG_ASSERT("Valid implementation." && (implementation == DIRECT_AUDIO_IMPLEMENTATION));
    AUDImp* aUDImp = new (std::nothrow) AUDImp;
    DBG_ASSERT("AUDImp created successfully." && aUDImp);
    fOpenAUDs.insert(aUDImp);
    return aUDImp;
}

void closeAUD(AUDLibrary* aud)
{
    DBG_ASSERT("Valid AUD." && aud);
    DBG_ASSERT("Open AUD." && (fOpenAUDs.find(aud) != fOpenAUDs.end()));
    fOpenAUDs.erase(aud);
    delete aud;
}
