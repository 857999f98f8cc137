#pragma once

// Texts that live for the whole run: error descriptions are handed out as bare pointers.

#include <string>

namespace runtext
{
// A copy of the text that stays valid until the process ends; equal texts share one copy.
const char* keep(const std::string& text);
} // namespace runtext
