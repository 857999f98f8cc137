/*
 * Turns a caught exception into the text of an error box and ends the process. Both overloads of
 * reportUnrecoverableError build their text through reportText and hand it to report, which never
 * returns. The steps before the box run inside attempt, so a std::exception thrown by one of them
 * is dropped and the next still runs.
 */
#include "game/mkwerrorreport.h"

#include "core/kor.h"
#include "game/mkwsound.h"
#include "platform/win32.h"

#include <cstdlib>
#include <exception>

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
    catch (const std::exception&)
    {
    }
}
std::string reportText(const std::string& fileName, const std::string& line, const char* description)
{
    std::string text = APOLOGY;
    text += "\n\nProduct: Murkwell 1.0\nFilename: ";
    text += fileName;
    text += "\nLine: ";
    text += line;
    text += "\nDescription: ";
    text += description;
    return text;
}

[[noreturn]] void report(const std::string& text)
{
    attempt(stopCurrentTrack);
    // Without a window there is nothing to minimise, and the report goes straight on to the core
    // update.
    if (KORWindow* window = coreWindow())
        attempt([window] { window->setState(WINDOW_STATE_MINIMIZED); });
    attempt(updateCore);
    // The box has no owner window, so it does not depend on the state of the game's own. The call
    // blocks until the user closes the box.
    MessageBoxA(nullptr, text.c_str(), CAPTION, MB_ICONHAND | MB_TOPMOST);
    // std::exit destroys static objects but does not unwind the stack, so destructors of the
    // callers' local objects do not run.
    std::exit(EXIT_FAILURE);
}
} // namespace

std::string unrecoverableErrorText(const DBGException& exception)
{
    return reportText(exception.fileName(), std::to_string(exception.lineNumber()), exception.what());
}

std::string unrecoverableErrorText(const std::exception& exception)
{
    return reportText("unknown", "unknown", exception.what());
}

void reportUnrecoverableError(const DBGException& exception)
{
    report(unrecoverableErrorText(exception));
}

void reportUnrecoverableError(const std::exception& exception)
{
    report(unrecoverableErrorText(exception));
}
