#include "platform/shared/widetext.h"

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int bytes, LPWSTR wide, int units)
{
    return widetext::multiByteToWide(codePage, text, bytes, wide, units);
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    // Only the program itself is asked for; any non-null value serves as its handle.
    static char program;
    return moduleName ? nullptr : reinterpret_cast<HMODULE>(&program);
}
