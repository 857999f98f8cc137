/*
 * Allocates the Direct3D 8 library behind the abstract interface and keeps it in a file-local set
 * until closePXT() removes and deletes it.
 */
#include "graphics/pxtboot.h"

#include "foundation/dbgexception.h"
#include "graphics/pxtd3d8.h"

#include <new>
#include <set>

namespace
{
std::set<PXTLibrary*> mOpenPXTs;
}

PXTLibrary* openPXT(std::int32_t, const HWND* windowHandle)
{
    PXTLibrary* pXT = new (std::nothrow) PXTD3D8(windowHandle);
    DBG_ASSERT(pXT);
    mOpenPXTs.insert(pXT);
    return pXT;
}

void closePXT(PXTLibrary* library)
{
    mOpenPXTs.erase(library);
    delete library;
}
