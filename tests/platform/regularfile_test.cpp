#include "platform/shared/regularfile.h"

#include "tests/platform/deadline.h"
#include "tests/platform/notregularfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;

class RegularFile : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/murkwell-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { fs::remove_all(mFolder); }

    fs::path mFolder;
};

TEST_F(RegularFile, StreamsAFileOfManyBuffersByteForByte)
{
    // Every byte value, 0 and CR LF and 0x1A among them, past several buffers and ending within one.
    std::string bytes;
    for (int i = 0; i < 3 * 4096 + 77; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    const fs::path path = mFolder / "bytes.bin";
    std::ofstream(path, std::ios::binary) << bytes;

    regularfile::InputStream file(path);
    ASSERT_TRUE(file.is_open()) << file.reason();
    EXPECT_EQ(file.size(), bytes.size());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), bytes);
    EXPECT_EQ(file.peek(), std::char_traits<char>::eof());
}

TEST_F(RegularFile, ANameThatIsNoRegularFileIsNotOpenedAndSaysWhy)
{
    const fs::path missing = mFolder / "missing";
    regularfile::InputStream none(missing);
    EXPECT_FALSE(none.is_open());
    EXPECT_EQ(none.reason(), "No such file or directory");
    EXPECT_TRUE(none.fail());

    for (const testsupport::NotRegularFile& standIn : testsupport::notRegularFiles())
    {
        SCOPED_TRACE(standIn.what);
        const fs::path path = mFolder / "data";
        fs::remove_all(path);
        ASSERT_NO_FATAL_FAILURE(standIn.placeAt(path));
        const testsupport::Deadline deadline(std::chrono::seconds(10), std::string("opening a ") + standIn.what);
        regularfile::InputStream file(path);
        EXPECT_FALSE(file.is_open());
        EXPECT_EQ(file.reason(), standIn.reason);
        EXPECT_TRUE(file.fail());
        EXPECT_EQ(file.get(), std::char_traits<char>::eof()) << "nothing is read";
    }
}
} // namespace
