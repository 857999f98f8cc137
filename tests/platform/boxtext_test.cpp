/*
 * Checks how the text of the message box is broken into lines and how many columns it gets for a
 * display width. A table covers the single rules of wrapping, then a whole error report is wrapped
 * at several widths and tested for properties instead of exact text: no line too long, no word
 * lost, and the block of details still on its own lines.
 */
#include "platform/sdl/boxtext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace
{
struct WrapCase
{
    const char* text;
    std::size_t columns;
    const char* wrapped;
};

TEST(BoxText, BreaksLinesAtSpacesToFitTheColumns)
{
    // Only spaces between words are places to break. In the indented case the first line has 10
    // characters for 8 columns, but breaking at its leading spaces would not make the word any
    // shorter.
    const WrapCase cases[] = {
        {"", 10, ""},
        {"short text", 10, "short text"},                     // exactly full
        {"aaa bbb ccc", 7, "aaa bbb\nccc"},                   // at the last space that fits
        {"aaa bbb ccc ddd eee", 7, "aaa bbb\nccc ddd\neee"},  // again and again
        {"aaa   bbb", 4, "aaa\nbbb"},                         // the spaces at a break go
        {"a bbbbbbbbbb c", 4, "a\nbbbbbbbbbb\nc"},            // a longer word stands alone, whole
        {"bbbbbbbbbb", 4, "bbbbbbbbbb"},
        {"aaa bbb\nccc ddd", 3, "aaa\nbbb\nccc\nddd"},        // each line of its own
        {"a\n\nb", 1, "a\n\nb"},                              // an empty line stays
        {"Line: 82\n", 40, "Line: 82\n"},                     // so does a last line break
        {"  indented line", 8, "  indented\nline"},           // the spaces a line begins with stay
        {"trailing  ", 20, "trailing  "},
        {"Description: \"Image file open successfully.\" && inputFile.is_open()", 30,
         "Description: \"Image file open\nsuccessfully.\" &&\ninputFile.is_open()"},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(wrapText(c.text, c.columns), c.wrapped) << '"' << c.text << "\" at " << c.columns;
}

std::vector<std::string> words(const std::string& text)
{
    // Extraction skips spaces and line breaks alike, so two texts give the same list when they
    // differ only in where their lines break.
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;)
        all.push_back(word);
    return all;
}

TEST(BoxText, AWrappedReportKeepsEveryWordAndFitsItsColumns)
{
    const std::string report =
        "Unfortunately Murkwell has encountered an unrecoverable error. If this problem persists please contact "
        "our support at available from the start menu. In your mail try to specify as closely as possible under "
        "which circumstance(s) this error message shows up. Also please include the error information provided "
        "below. Thanks in advance for helping us to improve this game.\n\nProduct: Murkwell 1.0\nFilename: "
        "pxttypes.cpp\nLine: 82\nDescription: \"Image file open successfully.\" && inputFile.is_open()";
    // The longest word of the report, inputFile.is_open(), has 19 characters and fits even 24
    // columns. A width below that would break the length check, since a long word is never split.
    for (const std::size_t columns : {24u, 48u, 76u, 80u})
    {
        const std::string wrapped = wrapText(report, columns);
        std::istringstream lines(wrapped);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), columns) << line;
        EXPECT_EQ(words(wrapped), words(report)) << "at " << columns;
        // Each of these lines has at most 22 characters, so they come through unbroken at every
        // width tried.
        EXPECT_NE(wrapped.find("\n\nProduct: Murkwell 1.0\nFilename: pxttypes.cpp\nLine: 82\nDescription: "),
                  std::string::npos)
            << wrapped;
    }
}

TEST(BoxText, ColumnsGrowWithTheDisplayWithinBounds)
{
    // The expected values fit 3/40 of the width, rounded down and held between 20 and 80: 1024
    // gives 76.8 and so 76, 200 would give 15 and gets 20, 1920 would give 144 and gets 80.
    const std::pair<int, std::size_t> cases[] = {{0, 20}, {200, 20}, {640, 48}, {800, 60}, {1024, 76}, {1920, 80}};
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(boxColumns(width), columns) << width;
}
} // namespace
