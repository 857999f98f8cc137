/*
 * Checks the small value types of the graphics code: a scalar held to the range 0 to 1, a vector,
 * an index range, a packed colour and an image. The tests share no state; refused arguments are
 * read back through failureOf as the text of the failed check.
 */
#include "graphics/pxttypes.h"

#include "tests/graphics/failure.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PXTUnitScalar, AcceptsBothEndsAndRefusesValuesOutside)
{
    EXPECT_EQ(PXTUnitScalar(0.0f).value(), 0.0f);
    EXPECT_EQ(PXTUnitScalar(1.0f).value(), 1.0f);
    const PXTUnitScalar half(0.5f);
    EXPECT_EQ(PXTUnitScalar(half).value(), 0.5f);

    // Every ordered comparison with NaN is false, so the invariant must state what is allowed; a
    // test for too small or too large would let NaN pass.
    for (const float outside : {1.5f, -0.1f, std::nanf("")})
    {
        const Failure failure = failureOf([&] { PXTUnitScalar scalar(outside); });
        EXPECT_EQ(failure.text, "invariant()") << outside;
        EXPECT_EQ(failure.fileName, "pxttypes.cpp");
    }
}

TEST(PXTVector, ArithmeticIsComponentByComponent)
{
    PXTVector a(1.0f, 2.0f);
    const PXTVector b(3.0f, -5.0f);
    a += b;
    EXPECT_EQ(a.x(), 4.0f);
    EXPECT_EQ(a.y(), -3.0f);
    a -= b;
    EXPECT_EQ(a.x(), 1.0f);
    EXPECT_EQ(a.y(), 2.0f);

    const PXTVector sum = a + b;
    const PXTVector negated = -a;
    const PXTVector product = a * b;
    const PXTVector scaled = 2.0f * b;
    EXPECT_EQ(sum.x(), 4.0f);
    EXPECT_EQ(sum.y(), -3.0f);
    EXPECT_EQ(negated.x(), -1.0f);
    EXPECT_EQ(negated.y(), -2.0f);
    EXPECT_EQ(product.x(), 3.0f);
    EXPECT_EQ(product.y(), -10.0f);
    EXPECT_EQ(scaled.x(), 6.0f);
    EXPECT_EQ(scaled.y(), -10.0f);
    EXPECT_EQ(PXTVector().x(), 0.0f);
    EXPECT_EQ(PXTVector().y(), 0.0f);
}

TEST(PXTRange, EndIsOnePastTheLastElement)
{
    const PXTRange range(4, 6);
    EXPECT_EQ(range.first(), 4);
    EXPECT_EQ(range.count(), 6);
    EXPECT_EQ(range.end(), 10);
}

TEST(PXTColor, PacksAlphaRedGreenBlueFromTheMostSignificantByte)
{
    const PXTColor color(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(color.word(), 0x12345678u);
    EXPECT_EQ(color.alpha(), 0x12);
    EXPECT_EQ(color.red(), 0x34);
    EXPECT_EQ(color.green(), 0x56);
    EXPECT_EQ(color.blue(), 0x78);

    EXPECT_FALSE(color != PXTColor(0x12345678u));
    EXPECT_TRUE(color != PXTColor(0x12345679u));
    // With the top bit set, alpha must still come out as 255 and not as a negative number.
    EXPECT_EQ(PXTColor(0xFF000000u).alpha(), 0xFF);
}

namespace
{
// Gives each pixel its own index as its word, row * columns + column: in a 3 x 2 image, pixel (2,
// 1) holds 1 * 3 + 2 = 5.
PXTImage numberedImage(std::int32_t columns, std::int32_t rows)
{
    PXTImage image;
    image.resize(columns, rows);
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t column = 0; column < columns; ++column)
            image.pixel(column, row) = PXTColor(static_cast<std::uint32_t>(row * columns + column));
    return image;
}
} // namespace

TEST(PXTImage, DefaultIsEmptyAndCopiesAreDeep)
{
    const PXTImage empty;
    EXPECT_EQ(empty.columnCount(), 0);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_TRUE(empty.invariant());

    PXTImage original = numberedImage(3, 2);
    PXTImage copy(original);
    PXTImage assigned;
    assigned = original;
    original.pixel(2, 1) = PXTColor(0xDEADBEEFu);
    for (const PXTImage* image : {&copy, &assigned})
    {
        EXPECT_EQ(image->columnCount(), 3);
        EXPECT_EQ(image->rowCount(), 2);
        EXPECT_EQ(image->pixel(2, 1).word(), 5u);
    }

    PXTImage& self = assigned;
    // An assignment that released the old pixels before reading the source would lose them here;
    // pixel (1, 1) must keep 1 * 3 + 1 = 4.
    assigned = self;
    EXPECT_EQ(assigned.pixel(1, 1).word(), 4u);
    EXPECT_TRUE(assigned.invariant());
}

TEST(PXTImage, ResizeKeepsPixelsByIndexNotByPlace)
{
    PXTImage image = numberedImage(3, 2); // pixel index = word
    // The words 0 to 3 survive in order, and with two columns index 2 is now the start of row 1.
    image.resize(2, 2);
    EXPECT_EQ(image.columnCount(), 2);
    EXPECT_EQ(image.rowCount(), 2);
    EXPECT_EQ(image.pixel(0, 1).word(), 2u); // was column 2 of row 0
    EXPECT_EQ(image.pixel(1, 1).word(), 3u);
    EXPECT_TRUE(image.invariant());
}

TEST(PXTImage, NegativeSizeIsRefusedAndLeavesTheImageWhole)
{
    PXTImage image = numberedImage(2, 2);
    // -2 times -2 is 4, the image's own pixel count, so a check of the product alone would miss
    // the last pair.
    for (const auto& [columns, rows] : {std::pair{-1, 2}, std::pair{2, -1}, std::pair{-2, -2}})
    {
        EXPECT_EQ(failureOf([&] { image.resize(columns, rows); }).text, "(0 <= columns) && (0 <= rows)");
        EXPECT_EQ(image.columnCount(), 2);
        EXPECT_TRUE(image.invariant());
    }
}
