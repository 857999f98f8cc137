#include "platform/win32.h"

#include "platform/sdl/boxplacement.h"
#include "platform/sdl/boxtext.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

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
    int result = 0;
    {
        const BoxPlacement placement(caption);
        // The error report calls this while it handles a failure, maybe the lack of memory: the
        // text is shown as it is when no wrapped copy can be made.
        std::string wrapped;
        const char* shown = text;
        try
        {
            wrapped = wrapText(text, boxColumns(placement.area().w));
            shown = wrapped.c_str();
        }
        catch (const std::exception&)
        {
        }
        SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                    IDOK, "OK"};
        const SDL_MessageBoxData box{(type & MB_ICONHAND) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                                     nullptr, caption, shown, 1, &ok, nullptr};
        int pressed = 0;
        result = SDL_ShowMessageBox(&box, &pressed);
    }
    if (result != 0)
        std::fprintf(stderr, "(the message box could not be shown: %s)\n", SDL_GetError());
    return IDOK;
}
