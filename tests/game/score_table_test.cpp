/*
 * Checks how the high score table is read, ranked, extended, saved and drawn on the fakes. The
 * table is state shared by the whole program: a test loads it from a file in its working folder,
 * looks at scoreTable() and closes it again, because a second load of an open table fails.
 * addHighscore changes the table in memory and then rewrites the file, so a failed save leaves the
 * two different. The saving tests tell a rename from a write in place by the file's inode, and
 * bring about failures with a folder under the temporary file's name, a file size limit or
 * withdrawn permissions. Those limits reach beyond the table, so they are held in short blocks and
 * undone before the results are checked.
 */
#include "game/mkwscore.h"
#include "graphics/pxttext.h"
#include "tests/game/drawlog.h"
#include "tests/game/scorefixture.h"
#include "tests/graphics/failure.h"
#include "tests/platform/deadline.h"
#include "tests/platform/notregularfiles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

using ScoreTable = ScoreFixture;

// Copies the table into plain values in its own order, so that one matcher checks order, names and
// scores together and a mismatch prints readable pairs.
std::vector<std::pair<std::string, int>> namesAndScores()
{
    std::vector<std::pair<std::string, int>> rows;
    for (const MKWScoreRecord* record : scoreTable())
        rows.emplace_back(record->name(), record->score());
    return rows;
}

TEST_F(ScoreTable, LoadsTheShippedFileHighestFirstWithRanksAndLabels)
{
    // The shipped table takes the place of the fixture's ten records, so this also proves that the
    // file delivered with the game can be loaded.
    writeText(scoreFile(), readText(std::filesystem::path(MURKWELL_RUN_DIR) / "highscores.txt"));
    loadScoreTable();
    const std::vector<MKWScoreRecord*>& table = scoreTable();
    ASSERT_EQ(table.size(), 10u);
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i]->rank(), static_cast<int>(i + 1));
        EXPECT_EQ(table[i]->rankLabel()->text(), std::to_string(i + 1) + ".");
        EXPECT_EQ(table[i]->nameLabel()->text(), table[i]->name());
        EXPECT_EQ(table[i]->scoreLabel()->text(), std::to_string(table[i]->score()) + "p.");
        // The first row has no row above it. Equal neighbours are allowed, as equal scores may
        // share the table.
        if (i > 0)
        {
            EXPECT_GE(table[i - 1]->score(), table[i]->score());
        }
    }
    closeScoreTable();
    EXPECT_TRUE(scoreTable().empty());
}

TEST_F(ScoreTable, SortsWhatItReadsAndAcceptsLooseScoreLines)
{
    // Lowest first, two equal scores, a negative one, an empty name and one of spaces, blank lines
    // and spaces before a score, text after it, and an eleventh record that is ignored.
    writeText(scoreFile(), "Low\n-5\n"
                           "\n0\n"
                           "  Spaced\n\n   300 points\n"
                           "First 500\n500\n"
                           "Second 500\n 500\n"
                           "   \n700\n"
                           "Big\n2147483647\n"
                           "Small\n-2147483648\n"
                           "Mid\n400xyz\n"
                           "Top\n900\n"
                           "Eleventh\n99999\n");
    // Ten records are taken in file order and then sorted. Eleventh would be second with 99999 had
    // it been read. The equal scores of First 500 and Second 500 keep their order from the file.
    // The blank line before "   300 points" is skipped, 300 is read and the rest of that line is
    // dropped, so that it does not become the next name.
    loadScoreTable();
    EXPECT_THAT(namesAndScores(),
                ElementsAre(Pair("Big", 2147483647), Pair("Top", 900), Pair("   ", 700), Pair("First 500", 500),
                            Pair("Second 500", 500), Pair("Mid", 400), Pair("  Spaced", 300), Pair("", 0),
                            Pair("Low", -5), Pair("Small", -2147483648)));
    EXPECT_EQ(scoreTable().back()->scoreLabel()->text(), "-2147483648p.");
    EXPECT_EQ(scoreTable().back()->rankLabel()->text(), "10.");
    closeScoreTable();
}

