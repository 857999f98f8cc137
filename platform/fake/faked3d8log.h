#pragma once

// What the fake Direct3D objects share: scripted results, object names and the call log.

#include "platform/fake/faked3d8.h"

#include <string>

namespace fake
{
// The next scripted answer of a method, D3D_OK when none is left.
HRESULT scriptedResult(const std::string& method);

// Gives a new object its log name: the kind and the next number of that kind.
std::string nameNew(const void* object, const std::string& kind);

void logCall(const std::string& line);

std::string hex(DWORD value);
std::string floats(const float* values, int count); // "[a b c]"
} // namespace fake
