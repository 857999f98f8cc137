#pragma once

// The graphics library's value types and the reader of its image files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A float held to the closed interval [0, 1].
class PXTUnitScalar
{
public:
    PXTUnitScalar(float value);
    PXTUnitScalar(const PXTUnitScalar& other);
    ~PXTUnitScalar() noexcept(false);

    float value() const;
    bool invariant() const;

private:
    float mValue;
};

class PXTVector
{
public:
    PXTVector() : mX(0.0f), mY(0.0f) {}
    PXTVector(float x, float y) : mX(x), mY(y) {}

    float x() const { return mX; }
    float y() const { return mY; }

    PXTVector& operator+=(const PXTVector& other)
    {
        mX += other.mX;
        mY += other.mY;
        return *this;
    }
    PXTVector& operator-=(const PXTVector& other)
    {
        mX -= other.mX;
        mY -= other.mY;
        return *this;
    }
    PXTVector operator+(const PXTVector& other) const { return PXTVector(mX + other.mX, mY + other.mY); }
    PXTVector operator-() const { return PXTVector(-mX, -mY); }
    // Component by component.
    PXTVector operator*(const PXTVector& other) const { return PXTVector(mX * other.mX, mY * other.mY); }

private:
    float mX;
    float mY;
};

inline PXTVector operator*(float scale, const PXTVector& vector)
{
    return PXTVector(scale * vector.x(), scale * vector.y());
}

// The elements first ... first + count - 1 of a stream.
class PXTRange
{
public:
    PXTRange(std::int32_t first, std::int32_t count) : mFirst(first), mCount(count) {}

    std::int32_t first() const { return mFirst; }
    std::int32_t count() const { return mCount; }
    std::int32_t end() const { return mFirst + mCount; }

private:
    std::int32_t mFirst;
    std::int32_t mCount;
};

// A packed colour 0xAARRGGBB.
class PXTColor
{
public:
    PXTColor() = default;
    explicit PXTColor(std::uint32_t word) : mWord(word) {}
    PXTColor(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : mWord(((static_cast<std::uint32_t>(alpha) * 256u + red) * 256u + green) * 256u + blue)
    {
    }

    std::uint32_t word() const { return mWord; }
    std::uint8_t alpha() const { return static_cast<std::uint8_t>(mWord >> 24); }
    std::uint8_t red() const { return static_cast<std::uint8_t>(mWord >> 16); }
    std::uint8_t green() const { return static_cast<std::uint8_t>(mWord >> 8); }
    std::uint8_t blue() const { return static_cast<std::uint8_t>(mWord); }

    bool operator!=(const PXTColor& other) const { return mWord != other.mWord; }

private:
    std::uint32_t mWord;
};

// Pixels row-major from the top row: pixel (c, r) is element r * columns + c.
class PXTImage
{
public:
    PXTImage();
    PXTImage(const PXTImage& other);
    PXTImage& operator=(const PXTImage& other);
    ~PXTImage() noexcept(false);

    std::int32_t columnCount() const { return mColumnCount; }
    std::int32_t rowCount() const { return mRowCount; }

    // No range check: the caller keeps the pixel inside the image.
    PXTColor& pixel(std::int32_t column, std::int32_t row) { return mPixels[index(column, row)]; }
    const PXTColor& pixel(std::int32_t column, std::int32_t row) const { return mPixels[index(column, row)]; }

    // Pixels whose index stays below the new size keep their colour.
    void resize(std::int32_t columns, std::int32_t rows);

    bool invariant() const;

private:
    std::size_t index(std::int32_t column, std::int32_t row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(mColumnCount) + static_cast<std::size_t>(column);
    }

    std::int32_t mColumnCount;
    std::int32_t mRowCount;
    std::vector<PXTColor> mPixels;
};

// Reads a whole image file ("PXTImage", big-endian column and row counts, ARGB pixels).
void loadImageFile(const std::string& fileName, PXTImage& image);
// Parses an image file of memorySize bytes at memory; never reads beyond them.
void parseImageFile(const std::uint8_t* memory, std::size_t memorySize, PXTImage& image);
