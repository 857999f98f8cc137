/*
 * Builds the default score table and parses tables of the same form, in which a record is a name
 * line followed by a score line. The default text ends with a line break, which readScoreTable
 * needs after the tenth score.
 */
#include "tools/highscores.h"
#include "tools/fileio.h"

#include <limits>
#include <sstream>
#include <stdexcept>

namespace tools
{
namespace
{
constexpr int RECORD_COUNT = 10;
constexpr std::size_t NAME_LIMIT = 255;

const ScoreRecord DEFAULT_RECORDS[RECORD_COUNT] = {
    {"Tarnholt", 10000}, {"Blob Buster", 9000}, {"Shield Keeper", 8000}, {"Vortex Rider", 7000},
    {"Splitter", 6000},  {"Sharpshooter", 5000}, {"Pill Popper", 4000},  {"Gunner", 3000},
    {"Rookie", 2000},    {"Newcomer", 1000}};
} // namespace

std::string defaultScoreTable()
{
    std::string text;
    for (const ScoreRecord& record : DEFAULT_RECORDS)
        text += record.name + "\n" + std::to_string(record.score) + "\n";
    return text;
}

bool writeScoreTableIfMissing(const std::string& path)
{
    if (fileExists(path))
        return false;
    const std::string text = defaultScoreTable();
    writeFile(path, Bytes(text.begin(), text.end()));
    return true;
}

std::vector<ScoreRecord> readScoreTable(const std::string& text)
{
    std::istringstream in(text);
    std::vector<ScoreRecord> records;
    while (records.size() < RECORD_COUNT)
    {
        ScoreRecord record;
        std::getline(in, record.name);
        // getline has already taken the whole line, so the cut part of a long name cannot spill
        // into the score.
        if (record.name.size() > NAME_LIMIT)
            record.name.resize(NAME_LIMIT);
        in >> record.score;
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        // Tested before fail, because text that runs out can set both states. A malformed or too
        // large number stops the stream before its end and reaches the second test.
        if (in.eof())
            throw std::runtime_error("score table ends before its tenth record");
        if (in.fail())
            throw std::runtime_error("score table with a score that is not a number");
        records.push_back(record);
    }
    return records;
}
} // namespace tools
