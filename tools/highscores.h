#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{
struct ScoreRecord
{
    std::string name;
    std::int32_t score = 0;
};

// The first table a fresh installation ships: ten records, highest first, LF line ends.
std::string defaultScoreTable();

// Writes the default table unless the file exists; true when it wrote it.
bool writeScoreTableIfMissing(const std::string& path);

// Reads the first ten records as the game does: a name line of at most 255 characters, a
// number after white space, the rest of its line. Throws std::runtime_error when the text
// ends before the tenth record's line break.
std::vector<ScoreRecord> readScoreTable(const std::string& text);
} // namespace tools
