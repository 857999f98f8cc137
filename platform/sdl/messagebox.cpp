#include "platform/win32.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    text = text ? text : "";
    caption = caption ? caption : "";
    std::fprintf(stderr, "%s\n%s\n", caption, text);
    std::fflush(stderr);

    // No one can answer a box under CI or without a display: the text above is the report.
    const char* ci = std::getenv("CI");
    const char* display = std::getenv("DISPLAY");
    if ((ci && *ci) || !display || !*display)
        return IDOK;
    const Uint32 kind = (type & MB_ICONHAND) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(kind, caption, text, nullptr) != 0)
        std::fprintf(stderr, "(the message box could not be shown: %s)\n", SDL_GetError());
    return IDOK;
}
