#include "game/mkwerrorreport.h"

#include "core/kor.h"
#include "game/mkwsound.h"
#include "platform/win32.h"

#include <cstdlib>

namespace
{
const char* const CAPTION = "Murkwell unrecoverable error";
const char* const APOLOGY =
    "Unfortunately Murkwell has encountered an unrecoverable error. If this problem persists please contact our "
    "support at available from the start menu. In your mail try to specify as closely as possible under which "
    "circumstance(s) this error message shows up. Also please include the error information provided below. "
    "Thanks in advance for helping us to improve this game.";

// A second failure while the report gets ready (the input device that failed is read again) must
// not hide the first one: the box is shown in every case.
template <typename Step>
void attempt(Step step)
{
    try
    {
        step();
    }
    catch (const DBGException&)
    {
    }
}
} // namespace

std::string unrecoverableErrorText(const DBGException& exception)
{
    std::string text = APOLOGY;
    text += "\n\nProduct: Murkwell 1.0\nFilename: ";
    text += exception.fileName();
    text += "\nLine: ";
    text += std::to_string(exception.lineNumber());
    text += "\nDescription: ";
    text += exception.what();
    return text;
}

void reportUnrecoverableError(const DBGException& exception)
{
    const std::string text = unrecoverableErrorText(exception);
    attempt(stopCurrentTrack);
    if (KORWindow* window = coreWindow())
        attempt([window] { window->setState(WINDOW_STATE_MINIMIZED); });
    attempt(updateCore);
    MessageBoxA(nullptr, text.c_str(), CAPTION, MB_ICONHAND | MB_TOPMOST);
    std::exit(0);
}
