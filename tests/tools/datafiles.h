#pragma once

#include "tools/fileio.h"
#include "tools/pxtfile.h"

#include <string>

// The files the build generated into the game's working folder.
std::string runPath(const std::string& file);
tools::Bytes runFile(const std::string& file);
tools::Image runTexture(const std::string& file);

// Channels of a 0xAARRGGBB word.
inline unsigned alphaOf(std::uint32_t p) { return p >> 24; }
inline unsigned redOf(std::uint32_t p) { return (p >> 16) & 0xFF; }
inline unsigned greenOf(std::uint32_t p) { return (p >> 8) & 0xFF; }
inline unsigned blueOf(std::uint32_t p) { return p & 0xFF; }
