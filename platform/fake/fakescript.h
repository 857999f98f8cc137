#pragma once

// What a fake answers and what it saw: scripted results per call, and the log of calls.

#include "platform/win32.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace fake
{
struct CallScript
{
    // Results by call name ("Mouse.Acquire"), each used once, front first.
    std::map<std::string, std::deque<HRESULT>> results;
    // Every call in order, with its arguments ("Mouse.SetCooperativeLevel(0x15)").
    std::vector<std::string> calls;

    // Logs the call and answers its next scripted result, else the fallback.
    HRESULT answer(const std::string& name, const std::string& arguments, HRESULT fallback);
    void log(const std::string& call) { calls.push_back(call); }
};

// "0x15" for 21.
std::string hex(unsigned long long value);
} // namespace fake
