/*
 * Turns result codes into readable text. Failures with a text of their own get a fresh code from a
 * counter, and a shared map leads from that code back to the text. A lookup tries this map first,
 * then the fixed system codes, and finally builds a message showing the number.
 */
#include "platform/dxerr8.h"

#include "platform/dinput8.h"
#include "platform/dmusic.h"
#include "platform/sdl/failures.h"
#include "platform/shared/runtext.h"

#include <cstdio>
#include <map>

namespace sdlfailures
{
namespace
{
std::map<HRESULT, const char*>& texts()
{
    static std::map<HRESULT, const char*> described;
    return described;
}
} // namespace

HRESULT described(const std::string& text)
{
    // Failure codes with the customer bit: no system code looks like them.
    static std::uint32_t next = 0;
    // The first call gives 0xA0000001. The mask keeps the counter to 28 bits, so it cannot disturb
    // the leading A, which holds the failure and customer bits. Equal texts still get separate
    // codes.
    const auto code = static_cast<HRESULT>(0xA0000000u | (++next & 0x0FFFFFFFu));
    texts()[code] = runtext::keep(text);
    return code;
}

const char* descriptionOf(HRESULT result)
{
    const auto it = texts().find(result);
    return it == texts().end() ? nullptr : it->second;
}
} // namespace sdlfailures

const char* DXGetErrorDescription8A(HRESULT result)
{
    if (const char* text = sdlfailures::descriptionOf(result))
        return text;
    // Several DirectInput names are aliases of general codes and need no case of their own:
    // DIERR_OTHERAPPHASPRIO is E_ACCESSDENIED, which is why that text speaks of a device.
    switch (result)
    {
    case S_OK: return "The operation completed successfully.";
    case S_FALSE: return "The operation had no effect.";
    case DMUS_S_PARTIALLOAD: return "The object could only be loaded partially.";
    case E_FAIL: return "An unspecified failure occurred.";
    case E_NOTIMPL: return "The operation is not supported.";
    case E_NOINTERFACE: return "The object does not support the requested interface.";
    case E_POINTER: return "A required pointer was null.";
    case E_PENDING: return "The data is not yet available.";
    case E_ACCESSDENIED: return "Another application has priority access to the device.";
    case E_HANDLE: return "The window handle is not valid.";
    case E_OUTOFMEMORY: return "Out of memory.";
    case E_INVALIDARG: return "An invalid parameter was passed.";
    case CLASS_E_NOAGGREGATION: return "The object cannot be created as part of another object.";
    case REGDB_E_CLASSNOTREG: return "The class or device is not known.";
    case CO_E_NOTINITIALIZED: return "COM has not been initialized.";
    case DIERR_INPUTLOST: return "Access to the input device has been lost; it must be acquired again.";
    case DIERR_NOTACQUIRED: return "The input device is not acquired.";
    case DIERR_ACQUIRED: return "The operation cannot be done while the device is acquired.";
    case DIERR_NOTINITIALIZED: return "The object has not been initialized.";
    case DMUS_E_NOT_INIT: return "The performance has not been initialized.";
    case DMUS_E_ALREADY_INITED: return "The performance has already been initialized.";
    case DMUS_E_TYPE_UNSUPPORTED: return "The object type is not supported.";
    case DMUS_E_LOADER_FAILEDOPEN: return "The file could not be opened.";
    default: break;
    }
    // The message takes 26 bytes with its terminator. The buffer ends with this call, so the
    // pointer returned is the one from runtext::keep.
    char text[64];
    std::snprintf(text, sizeof text, "Unknown error 0x%08X.", static_cast<unsigned>(result));
    return runtext::keep(text);
}
