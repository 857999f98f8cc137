#pragma once

// The report of an unrecoverable error: the one place where a failure is caught.

#include "foundation/dbgexception.h"

#include <exception>
#include <string>

// The box's text: the apology, an empty line, the product, and the exception's file name, line
// and text, one a line.
std::string unrecoverableErrorText(const DBGException& exception);
// The same for an exception of the standard library, which does not tell where it came from:
// file name and line read "unknown".
std::string unrecoverableErrorText(const std::exception& exception);
// Stops the music, minimises the window, updates the core once, shows the report in a topmost
// error box and ends the process with exit code 1, closing nothing. A failure of one of the
// first three steps is passed over, so that the box always shows.
[[noreturn]] void reportUnrecoverableError(const DBGException& exception);
[[noreturn]] void reportUnrecoverableError(const std::exception& exception);
