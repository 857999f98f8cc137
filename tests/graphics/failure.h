#pragma once

// The text and file of the report that a call throws.

#include "foundation/dbgexception.h"

#include <string>

struct Failure
{
    std::string text;
    std::string fileName;
};

template <class Call>
Failure failureOf(Call&& call)
{
    try
    {
        call();
    }
    catch (const DBGException& e)
    {
        return Failure{e.what(), e.fileName()};
    }
    return Failure{"no failure", ""};
}
