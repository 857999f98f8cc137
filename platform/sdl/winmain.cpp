#include "platform/win32.h"

// The program starts in WinMain; the command line is not passed on.
int main()
{
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
}
