/*
 * Builds image files byte by byte and checks how parseImageFile and loadImageFile read or refuse
 * them. A file is a 16-byte header (eight letters, then two big-endian counts) followed by four
 * bytes per pixel. The parser tests pass such bytes straight from memory, while the loader tests
 * first write them to a temporary file. Refusals are compared by the exact text of the report, so
 * rewording a checked condition in the parser breaks these tests.
 */
#include "graphics/pxttypes.h"

#include "tests/graphics/failure.h"
#include "tests/platform/deadline.h"
#include "tests/platform/notregularfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The most significant byte goes first: 0x00000102 becomes 00 00 01 02. The shift is signed
// because the loop ends when it drops from 0 to -8.
void appendBigEndian(Bytes& bytes, std::uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

// A header with the given counts, then the given pixel bytes.
Bytes imageFile(std::uint32_t columns, std::uint32_t rows, const Bytes& pixelBytes = {})
{
    // Nothing here ties the counts to the number of pixel bytes, so a test can build a file that
    // is too short or too long for its header.
    Bytes bytes{'P', 'X', 'T', 'I', 'm', 'a', 'g', 'e'};
    appendBigEndian(bytes, columns);
    appendBigEndian(bytes, rows);
    bytes.insert(bytes.end(), pixelBytes.begin(), pixelBytes.end());
    return bytes;
}

// Parses into a fresh image and returns the report, or the text "no failure" when the bytes are
// accepted.
Failure parseFailure(const Bytes& bytes)
{
    // An empty file still lies somewhere in memory.
    const std::uint8_t nothing = 0;
    // data() of an empty vector may be null, which could trip the pointer check instead of the
    // size check under test.
    const std::uint8_t* memory = bytes.empty() ? &nothing : bytes.data();
    PXTImage image;
    return failureOf([&] { parseImageFile(memory, bytes.size(), image); });
}

// The letter is the one expected at that position, not the one found in the file.
std::string contentIDFailure(char letter)
{
    return std::string("\"Valid file contentID character.\" && memory[memoryIndex]=='") + letter + "'";
}

const std::string HEADER_TOO_SHORT = "\"Valid file size.\" && HEADER_SIZE <= memorySize";
const std::string PIXELS_TOO_SHORT = "\"Valid file size.\" && fileSize <= memorySize";
const std::string NEGATIVE_COLUMNS = "\"Valid column count.\" && columnCount>=0";
const std::string NEGATIVE_ROWS = "\"Valid row count.\" && rowCount>=0";
const std::string NOT_OPENED = "\"Image file open successfully.\" && inputFile.is_open()";
} // namespace

TEST(ParseImageFile, ReadsCountsAndPixelsRowByRowFromTheTop)
{
    // 2 columns, 3 rows; the second pixel of the file is column 1 of row 0.
    Bytes pixels;
    // The first and last byte of each pixel carry its number, so a pixel read from the wrong place
    // shows in its word.
    for (std::uint8_t i = 0; i < 6; ++i)
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(0x80 + i), 0xFF, 0x00, i});
    const Bytes bytes = imageFile(2, 3, pixels);

    PXTImage image;
    parseImageFile(bytes.data(), bytes.size(), image);
    ASSERT_EQ(image.columnCount(), 2);
    ASSERT_EQ(image.rowCount(), 3);
    EXPECT_EQ(image.pixel(0, 0).word(), 0x80FF0000u); // half-transparent red
    EXPECT_EQ(image.pixel(0, 0).alpha(), 0x80);
    EXPECT_EQ(image.pixel(0, 0).red(), 0xFF);
    EXPECT_EQ(image.pixel(1, 0).word(), 0x81FF0001u);
    EXPECT_EQ(image.pixel(0, 1).word(), 0x82FF0002u);
    // Column 1 of row 2 is pixel 2 * 2 + 1 = 5 of the file, hence 0x85 and 0x05.
    EXPECT_EQ(image.pixel(1, 2).word(), 0x85FF0005u);
    EXPECT_TRUE(image.invariant());
}

