/*
 * Creates the DirectInput library and records each one handed out, so that closeNPT can check a
 * pointer against that record before deleting it.
 */
#include "input/nptboot.h"

#include "foundation/dbgexception.h"
#include "input/nptimp.h"

#include <new>
#include <set>

namespace
{
std::set<NPTLibrary*> mOpenNPTs;
} // namespace

NPTLibrary* openNPT(int implementation, const HWND* windowHandle)
{
    DBG_ASSERT("Valid implementation." && (implementation == DIRECT_INPUT_IMPLEMENTATION));
    DBG_ASSERT("Valid window handle pointer." && windowHandle);
    NPTImp* nptImp = new (std::nothrow) NPTImp(windowHandle);
    DBG_ASSERT("NPT implementation created successfully." && nptImp);
    mOpenNPTs.insert(nptImp);
    return nptImp;
}

void closeNPT(NPTLibrary* npt)
{
    DBG_ASSERT("Valid NPT pointer." && npt);
    DBG_ASSERT("NPT is open." && (mOpenNPTs.find(npt) != mOpenNPTs.end()));
    // Erased before the delete, so that the record does not list a freed library.
    mOpenNPTs.erase(npt);
    delete npt;
}
