/*
 * Pins down the integer rectangle and point types: how the edges follow from position and extent,
 * which extents count as valid, and that values set piecemeal come back through the out-arguments.
 */
#include "core/korgeometry.h"

#include <gtest/gtest.h>

namespace
{
TEST(Rectangle, RightAndBottomAreInclusive)
{
    // An edge is position plus extent minus one: 0 + 800 - 1 = 799.
    const KORRectangle r(0, 0, 800, 600);
    EXPECT_EQ(r.right(), 799);
    EXPECT_EQ(r.bottom(), 599);
    const KORRectangle moved(10, -20, 1, 1);
    EXPECT_EQ(moved.right(), 10);
    EXPECT_EQ(moved.bottom(), -20);
}

TEST(Rectangle, IsValidWithoutNegativeExtent)
{
    EXPECT_TRUE(KORRectangle(0, 0, 800, 600).isValid());
    EXPECT_TRUE(KORRectangle(5, 5, 0, 0).isValid());
    EXPECT_FALSE(KORRectangle(0, 0, -1, 600).isValid());
    EXPECT_FALSE(KORRectangle(0, 0, 800, -1).isValid());
}

TEST(Rectangle, SettersAndOutArgumentsAgree)
{
    KORRectangle r(0, 0, 0, 0);
    r.setRectangle(1, 2, 3, 4);
    // Position and height are replaced on their own, so the width of 3 must survive from
    // setRectangle.
    r.setPosition(-5, 6);
    r.setHeight(40);
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    r.rectangle(left, top, width, height);
    EXPECT_EQ(left, -5);
    EXPECT_EQ(top, 6);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 40);

    KORPoint p(1, 2);
    p.setCoordinates(-3, 9);
    p.setY(10);
    p.coordinates(left, top);
    EXPECT_EQ(left, -3);
    EXPECT_EQ(top, 10);
}
} // namespace
