#pragma once

// UTF-8 and UTF-16 (in WCHAR units) for file names.

#include "platform/win32.h"

#include <optional>
#include <string>

namespace widetext
{
// The UTF-16 units of UTF-8 text; none for a sequence that is not valid UTF-8.
std::optional<std::basic_string<WCHAR>> fromUtf8(const char* text, std::size_t bytes);
// UTF-8 of zero-terminated UTF-16; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(const WCHAR* text);

// MultiByteToWideChar on top of fromUtf8, for both back ends.
int multiByteToWide(UINT codePage, LPCSTR text, int bytes, LPWSTR wide, int units);
} // namespace widetext
