#include "platform/shared/windowclass.h"

// There are no icon or cursor resources: a class keeps the system's.
HICON LoadIconA(HINSTANCE, LPCSTR)
{
    return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR)
{
    return nullptr;
}

namespace windowclass
{
bool isComplete(const WNDCLASSEXA* windowClass)
{
    return windowClass && windowClass->cbSize == sizeof(WNDCLASSEXA) && windowClass->lpfnWndProc &&
           windowClass->lpszClassName;
}
} // namespace windowclass