TEST(ParseImageFile, EmptyImageAndTrailingBytes)
{
    PXTImage image;
    // No pixels, however many empty rows or columns the header names: the header is the whole file.
    const struct
    {
        std::int32_t columns;
        std::int32_t rows;
    } empties[] = {{0, 0}, {0, 0x7FFFFFFF}, {0x7FFFFFFF, 0}, {0, 1}};
    for (const auto& e : empties)
    {
        // Starts each case from a filled image, so that counts or pixels left from before would be
        // noticed.
        image.resize(4, 4);
        const Bytes empty = imageFile(static_cast<std::uint32_t>(e.columns), static_cast<std::uint32_t>(e.rows));
        ASSERT_EQ(empty.size(), 16u);
        parseImageFile(empty.data(), empty.size(), image);
        EXPECT_EQ(image.columnCount(), e.columns);
        EXPECT_EQ(image.rowCount(), e.rows);
        EXPECT_TRUE(image.invariant()) << e.columns << " x " << e.rows;
    }

    // One pixel needs 16 + 4 = 20 bytes; the three 0xEE bytes after it are ignored.
    const Bytes trailing = imageFile(1, 1, {0x01, 0x02, 0x03, 0x04, 0xEE, 0xEE, 0xEE});
    parseImageFile(trailing.data(), trailing.size(), image);
    EXPECT_EQ(image.columnCount(), 1);
    EXPECT_EQ(image.pixel(0, 0).word(), 0x01020304u);
}

TEST(ParseImageFile, EachContentIDLetterIsCheckedInOrder)
{
    const std::string magic = "PXTImage";
    for (std::size_t i = 0; i < magic.size(); ++i)
    {
        Bytes bytes = imageFile(0, 0);
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ 0x20); // the other case: 'p' for 'P'
        const Failure failure = parseFailure(bytes);
        EXPECT_EQ(failure.text, contentIDFailure(magic[i])) << i;
        EXPECT_EQ(failure.fileName, "pxttypes.cpp");
    }

    Bytes eighthIsX = imageFile(0, 0);
    eighthIsX[7] = 'X';
    EXPECT_EQ(parseFailure(eighthIsX).text, contentIDFailure('e'));

    // The first letter that differs decides; later ones are not looked at.
    Bytes twoWrong = imageFile(0, 0);
    // Index 2 holds 'T' and index 5 holds 'a'; the report must name the 'T'.
    twoWrong[2] = '?';
    twoWrong[5] = '?';
    EXPECT_EQ(parseFailure(twoWrong).text, contentIDFailure('T'));
}

TEST(ParseImageFile, RefusesNegativeCountsAndShortFiles)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::string failure;
    };
    Bytes header = imageFile(1, 1);
    header.resize(15);
    // The cases also fix the order of the checks: header size, letters, columns, rows, then pixel
    // size. So a lone 'Q' counts as too short, not as a wrong letter. 2 x 3 pixels need 24 bytes
    // and get 23. 0x10000 x 0x10000 pixels take 2^34 bytes, which is 0 in 32 bits and would then
    // seem to fit. The largest counts need just under 2^64 bytes, more than a signed 64-bit number
    // holds.
    const std::vector<Case> cases{
        {"empty file", {}, HEADER_TOO_SHORT},
        {"header one byte short", header, HEADER_TOO_SHORT},
        {"wrong letter in a short file", {'Q'}, HEADER_TOO_SHORT},
        {"negative columns", imageFile(0x80000000u, 1, {1, 2, 3, 4}), NEGATIVE_COLUMNS},
        {"negative rows", imageFile(1, 0xFFFFFFFFu, {1, 2, 3, 4}), NEGATIVE_ROWS},
        {"negative columns before a short file", imageFile(0x80000000u, 0x80000000u), NEGATIVE_COLUMNS},
        {"no pixels", imageFile(1, 1), PIXELS_TOO_SHORT},
        {"last pixel one byte short", imageFile(2, 3, Bytes(23, 0xAB)), PIXELS_TOO_SHORT},
        {"counts whose product overflows 32 bits", imageFile(0x10000u, 0x10000u, Bytes(64, 0)), PIXELS_TOO_SHORT},
        {"largest counts", imageFile(0x7FFFFFFFu, 0x7FFFFFFFu), PIXELS_TOO_SHORT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseFailure(c.bytes).text, c.failure) << c.name;
}

