#pragma once

// Window classes as both back ends take them.

#include "platform/win32.h"

namespace windowclass
{
// A class that can be registered: a record of the right size with a procedure and a name.
bool isComplete(const WNDCLASSEXA* windowClass);
} // namespace windowclass
