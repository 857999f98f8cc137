/*
 * Logs a call and picks its answer: the next queued result under that name, or the caller's
 * fallback. The call is logged even if the scripted answer is a failure.
 */
#include "platform/fake/fakescript.h"

#include <cstdio>

namespace fake
{
HRESULT CallScript::answer(const std::string& name, const std::string& arguments, HRESULT fallback)
{
    log(arguments.empty() ? name : name + "(" + arguments + ")");
    auto it = results.find(name);
    if (it == results.end() || it->second.empty())
        return fallback;
    // Copied before pop_front() destroys the element.
    const HRESULT result = it->second.front();
    it->second.pop_front();
    return result;
}

std::string hex(unsigned long long value)
{
    char text[24];
    // The longest text, "0x" with 16 digits and the terminator, takes 19 of the 24 characters.
    std::snprintf(text, sizeof text, "0x%llx", value);
    return text;
}
} // namespace fake
