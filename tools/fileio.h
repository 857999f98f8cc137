#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{
using Bytes = std::vector<std::uint8_t>;

// Whole-file binary reads and writes; both throw std::runtime_error naming the file.
Bytes readFile(const std::string& path);
void writeFile(const std::string& path, const Bytes& bytes);
bool fileExists(const std::string& path);

void putBigEndian32(Bytes& out, std::uint32_t value);
void putLittleEndian32(Bytes& out, std::uint32_t value);
void putLittleEndian16(Bytes& out, std::uint16_t value);
} // namespace tools
