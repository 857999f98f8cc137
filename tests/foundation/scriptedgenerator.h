/*
 * Feeds a tool draws chosen by the test: next() takes them from the front of a deque that the test
 * can go on filling. An empty deque throws, which exposes a tool that draws more often than
 * planned.
 */
#pragma once

#include "foundation/rndgenerator.h"

#include <deque>
#include <memory>
#include <stdexcept>

// Returns the scripted draws in order; clones share the script.
class ScriptedGenerator : public RNDGenerator
{
public:
    explicit ScriptedGenerator(std::shared_ptr<std::deque<double>> draws) : mDraws(std::move(draws)) {}

    double next() override
    {
        if (mDraws->empty())
            throw std::logic_error("no draw scripted");
        const double x = mDraws->front();
        mDraws->pop_front();
        return x;
    }
    // State and seed calls leave the script alone, so a pop does not bring draws back.
    void popState() override {}
    void pushState() override {}
    void setSeed(std::int32_t) override {}
    RNDGenerator* clone() const override { return new ScriptedGenerator(mDraws); }

private:
    std::shared_ptr<std::deque<double>> mDraws;
};
