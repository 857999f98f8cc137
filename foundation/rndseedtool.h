#pragma once

#include <cstdint>

// Sources of a seed, combined by bitwise or.
constexpr std::uint32_t SEED_CLOCK = 0x1;     // processor clock ticks
constexpr std::uint32_t SEED_COUNTER = 0x2;   // calls of makeSeed so far, this one included
constexpr std::uint32_t SEED_SECOND = 0x4;    // UTC calendar fields from here on
constexpr std::uint32_t SEED_MINUTE = 0x8;
constexpr std::uint32_t SEED_HOUR = 0x10;
constexpr std::uint32_t SEED_WEEKDAY = 0x20;
constexpr std::uint32_t SEED_MONTHDAY = 0x40;
constexpr std::uint32_t SEED_YEARDAY = 0x80;
constexpr std::uint32_t SEED_MONTH = 0x100;
constexpr std::uint32_t SEED_YEAR = 0x200;

// The sum of the selected sources modulo 2^32, scrambled.
std::uint32_t makeSeed(std::uint32_t flags);
