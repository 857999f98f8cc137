#pragma once

// The report of an unrecoverable error: the one place where a DBGException is caught.

#include "foundation/dbgexception.h"

#include <string>

// The box's text: the apology, an empty line, the product, and the exception's file name, line
// and text, one a line.
std::string unrecoverableErrorText(const DBGException& exception);
// Stops the music, minimises the window, updates the core once, shows the report in a topmost
// error box and ends the process with exit code 0, closing nothing. A failure of one of the
// first three steps is passed over, so that the box always shows.
[[noreturn]] void reportUnrecoverableError(const DBGException& exception);
