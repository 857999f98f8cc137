/*
 * Checks the score table from three sides: the shipped file, what the reader accepts or refuses,
 * and the writer's rule of leaving an existing file alone. A record is a name line followed by a
 * score line, and the reader wants ten of them.
 */
#include "datafiles.h"
#include "tools/highscores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <stdexcept>

namespace
{
std::string text(const tools::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(ScoreFile, ShippedTableHasTwentyLinesAndLoadsHighestFirst)
{
    const std::string table = text(runFile("highscores.txt"));
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 20);
    EXPECT_EQ(table.back(), '\n');
    EXPECT_EQ(table.find('\r'), std::string::npos);
    const std::vector<tools::ScoreRecord> records = tools::readScoreTable(table);
    ASSERT_EQ(records.size(), 10u);
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_GT(records[i - 1].score, records[i].score);
}

TEST(ScoreFile, ReadingNeedsTenCompleteRecords)
{
    const std::string full = tools::defaultScoreTable();
    // Searching from size() - 2 skips the final break and finds the one before the last score; the
    // next search finds the one before the last name, which is kept. "A\n2\nB\n1\n" would become
    // "A\n2\n".
    const std::string nineRecords = full.substr(0, full.rfind('\n', full.rfind('\n', full.size() - 2) - 1) + 1);
    const std::string noFinalBreak = full.substr(0, full.size() - 1);
    EXPECT_THROW(tools::readScoreTable(nineRecords), std::runtime_error);
    EXPECT_THROW(tools::readScoreTable(noFinalBreak), std::runtime_error);

    // Blank lines and spaces before a score, text after it and an eleventh record are accepted.
    std::string loose = full;
    loose.replace(loose.find("10000"), 5, "\n  10000 points");
    loose += "Extra\n1\n";
    const std::vector<tools::ScoreRecord> records = tools::readScoreTable(loose);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0].score, 10000);
    EXPECT_EQ(records[1].name, "Blob Buster");
}

TEST(ScoreFile, IsWrittenOnlyWhereThereIsNone)
{
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("murkwell-scores-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "highscores.txt").string();

    EXPECT_TRUE(tools::writeScoreTableIfMissing(path));
    EXPECT_EQ(text(tools::readFile(path)), tools::defaultScoreTable());

    // One record is too few for the reader, yet the file must stay: the writer goes by existence,
    // not by content.
    const std::string played = "Player\n123456\n";
    tools::writeFile(path, tools::Bytes(played.begin(), played.end()));
    EXPECT_FALSE(tools::writeScoreTableIfMissing(path));
    EXPECT_EQ(text(tools::readFile(path)), played);
    std::filesystem::remove_all(folder);
}
} // namespace
