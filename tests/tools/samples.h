/*
 * Holds the table of samples that both the decoding tests and the playing tests run through, so a
 * row added here gives a new case in each suite. The two functions turn a row into readable text
 * for GoogleTest.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct Sample
{
    const char* file;
    double shortest; // seconds
    double longest;
};

// The game's samples in identifier order, with the lengths their occasions allow.
inline constexpr Sample SAMPLES[] = {
    {"pillpillbounce.wav", 0.08, 0.10},   {"pillblobbounce.wav", 0.10, 0.12}, {"blobblobbounce.wav", 0.12, 0.16},
    {"pillexplosion.wav", 0.20, 0.30},    {"bulletexplosion.wav", 0.12, 0.18}, {"blobexplosion.wav", 0.35, 0.45},
    {"redpill.wav", 0.45, 0.55},          {"greenpill.wav", 0.40, 0.50},       {"yellowpill.wav", 0.45, 0.55},
    {"firegun.wav", 0.15, 0.20},          {"reloadgun.wav", 0.05, 0.12},       {"activatemenuitem.wav", 0.06, 0.08},
    {"selectmenuitem.wav", 0.14, 0.18},
};

// GoogleTest finds this overload through the argument's type; without it a failure would print the
// struct's raw bytes.
inline void PrintTo(const Sample& sample, std::ostream* out)
{
    *out << sample.file;
}

inline std::string sampleName(const testing::TestParamInfo<Sample>& info)
{
    const std::string name = info.param.file;
    return name.substr(0, name.find('.'));
}
