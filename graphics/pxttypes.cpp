/*
 * Checks unit scalars and images against their invariants and turns image files into pixel arrays.
 * A load runs in two stages: loadImageFile copies the whole file into a temporary buffer, then
 * parseImageFile checks the header and sizes before it resizes the caller's image and fills it.
 * The parser works on plain memory, so it can also be given image data that did not come from a
 * file.
 */
#include "graphics/pxttypes.h"

#include "foundation/dbgexception.h"
#include "platform/shared/regularfile.h"

#include <memory>
#include <new>

PXTUnitScalar::PXTUnitScalar(float value) : mValue(value)
{
    DBG_ASSERT(invariant());
}

PXTUnitScalar::PXTUnitScalar(const PXTUnitScalar& other) : mValue(other.mValue)
{
    DBG_ASSERT(invariant());
}

PXTUnitScalar::~PXTUnitScalar() noexcept(false)
{
    DBG_ASSERT(invariant());
    // -1 lies outside [0, 1], a value that no valid scalar holds.
    mValue = -1.0f;
}

float PXTUnitScalar::value() const
{
    DBG_ASSERT(invariant());
    return mValue;
}

bool PXTUnitScalar::invariant() const
{
    // A NaN fails both comparisons, so it is rejected along with values outside the range.
    return (0.0f <= mValue) && (mValue <= 1.0f);
}

PXTImage::PXTImage() : mColumnCount(0), mRowCount(0)
{
    DBG_ASSERT(invariant());
}

PXTImage::PXTImage(const PXTImage& other)
    : mColumnCount(other.mColumnCount), mRowCount(other.mRowCount), mPixels(other.mPixels)
{
    DBG_ASSERT(invariant());
}

PXTImage& PXTImage::operator=(const PXTImage& other)
{
    DBG_ASSERT(invariant());
    mColumnCount = other.mColumnCount;
    mRowCount = other.mRowCount;
    if (this != &other)
        mPixels = other.mPixels;
    DBG_ASSERT(invariant());
    return *this;
}

PXTImage::~PXTImage() noexcept(false)
{
    DBG_ASSERT(invariant());
    mColumnCount = -1;
    mRowCount = -1;
}

void PXTImage::resize(std::int32_t columns, std::int32_t rows)
{
    DBG_ASSERT((0 <= columns) && (0 <= rows));
    // The pixels are resized before the counts change: if the allocation throws, the old counts
    // still match the old pixels.
    mPixels.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    mColumnCount = columns;
    mRowCount = rows;
}

bool PXTImage::invariant() const
{
    return (0 <= mColumnCount) && (0 <= mRowCount) &&
           (mPixels.size() == static_cast<std::size_t>(mColumnCount) * static_cast<std::size_t>(mRowCount));
}

void loadImageFile(const std::string& fileName, PXTImage& image)
{
    regularfile::InputStream inputFile(fileName);
    DBG_ASSERT("Image file open successfully." && inputFile.is_open());

    const std::uint64_t fileSize = inputFile.size();
    char* fileData = new (std::nothrow) char[static_cast<std::size_t>(fileSize)];
    DBG_ASSERT("Memory allocated successfully." && 0 != fileData);
    // Owns the buffer from here on, so it is freed even when the parser exits by an exception.
    const std::unique_ptr<char[]> buffer(fileData);

    inputFile.read(fileData, static_cast<std::streamsize>(fileSize));
    // The parser gets the count of bytes really read, so a short read cannot make it use unfilled
    // buffer.
    const std::size_t readSize = static_cast<std::size_t>(inputFile.gcount());

    parseImageFile(reinterpret_cast<const std::uint8_t*>(fileData), readSize, image);
}

namespace
{
constexpr std::uint64_t HEADER_SIZE = 16;
constexpr std::uint64_t PIXEL_SIZE = 4;

std::int32_t readBigEndianInt32(const std::uint8_t* bytes)
{
    // Each byte is widened to unsigned before its shift, which keeps a high first byte out of a
    // signed int's sign bit. Bytes 00 00 01 40 give 320; a first byte of 80 or more gives a
    // negative result, which the parser's count checks catch.
    const std::uint32_t word = (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
                               (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
    return static_cast<std::int32_t>(word);
}
} // namespace

void parseImageFile(const std::uint8_t* memory, std::size_t memorySize, PXTImage& image)
{
    DBG_ASSERT("Valid memory pointer." && 0 != memory);
    // Covers the eight signature bytes and both counts, which are read below without further
    // checks.
    DBG_ASSERT("Valid file size." && HEADER_SIZE <= memorySize);

    std::size_t memoryIndex = 0;
    DBG_ASSERT("Valid file contentID character." && memory[memoryIndex]=='P');
    ++memoryIndex;
    DBG_ASSERT("Valid file contentID character." && memory[memoryIndex]=='X');
    ++memoryIndex;
    DBG_ASSERT("Valid file contentID character." && memory[memoryIndex]=='T');
    ++memoryIndex;
    DBG_ASSERT("Valid file contentID character." && memory[memoryIndex]=='I');
    ++memoryIndex;
    DBG_ASSERT("Valid file contentID character." && memory[memoryIndex]=='m');
    ++memoryIndex;
    DBG_ASSERT("Valid file contentID character." && memory[memoryIndex]=='a');
    ++memoryIndex;
    DBG_ASSERT("Valid file contentID character." && memory[memoryIndex]=='g');
    ++memoryIndex;
    DBG_ASSERT("Valid file contentID character." && memory[memoryIndex]=='e');
    ++memoryIndex;

    const std::int32_t columnCount = readBigEndianInt32(memory + memoryIndex);
    memoryIndex += 4;
    DBG_ASSERT("Valid column count." && columnCount>=0);

    const std::int32_t rowCount = readBigEndianInt32(memory + memoryIndex);
    memoryIndex += 4;
    DBG_ASSERT("Valid row count." && rowCount>=0);

    // At most 4 * (2^31 - 1)^2 + 16, which fits 64 bits.
    const std::uint64_t fileSize = HEADER_SIZE + PIXEL_SIZE * static_cast<std::uint64_t>(columnCount) * static_cast<std::uint64_t>(rowCount);
    // Must precede the resize and the pixel loop, whose reads it bounds. A 2 x 3 image needs 16 +
    // 4 * 6 = 40 bytes; extra bytes at the end are accepted and ignored.
    DBG_ASSERT("Valid file size." && fileSize <= memorySize);

    image.resize(columnCount, rowCount);
    // Rows without columns hold no pixels: there is nothing to walk.
    if (0 == columnCount)
        return;
    for (std::int32_t row = 0; row < rowCount; ++row)
    {
        for (std::int32_t column = 0; column < columnCount; ++column)
        {
            const std::uint8_t* bytes = memory + memoryIndex;
            // Bytes FF 80 40 20 become the word 0xFF804020.
            image.pixel(column, row) = PXTColor(bytes[0], bytes[1], bytes[2], bytes[3]);
            memoryIndex += PIXEL_SIZE;
        }
    }
}
