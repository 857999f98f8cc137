/*
 * Gives tests a Direct3D 8 library that runs on a fake and records the calls it receives. A test
 * opens the library with makeLibrary or openLibrary, takes a mark, acts, and then reads the calls
 * logged since that mark. The fixture keeps the library pointer so that TearDown can close it and
 * check that no Direct3D object is left alive. The free functions build test images and read
 * values from raw bytes.
 */
#pragma once

// A Direct3D 8 graphics library on the scripted Direct3D, and helpers to read what it told it.

#include "graphics/pxtboot.h"
#include "graphics/pxtd3d8.h"
#include "platform/fake/faked3d8.h"
#include "tests/graphics/failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class D3D8Test : public testing::Test
{
protected:
    void SetUp() override
    {
        fake::resetD3D8();
    }

    void TearDown() override
    {
        // Closing runs in two guarded steps, so a failure while closing the device does not
        // prevent closePXT from being tried.
        if (library)
        {
            // A test that ends on a failed check may leave a device open; unwinding releases it.
            failureOf([&] {
                if (library->activeDevice())
                    library->close();
            });
            failureOf([&] { closePXT(library); });
        }
        library = nullptr;
        // These counts are read before the reset.
        EXPECT_EQ(fake::d3d8().live.d3d, 0);
        EXPECT_EQ(fake::d3d8().live.devices, 0);
        EXPECT_EQ(fake::d3d8().live.matrixStacks, 0);
        fake::resetD3D8();
    }

    PXTD3D8* makeLibrary()
    {
        library = static_cast<PXTD3D8*>(openPXT(1, &window));
        return library;
    }

    // The first listed configuration of the kind.
    PXTDevice* configuration(std::int32_t width, std::int32_t height, std::int32_t screenMode,
                             std::int32_t colorFormat = PXTDevice::X8R8G8B8_COLOR_FORMAT)
    {
        for (std::int32_t i = 0; i < library->deviceCount(); ++i)
        {
            PXTDevice* device = library->device(i);
            if (device->width() == width && device->height() == height && device->screenMode() == screenMode &&
                device->colorFormat() == colorFormat)
                return device;
        }
        ADD_FAILURE() << "no configuration " << width << "x" << height;
        return nullptr;
    }

    PXTD3D8* openLibrary()
    {
        // The configurations come from the library, so it must exist before one can be looked up.
        makeLibrary();
        library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
        return library;
    }

    // The log only grows between resets, so its size serves as a position in it.
    static std::size_t mark()
    {
        return fake::d3d8().calls.size();
    }

    static std::vector<std::string> callsSince(std::size_t from)
    {
        const auto& calls = fake::d3d8().calls;
        return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end());
    }

    // How many calls since the mark begin with the text.
    static int countSince(std::size_t from, const std::string& start)
    {
        // rfind with position 0 matches only at the start of the call's text.
        const auto calls = callsSince(from);
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& call) { return call.rfind(start, 0) == 0; }));
    }

    HWND window = reinterpret_cast<HWND>(0x1234);
    PXTD3D8* library = nullptr;
};

// Each pixel encodes its place: row 2, column 3 is 0xFF000203. Values stay distinct up to 256
// columns.
inline PXTImage filledImage(std::int32_t columns, std::int32_t rows)
{
    PXTImage image;
    image.resize(columns, rows);
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t column = 0; column < columns; ++column)
            image.pixel(column, row) = PXTColor(0xFF000000u | static_cast<std::uint32_t>(row << 8 | column));
    return image;
}

// Copying the bytes works at unaligned offsets too; the caller must leave four bytes from the
// offset.
inline float floatAt(const std::vector<BYTE>& bytes, std::size_t offset)
{
    float value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

inline std::uint32_t wordAt(const std::vector<BYTE>& bytes, std::size_t offset)
{
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
