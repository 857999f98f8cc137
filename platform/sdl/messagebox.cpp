/*
 * Reports a message on stderr and then, if someone can be there to read it, in an SDL box with one
 * OK button. All paths return IDOK, so a caller cannot learn from the result whether the box
 * appeared.
 */
#include "platform/win32.h"

#include "platform/sdl/boxplacement.h"
#include "platform/sdl/boxtext.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    text = text ? text : "";
    caption = caption ? caption : "";
    // Written and flushed before anything else, so the report is out even while the box blocks or
    // when it fails.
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
        // The text is wrapped to the width of the area the placement reports, so the placement has
        // to be made first.
        const std::string shown = wrapText(text, boxColumns(placement.area().w));
        SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                    IDOK, "OK"};
        const SDL_MessageBoxData box{(type & MB_ICONHAND) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                                     nullptr, caption, shown.c_str(), 1, &ok, nullptr};
        // SDL reports the chosen button here; with a single button there is nothing to decide from
        // it.
        int pressed = 0;
        result = SDL_ShowMessageBox(&box, &pressed);
    }
    if (result != 0)
        std::fprintf(stderr, "(the message box could not be shown: %s)\n", SDL_GetError());
    return IDOK;
}