TEST(ParseImageFile, RefusesANullPointer)
{
    // The size of 16 is enough for a header, so only the pointer can be the reason for the
    // refusal.
    PXTImage image;
    EXPECT_EQ(failureOf([&] { parseImageFile(nullptr, 16, image); }).text, "\"Valid memory pointer.\" && 0 != memory");
}

// Gives each test its own file path, named after the running test, and deletes the file afterwards
// even when an assertion has failed.
class LoadImageFile : public testing::Test
{
protected:
    void TearDown() override { std::remove(mPath.c_str()); }

    // The stream closes on return, so the bytes are on file before the caller loads the returned
    // path. Truncation lets one test write repeatedly without remains of a longer file.
    const std::string& write(const Bytes& bytes)
    {
        std::ofstream file(mPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return mPath;
    }

    // One file per test: the tests may run at the same time.
    std::string mPath =
        testing::TempDir() + "loadimagefile_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".pxt";
};

TEST_F(LoadImageFile, ReadsTheWholeFile)
{
    // Bytes that a text-mode read would translate: CR LF and 0x1A.
    PXTImage image;
    loadImageFile(write(imageFile(2, 1, {0x0D, 0x0A, 0x1A, 0x00, 0xFF, 0x0D, 0x0A, 0x0D})), image);
    ASSERT_EQ(image.columnCount(), 2);
    ASSERT_EQ(image.rowCount(), 1);
    EXPECT_EQ(image.pixel(0, 0).word(), 0x0D0A1A00u);
    EXPECT_EQ(image.pixel(1, 0).word(), 0xFF0D0A0Du);
}

TEST_F(LoadImageFile, RefusesAMissingOrShortFile)
{
    PXTImage image;
    const Failure missing = failureOf([&] { loadImageFile(testing::TempDir() + "no-such-image.pxt", image); });
    EXPECT_EQ(missing.text, NOT_OPENED);
    EXPECT_EQ(missing.fileName, "pxttypes.cpp");

    // 4 x 4 pixels need 64 bytes, one more than given.
    EXPECT_EQ(failureOf([&] { loadImageFile(write(imageFile(4, 4, Bytes(63, 0))), image); }).text, PIXELS_TOO_SHORT);
    EXPECT_EQ(failureOf([&] { loadImageFile(write({}), image); }).text, HEADER_TOO_SHORT);
    EXPECT_TRUE(image.invariant());
}

// A folder once reached the allocation with a size it could not take, and a named pipe waited for ever.
TEST_F(LoadImageFile, RefusesWhatIsNoRegularFileAsAMissingOne)
{
    PXTImage image;
    for (const testsupport::NotRegularFile& standIn : testsupport::notRegularFiles())
    {
        SCOPED_TRACE(standIn.what);
        std::filesystem::remove_all(mPath);
        ASSERT_NO_FATAL_FAILURE(standIn.placeAt(mPath));
        // Declared before the load and alive until the end of this pass, so that it covers the
        // call that might block.
        const testsupport::Deadline deadline(std::chrono::seconds(10), std::string("loading a ") + standIn.what);
        const Failure failure = failureOf([&] { loadImageFile(mPath, image); });
        EXPECT_EQ(failure.text, NOT_OPENED);
        EXPECT_EQ(failure.fileName, "pxttypes.cpp");
    }
    std::filesystem::remove_all(mPath);
    EXPECT_TRUE(image.invariant());
}
