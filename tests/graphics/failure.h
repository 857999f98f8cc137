#pragma once

// The text and file of the report that a call throws.

#include "foundation/dbgexception.h"

#include <gtest/gtest.h>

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

// Expects the call to throw the report of this text from this source file.
template <class Call>
void expectReport(Call&& call, const std::string& text, const std::string& fileName)
{
    const Failure failure = failureOf(call);
    EXPECT_EQ(failure.text, text);
    EXPECT_EQ(failure.fileName, fileName);
}