// A CR before a line break belongs to the line break; any other CR is part of the name.
TEST_F(ScoreTable, ReadsCarriageReturnLineFeedAsALineBreakAndRewritesLineFeeds)
{
    // The records before Ivy just get CR LF line ends. The last two also carry CRs of their own:
    // "I\rvy" keeps the one in its middle, and of the two after Jo the first stays in the name
    // while the second goes with the line feed.
    std::string crlf;
    for (const char c : TEN_RECORDS.substr(0, TEN_RECORDS.rfind("Ivy")))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeText(scoreFile(), crlf + "I\rvy\r\n2000\r\n" + "Jo\r\r\n1000\r\n");
    loadScoreTable();
    EXPECT_THAT(namesAndScores(),
                ElementsAre(Pair("Ada", 10000), Pair("Bo", 9000), Pair("Cy", 8000), Pair("Di", 7000), Pair("Ed", 6000),
                            Pair("Flo", 5000), Pair("Gus", 4000), Pair("Hal", 3000), Pair("I\rvy", 2000),
                            Pair("Jo\r", 1000)));
    EXPECT_EQ(scoreTable().front()->nameLabel()->text(), "Ada");

    // Kim equals Flo's 5000 and goes below her, which pushes the tenth record out of the table.
    addHighscore("Kim", 5000);
    const std::string written = readText(scoreFile());
    EXPECT_EQ(written, tableText({{"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000}, {"Ed", 6000},
                                  {"Flo", 5000}, {"Kim", 5000}, {"Gus", 4000}, {"Hal", 3000}, {"I\rvy", 2000}}));
    // This search can find nothing only because "Jo\r" has dropped out: its name followed by a
    // plain line feed would itself read as CR LF. The CR inside "I\rvy" stands before a letter and
    // does not match.
    EXPECT_EQ(written.find("\r\n"), std::string::npos);
    closeScoreTable();
}

TEST_F(ScoreTable, KeepsTheFirst255CharactersOfALongName)
{
    // The 45 characters beyond the limit must be skipped up to the line break, or they would be
    // read as the score. The record stands first in the file, so it is among the ten that are read
    // and Jo is the eleventh; with 50 points it then sorts to the end.
    const std::string longName(300, 'x');
    writeText(scoreFile(), longName + "\n50\n" + TEN_RECORDS);
    loadScoreTable();
    EXPECT_EQ(scoreTable().back()->name(), std::string(255, 'x'));
    EXPECT_EQ(scoreTable().back()->score(), 50);
    EXPECT_EQ(scoreTable().front()->name(), "Ada");
    closeScoreTable();
}

TEST_F(ScoreTable, AFileItCannotReadWholeStopsTheProgram)
{
    // Cuts the text just before the last name, which leaves nine whole records.
    const std::string nineRecords = TEN_RECORDS.substr(0, TEN_RECORDS.rfind("Jo\n"));
    // The failure is the text of the check that did not hold. Running out of text shows as eof,
    // also for a last score without a line break, where reading the digits runs into the end of
    // the file. 2147483648 is one more than a 32-bit int holds, so reading it sets the stream's
    // fail bit.
    const struct
    {
        const char* what;
        std::string text; // empty: no file
        const char* failure;
    } cases[] = {
        {"missing", "", "file.is_open()"},
        {"empty", "\n", "!file.eof()"},
        {"nine records", nineRecords, "!file.eof()"},
        {"no final line break", TEN_RECORDS.substr(0, TEN_RECORDS.size() - 1), "!file.eof()"},
        {"tenth score missing", nineRecords + "Jo\n", "!file.eof()"},
        {"a score that is no number", "Ada\nmany\n" + TEN_RECORDS, "!file.fail()"},
        {"a score beyond 32 bits", "Ada\n2147483648\n" + TEN_RECORDS, "!file.fail()"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(scoreFile());
        if (!c.text.empty())
            writeText(scoreFile(), c.text);
        // No table is open after a refused load, so the loop goes on without a close, and the next
        // load is not rejected for finding a table already open.
        const Failure failure = failureOf([] { loadScoreTable(); });
        EXPECT_EQ(failure.text, c.failure);
        EXPECT_EQ(failure.fileName, "mkwscore.cpp");
        EXPECT_TRUE(scoreTable().empty()) << "nothing is built from a file that cannot be read";
    }
}

// What is no regular file is not read: a named pipe once waited for ever for a writer.
TEST_F(ScoreTable, WhatIsNoRegularFileFailsToOpenAsAMissingFile)
{
    // Each round clears the name with remove_all, which also takes away a folder with contents,
    // where remove would throw. The assertion around placeAt stops the test when the item cannot
    // be put there; otherwise the load would be tried on a missing file and fail with the very
    // same text.
    for (const testsupport::NotRegularFile& standIn : testsupport::notRegularFiles())
    {
        SCOPED_TRACE(standIn.what);
        std::filesystem::remove_all(scoreFile());
        ASSERT_NO_FATAL_FAILURE(standIn.placeAt(scoreFile()));
        // A load that blocks would never come back to fail an expectation, so a time limit is set
        // before it, anew for each item.
        const testsupport::Deadline deadline(std::chrono::seconds(10), std::string("loading a ") + standIn.what);
        const Failure failure = failureOf([] { loadScoreTable(); });
        EXPECT_EQ(failure.text, "file.is_open()");
        EXPECT_EQ(failure.fileName, "mkwscore.cpp");
        EXPECT_TRUE(scoreTable().empty());
    }
}

// The file is streamed: a name line longer than any read of it, its CR LF at or past a read's end.
TEST_F(ScoreTable, ReadsThroughANameLineOfAnyLength)
{
    // With reads of 4096 bytes, 4095 characters put the CR last in the first read and the LF first
    // in the second; 4096 characters put both into the second; 100000 characters span 25 reads.
    for (const std::size_t length : {4095u, 4096u, 100000u})
    {
        SCOPED_TRACE(length);
        writeText(scoreFile(), std::string(length, 'x') + "\r\n50\r\n" + TEN_RECORDS);
        loadScoreTable();
        EXPECT_EQ(scoreTable().back()->name(), std::string(255, 'x'));
        EXPECT_EQ(scoreTable().back()->score(), 50);
        EXPECT_EQ(scoreTable().front()->name(), "Ada");
        closeScoreTable();
    }
}

TEST_F(ScoreTable, ANewEntryIsPlacedAndTheFileRewrittenWhole)
{
    loadScoreTable();
    // The entries build on one another, so their order matters: each expected table is the result
    // of that entry and those above it. Once Anonymous has pushed Ivy out, the lowest score is
    // Hal's 3000. The next entry equals it and stays outside; 3001 beats it and takes the last
    // place.
    const struct
    {
        const char* name;
        int score;
        std::vector<std::pair<std::string, int>> expected;
    } entries[] = {
        // Equal to Flo: below her; Jo drops out.
        {"Kim", 5000,
         {{"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000}, {"Ed", 6000}, {"Flo", 5000}, {"Kim", 5000},
          {"Gus", 4000}, {"Hal", 3000}, {"Ivy", 2000}}},
        // An empty name enters as Anonymous, at the top.
        {"", 20000,
         {{"Anonymous", 20000}, {"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000}, {"Ed", 6000},
          {"Flo", 5000}, {"Kim", 5000}, {"Gus", 4000}, {"Hal", 3000}}},
        // Equal to the lowest: nothing changes but the file is written again; spaces stay a name.
        {"  ", 3000,
         {{"Anonymous", 20000}, {"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000}, {"Ed", 6000},
          {"Flo", 5000}, {"Kim", 5000}, {"Gus", 4000}, {"Hal", 3000}}},
        {"  ", 3001,
         {{"Anonymous", 20000}, {"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000}, {"Ed", 6000},
          {"Flo", 5000}, {"Kim", 5000}, {"Gus", 4000}, {"  ", 3001}}},
    };
    for (const auto& entry : entries)
    {
        SCOPED_TRACE(entry.score);
        // Without the old file, the text found afterwards must come from this save, also in the
        // round that leaves the table unchanged.
        std::filesystem::remove(scoreFile());
        addHighscore(entry.name, entry.score);
        EXPECT_THAT(namesAndScores(), ElementsAreArray(entry.expected));
        // The ranks belong to the places and not to the records: whoever is moved down by a new
        // entry must get a new label.
        for (std::size_t i = 0; i < scoreTable().size(); ++i)
            EXPECT_EQ(scoreTable()[i]->rankLabel()->text(), std::to_string(i + 1) + ".");
        EXPECT_EQ(readText(scoreFile()), tableText(entry.expected));
    }
    EXPECT_FALSE(std::filesystem::exists(workingFolder() / "highscores.txt.tmp"));
    closeScoreTable();

    // What was written reads back as the same table.
    loadScoreTable();
    EXPECT_THAT(namesAndScores(), ElementsAreArray(entries[3].expected));
    closeScoreTable();
}

// The fixture's table after Kim enters with 5000.
const std::string WITH_KIM = tableText({{"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000}, {"Ed", 6000},
                                        {"Flo", 5000}, {"Kim", 5000}, {"Gus", 4000}, {"Hal", 3000}, {"Ivy", 2000}});

// Files of this process cannot grow beyond the size while it lives: writes past it fail.
class FileSizeLimit
{
public:
    // Lowers the soft limit alone, so that the destructor may raise it again without privileges; a
    // soft limit above the hard one would be refused, hence the min. SIGXFSZ ends a process by
    // default. It is ignored before the limit takes effect, so that a write past the limit returns
    // an error to the program instead.
    explicit FileSizeLimit(rlim_t size)
    {
        getrlimit(RLIMIT_FSIZE, &mPrevious);
        rlimit limit = mPrevious;
        limit.rlim_cur = std::min(size, mPrevious.rlim_max);
        mHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in the opposite order: the limit goes first, so that no write can meet it while the
    // signal has its old effect again.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mHandler);
    }
    // A copy would lift the limit when it dies, while the first object still counts on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mPrevious{};
    void (*mHandler)(int) = SIG_DFL;
};

// File permissions bind this thread while it lives, also when it runs as root: the capabilities
// that override them leave its effective set.
class PermissionsBind
{
public:
    // Reports trouble with ADD_FAILURE because the ASSERT macros return from the function in a way
    // a constructor does not allow. After a failure mDropped stays false and the destructor has
    // nothing to restore.
    PermissionsBind()
    {
        if (syscall(SYS_capget, &mHeader, mPrevious) != 0)
        {
            ADD_FAILURE() << "the capabilities could not be read";
            return;
        }
        // This version of the interface spreads the capability sets over two 32-bit words, and
        // both capabilities have numbers below 32, so they lie in the first. They leave the
        // effective set but stay in the permitted one, which is what lets the destructor take them
        // back.
        __user_cap_data_struct bound[2] = {mPrevious[0], mPrevious[1]};
        bound[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        mDropped = syscall(SYS_capset, &mHeader, bound) == 0;
        if (!mDropped)
            ADD_FAILURE() << "the capabilities that override file permissions could not be dropped";
    }
    ~PermissionsBind()
    {
        if (mDropped)
            syscall(SYS_capset, &mHeader, mPrevious);
    }
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    // A process id of 0 means the calling thread, so work done on another thread would not be
    // bound.
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mPrevious[2]{};
    bool mDropped = false;
};

// Identifies a file apart from its name and contents. stat follows links, so the name of a link
// gives the inode of its target. 0 is returned when the file cannot be examined.
ino_t inodeOf(const std::filesystem::path& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(ScoreTable, AFailedRewriteLeavesTheLastTableInPlace)
{
    loadScoreTable();
    const std::filesystem::path temporary = workingFolder() / "highscores.txt.tmp";
    // The disk fills while the new table is written, in a temporary file or, where no temporary
    // file can be made (a folder holds its name), in the table's file itself.
    for (const bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "temporary file");
        if (inPlace)
            std::filesystem::create_directory(temporary);
        {
            // Lee's record is 9 bytes long and takes the place of Jo's 8 bytes, so the new text
            // exceeds the limit by a single byte and the save fails at its very end. The second
            // round adds another Lee and drops Ivy, whose record has the same length, so the text
            // is still one byte too long. The failed save is not reported as a failure of the
            // program.
            const FileSizeLimit limit(TEN_RECORDS.size());
            EXPECT_EQ(failureOf([] { addHighscore("Lee", 6000); }).text, "no failure");
        }
        EXPECT_EQ(readText(scoreFile()), TEN_RECORDS);
        EXPECT_EQ(std::filesystem::file_size(scoreFile()), TEN_RECORDS.size());
        EXPECT_EQ(std::filesystem::is_directory(temporary), inPlace) << "no temporary file is left";
        EXPECT_EQ(std::filesystem::exists(temporary), inPlace);
        // Removes the empty folder of the second round, and does nothing in the first. The name
        // has to be free for the file written below.
        std::filesystem::remove(temporary);
    }
    EXPECT_EQ(scoreTable()[5]->name(), "Lee") << "the table in memory keeps the entry";

    // A temporary file left by an earlier save is replaced; the next entry writes the whole table.
    writeText(temporary, "left over");
    // One point is too low for the table, but the save takes place all the same. It brings the
    // entries of the failed saves to the disk.
    addHighscore("Max", 1);
    EXPECT_EQ(readText(scoreFile()).substr(0, 4), "Ada\n");
    EXPECT_FALSE(std::filesystem::exists(temporary));

    // Neither a temporary file nor the table's file can be opened: reported, nothing is written.
    std::filesystem::create_directory(temporary);
    // A folder under the table's own name cannot be opened for writing either, which closes the
    // second way of saving. That it is still empty afterwards shows that nothing was put inside
    // it.
    std::filesystem::remove(scoreFile());
    std::filesystem::create_directory(scoreFile());
    const Failure failure = failureOf([] { addHighscore("Kim", 5000); });
    EXPECT_EQ(failure.text, "result != MKWSaveResult::NOT_OPENED");
    EXPECT_EQ(failure.fileName, "mkwscore.cpp");
    EXPECT_TRUE(std::filesystem::is_empty(scoreFile()));
    closeScoreTable();
}

// The table is saved into the file its name stands for, which keeps its mode; the name stays a link.
TEST_F(ScoreTable, IsSavedThroughLinksKeepingTheMode)
{
    const std::filesystem::path shared = workingFolder() / "shared";
    std::filesystem::create_directory(shared);
    // Each case names the links to make and the file that must receive the text. A relative target
    // counts from the folder of its link, so shared/link with the target table.txt leads to
    // shared/table.txt. None of the modes is the 0644 that a new file gets under the common umask
    // of 022, so a mode that was not carried over would show there.
    const struct
    {
        const char* what;
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> links; // link, target
        std::filesystem::path file;
        std::filesystem::perms mode;
    } cases[] = {
        {"a plain file", {}, "highscores.txt", std::filesystem::perms(0600)},
        {"a relative link", {{"highscores.txt", "shared/table.txt"}}, "shared/table.txt",
         std::filesystem::perms(0640)},
        {"a chain of links, one absolute, one relative",
         {{"highscores.txt", workingFolder() / "shared" / "link"}, {"shared/link", "table.txt"}},
         "shared/table.txt", std::filesystem::perms(0664)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // This removes a link left by the case before and not its target, which goes with the
        // shared folder.
        std::filesystem::remove(scoreFile());
        std::filesystem::remove_all(shared);
        std::filesystem::create_directory(shared);
        const std::filesystem::path file = workingFolder() / c.file;
        writeText(file, TEN_RECORDS);
        std::filesystem::permissions(file, c.mode);
        for (const auto& [link, target] : c.links)
            std::filesystem::create_symlink(target, workingFolder() / link);
        const ino_t before = inodeOf(file);

        loadScoreTable();
        addHighscore("Kim", 5000);
        closeScoreTable();

        // symlink_status looks at the name itself, where status would follow the link and report a
        // regular file. A rename over the name instead of the target would have turned the link
        // into a plain file.
        EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status(scoreFile())), !c.links.empty());
        for (const auto& [link, target] : c.links)
            EXPECT_EQ(std::filesystem::read_symlink(workingFolder() / link), target);
        EXPECT_EQ(readText(file), WITH_KIM);
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::mask, c.mode);
        // The old file still exists while the new one is made, so the new one cannot have been
        // given the same inode number.
        EXPECT_NE(inodeOf(file), before) << "a new file was renamed over the old one";
        // The temporary file could be made beside the link or beside its target, so both places
        // are searched.
        EXPECT_FALSE(std::filesystem::exists(workingFolder() / "highscores.txt.tmp"));
        EXPECT_FALSE(std::filesystem::exists(shared / "table.txt.tmp"));
    }
}

TEST_F(ScoreTable, WhereNoTemporaryFileCanBeMadeItIsSavedInPlace)
{
    const std::filesystem::path temporary = workingFolder() / "highscores.txt.tmp";
    // The folder occupies the name of the temporary file, which leaves writing into the table's
    // file itself. Inode and mode must then stay as they are.
    std::filesystem::create_directory(temporary);
    std::filesystem::permissions(scoreFile(), std::filesystem::perms(0640));
    const ino_t before = inodeOf(scoreFile());
    loadScoreTable();
    addHighscore("Kim", 5000);
    addHighscore("A longer name than any other", 100000);
    closeScoreTable();
    loadScoreTable();
    EXPECT_EQ(scoreTable().front()->name(), "A longer name than any other");
    // The new top entry moves Kim one place down, from index 6 below Flo to index 7. Both entries
    // come from the reloaded file, so both saves in place have worked.
    EXPECT_EQ(scoreTable()[7]->name(), "Kim");
    closeScoreTable();
    EXPECT_EQ(inodeOf(scoreFile()), before);
    EXPECT_EQ(std::filesystem::status(scoreFile()).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms(0640));
    EXPECT_TRUE(std::filesystem::is_directory(temporary));
}

// Nothing of a longer table is left after a shorter one.
TEST_F(ScoreTable, AShorterTableSavedInPlaceReplacesTheWholeFile)
{
    std::filesystem::create_directory(workingFolder() / "highscores.txt.tmp");
    // Jo's record takes 35 bytes here and Kim's 9, so the new text is 26 bytes shorter than the
    // old. Unless the file is cut to its new length, the end of Jo's record remains after Ivy's.
    writeText(scoreFile(), TEN_RECORDS.substr(0, TEN_RECORDS.rfind("Jo\n")) + "Jo, whose name is the longest\n1000\n");
    const ino_t before = inodeOf(scoreFile());
    loadScoreTable();
    addHighscore("Kim", 5000);
    closeScoreTable();
    EXPECT_EQ(readText(scoreFile()), WITH_KIM);
    EXPECT_EQ(inodeOf(scoreFile()), before) << "written in place";
}

TEST_F(ScoreTable, AReadOnlyFolderWithAWritableTableIsSavedInPlace)
{
    loadScoreTable();
    // Without write permission on the folder no file can be created or renamed in it, but an
    // existing file may still be opened for writing.
    std::filesystem::permissions(workingFolder(), std::filesystem::perms(0555));
    Failure failure;
    {
        // The block gives the capabilities back as soon as the save is over. The failure is kept
        // in a variable outside it, so that the folder is writable again before the checks.
        const PermissionsBind bind;
        failure = failureOf([] { addHighscore("Kim", 5000); });
    }
    std::filesystem::permissions(workingFolder(), std::filesystem::perms(0755));
    EXPECT_EQ(failure.text, "no failure");
    EXPECT_EQ(readText(scoreFile()), WITH_KIM);
    closeScoreTable();
}

// A failed write in place could not be undone without the old text: nothing is written.
TEST_F(ScoreTable, ATableWhoseOldTextCannotBeReadIsNotWritten)
{
    // The table is loaded first, because its file cannot be read once the mode below is set.
    loadScoreTable();
    // No read permission, in a folder where no temporary file can be made.
    std::filesystem::permissions(scoreFile(), std::filesystem::perms(0200));
    std::filesystem::permissions(workingFolder(), std::filesystem::perms(0555));
    Failure failure;
    {
        const PermissionsBind bind;
        failure = failureOf([] { addHighscore("Kim", 5000); });
    }
    std::filesystem::permissions(workingFolder(), std::filesystem::perms(0755));
    // Readable again for the comparison that follows, which shows that the old text is untouched.
    std::filesystem::permissions(scoreFile(), std::filesystem::perms(0600));
    EXPECT_EQ(failure.text, "result != MKWSaveResult::NOT_OPENED");
    EXPECT_EQ(readText(scoreFile()), TEN_RECORDS);

    // No regular file: a named pipe is not opened, which would wait for a reader.
    std::filesystem::remove(scoreFile());
    // The folder is writable again by now, so a lack of permission no longer explains the refusal.
    // The pipe must be neither opened nor replaced by a new file.
    ASSERT_EQ(mkfifo(scoreFile().c_str(), 0600), 0);
    EXPECT_EQ(failureOf([] { addHighscore("Kim", 5000); }).text, "result != MKWSaveResult::NOT_OPENED");
    EXPECT_TRUE(std::filesystem::is_fifo(scoreFile()));
    closeScoreTable();
}

// A write in place that fails is undone by writing the last table back; only where that fails too
// (the disk fills before even the last table's size) does a trace line tell of a damaged file.
TEST_F(ScoreTable, AFailedRewriteInPlaceThatCannotBeUndoneIsTraced)
{
    std::filesystem::create_directory(workingFolder() / "highscores.txt.tmp");
    // With Lee the text is one byte longer than TEN_RECORDS, so the save fails in both cases. A
    // limit of the old size still lets the old text be put back, and no line is traced; half that
    // size stops the old text too.
    const struct
    {
        const char* what;
        rlim_t fileSize;
        bool traced;
    } cases[] = {
        {"the last table fits", TEN_RECORDS.size(), false},
        {"not even the last table fits", TEN_RECORDS.size() / 2, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        writeText(scoreFile(), TEN_RECORDS);
        loadScoreTable();
        // Cleared after the load, so that the lines counted below come from the save or the close.
        clearTraceLines();
        {
            const FileSizeLimit limit(c.fileSize);
            EXPECT_EQ(failureOf([] { addHighscore("Lee", 6000); }).text, "no failure");
        }
        closeScoreTable();
        // An ASSERT, since the front line is read next and there must be one.
        ASSERT_EQ(traceLinesAreEmpty(), !c.traced);
        if (c.traced)
        {
            EXPECT_EQ(frontTraceLine(), "High scores not saved: highscores.txt may be damaged.");
            popTraceLine();
            EXPECT_TRUE(traceLinesAreEmpty());
        }
    }
}

TEST_F(ScoreTable, IsHighscoreOnlyAboveTheLowestScore)
{
    loadScoreTable();
    MKWIsHighscoreCondition* isHighscore = createIsHighscoreCondition();
    // The condition takes a machine as its argument, so one is made from a type with nothing in
    // it. The inner block ends the machine before its type is destroyed.
    ECAMachineType* type = createMachineType({}, {}, {}, {}, nullptr, nullptr);
    {
        ECAMachine machine(type);
        // The lowest score in the table is Jo's 1000. Equalling it is not enough, in line with
        // addHighscore, which leaves such an entry out.
        const struct
        {
            int score;
            bool expected;
        } cases[] = {{999, false}, {1000, false}, {1001, true}};
        for (const auto& c : cases)
        {
            // add counts on from the present score: without the reset the second case would stand
            // at 1999 and pass as a high score.
            scoreCounter().reset();
            scoreCounter().add(c.score);
            EXPECT_EQ((*isHighscore)(machine), c.expected) << c.score;
        }
    }
    destroyMachineType(type);
    // clone returns the base type, so the cast proves that the copy is of the condition's own
    // class. The copy is a separate object that the caller must delete.
    ECAClonable* clone = isHighscore->clone();
    ASSERT_NE(dynamic_cast<MKWIsHighscoreCondition*>(clone), nullptr);
    EXPECT_NE(clone, isHighscore);
    delete clone;
    delete isHighscore;
    closeScoreTable();
}

TEST_F(ScoreTable, IsDrawnAsATitledTableOfThreeColumnsOnAPlate)
{
    loadScoreTable();
    graphicsLibrary()->beginFrame(space());
    drawScoreTable();
    graphicsLibrary()->endFrame();
    const std::vector<LoggedDraw> draws = loggedDraws();
    ASSERT_EQ(draws.size(), 32u) << "plate, title, ten rows of three";

    EXPECT_EQ(draws[0].texture, PLATE_TEXTURE);
    EXPECT_FLOAT_EQ(draws[0].scaleX, 940.0f);
    EXPECT_FLOAT_EQ(draws[0].scaleY, 424.0f);
    EXPECT_FLOAT_EQ(draws[0].x, 0.0f);
    EXPECT_FLOAT_EQ(draws[0].y, 0.0f);

    EXPECT_EQ(draws[1].texture, FONT_TEXTURE);
    EXPECT_FLOAT_EQ(draws[1].x, 0.0f);
    EXPECT_FLOAT_EQ(draws[1].y, 160.0f);
    // Each character is drawn as two triangles, spaces included: the title has 12 characters and
    // so 24 primitives.
    EXPECT_EQ(draws[1].primitives, 2 * 12) << "Hall of fame";

    for (int row = 0; row < 10; ++row)
    {
        SCOPED_TRACE(row);
        // Rows go down in steps of 32, from 112 for the first to 112 - 288 = -176 for the tenth.
        // The cells of a row follow one another in the log after the plate and the title, so row 9
        // has the draws 29 to 31.
        const float y = 112.0f - 32.0f * static_cast<float>(row);
        const LoggedDraw* cells = &draws[2 + 3 * row];
        const float columns[] = {-450.0f, -350.0f, 250.0f};
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_EQ(cells[column].texture, FONT_TEXTURE);
            EXPECT_FLOAT_EQ(cells[column].x, columns[column]);
            EXPECT_FLOAT_EQ(cells[column].y, y);
        }
        const MKWScoreRecord* record = scoreTable()[static_cast<std::size_t>(row)];
        EXPECT_EQ(cells[0].primitives, 2 * static_cast<int>(record->rankLabel()->text().size()));
        EXPECT_EQ(cells[1].primitives, 2 * static_cast<int>(record->name().size()));
    }
    closeScoreTable();
}

TEST_F(ScoreTable, AnEmptyNameIsDrawnAsAnEmptyCell)
{
    // An empty name read from the file stays empty, unlike one given to addHighscore, which
    // becomes Anonymous. With 20000 points the record comes first, where its missing draw shifts
    // those after it.
    writeText(scoreFile(), "\n20000\n" + TEN_RECORDS);
    loadScoreTable();
    EXPECT_EQ(scoreTable().front()->nameLabel()->text(), "");
    EXPECT_FLOAT_EQ(scoreTable().front()->nameLabel()->width(), 0.0f);
    graphicsLibrary()->beginFrame(space());
    drawScoreTable();
    graphicsLibrary()->endFrame();
    // The first row shows its rank and score with nothing between them.
    const std::vector<LoggedDraw> draws = loggedDraws();
    // One draw fewer than the 32 of a full table: the score of the first row follows its rank
    // directly, and draw 4 already opens the second row at 112 - 32 = 80.
    ASSERT_EQ(draws.size(), 31u);
    EXPECT_FLOAT_EQ(draws[2].x, -450.0f);
    EXPECT_FLOAT_EQ(draws[3].x, 250.0f);
    EXPECT_FLOAT_EQ(draws[3].y, 112.0f);
    EXPECT_FLOAT_EQ(draws[4].y, 80.0f);
    closeScoreTable();
}

TEST_F(ScoreTable, ChecksItsState)
{
    // Both calls need an open table. The check in the save also keeps a closed table, which holds
    // no records, from being written over the file.
    const struct
    {
        const char* what;
        void (*call)();
        const char* failure;
    } closed[] = {
        {"close", closeScoreTable, "scoreTableInvariant()"},
        {"save", saveScoreTable, "fSCORE_RECORD_COUNT == fScoreRecordVector.size()"},
    };
    for (const auto& c : closed)
        EXPECT_EQ(failureOf(c.call).text, c.failure) << c.what;
    loadScoreTable();
    // The refused second load leaves the first table open, so it can still be closed.
    EXPECT_EQ(failureOf([] { loadScoreTable(); }).text, "!scoreTableInvariant()");
    closeScoreTable();
}
} // namespace
