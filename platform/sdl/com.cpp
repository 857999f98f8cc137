/*
 * Stands in for COM with one count of initialisations and a fixed choice of two classes, the
 * DirectMusic loader and performance; CoCreateInstance builds an object only while the count is
 * above zero.
 */
#include "platform/com.h"

#include "platform/dmusic.h"
#include "platform/sdl/dmusicobjects.h"

namespace
{
int& initializations()
{
    static int count = 0;
    return count;
}
} // namespace

HRESULT CoInitialize(LPVOID)
{
    return initializations()++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // An unmatched call is ignored: the count stays at zero, so a later CoInitialize still answers
    // S_OK.
    if (initializations() > 0)
        --initializations();
}

HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD, REFIID interfaceId, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (initializations() == 0)
        return CO_E_NOTINITIALIZED;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (classId == CLSID_DirectMusicLoader)
    {
        if (!(interfaceId == IID_IDirectMusicLoader8))
            return E_NOINTERFACE;
        *object = sdlmusic::newLoader();
        return S_OK;
    }
    if (classId == CLSID_DirectMusicPerformance)
    {
        if (!(interfaceId == IID_IDirectMusicPerformance8))
            return E_NOINTERFACE;
        *object = sdlmusic::newPerformance();
        return S_OK;
    }
    return REGDB_E_CLASSNOTREG;
}
