/*
 * Holds the state that the fake Direct3D objects share: d3d8() with its scripted results and call
 * log, and a private table of object names. A constructor registers its object with nameNew(), and
 * later log lines find it again with nameOf(). resetD3D8() replaces both parts together, so
 * numbering starts over with the log.
 */
#include "platform/fake/faked3d8log.h"

#include <cstdio>
#include <sstream>

namespace fake
{
namespace
{
struct Names
{
    std::map<const void*, std::string> names;
    std::map<std::string, int> counts;
};

Names& names()
{
    static Names state;
    return state;
}
} // namespace

D3D8& d3d8()
{
    static D3D8 state;
    return state;
}

void resetD3D8()
{
    // Release the fake's objects first: one that outlives the reset would later be subtracted from
    // live counts that no longer include it.
    d3d8() = D3D8{};
    names() = Names{};
}

HRESULT scriptedResult(const std::string& method)
{
    auto found = d3d8().results.find(method);
    // A queue stays in the map after its last result is taken, so emptiness is tested before
    // front().
    if (found == d3d8().results.end() || found->second.empty())
        return D3D_OK;
    const HRESULT result = found->second.front();
    found->second.pop_front();
    return result;
}

std::string nameNew(const void* object, const std::string& kind)
{
    std::string name = kind + std::to_string(++names().counts[kind]);
    // Assignment replaces an old entry: names are not removed when objects die, and a new object
    // may get a reused address.
    names().names[object] = name;
    return name;
}

std::string nameOf(const void* object)
{
    if (object == nullptr)
        return "null";
    auto found = names().names.find(object);
    return found == names().names.end() ? "unknown" : found->second;
}

void logCall(const std::string& line)
{
    d3d8().calls.push_back(line);
}

std::string hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

std::string floats(const float* values, int count)
{
    std::ostringstream text;
    text << '[';
    for (int i = 0; i < count; ++i)
        text << (i ? " " : "") << values[i] + 0.0f; // no "-0"
    text << ']';
    return text.str();
}
} // namespace fake
