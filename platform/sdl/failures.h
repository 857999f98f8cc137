#pragma once

// Failures that carry their own description (a file name, a reason from SDL).

#include "platform/win32.h"

#include <string>

namespace sdlfailures
{
// A failure code of its own whose DXGetErrorDescription8A text is the given text.
HRESULT described(const std::string& text);
// The text of such a code; null for any other code.
const char* descriptionOf(HRESULT result);
} // namespace sdlfailures
