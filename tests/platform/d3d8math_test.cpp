/*
 * Checks the matrix makers and the matrix stack by Direct3D's row-vector rule: a point is
 * multiplied from the left, so translation sits in the fourth row. The maker tests compare all
 * sixteen elements or send points through the result with transform. The MatrixStack fixture gives
 * each of its tests a fresh stack and releases it afterwards, so each starts from a single
 * identity matrix.
 */
#include "platform/d3dx8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.141592654f;

struct Point
{
    float x;
    float y;
};

// p x M for a point with z = 0 and w = 1.
Point transform(Point p, const D3DMATRIX& m)
{
    const float w = p.x * m._14 + p.y * m._24 + m._44;
    return {(p.x * m._11 + p.y * m._21 + m._41) / w, (p.x * m._12 + p.y * m._22 + m._42) / w};
}

void expectMatrix(const D3DMATRIX& m, std::initializer_list<float> expected)
{
    // Reads the matrix as sixteen floats in a row from _11, so expected values are listed row by
    // row. A list of more than sixteen would read past the matrix.
    const float* actual = &m._11;
    int i = 0;
    for (float e : expected)
    {
        EXPECT_NEAR(actual[i], e, 1e-6f) << "element " << i;
        ++i;
    }
}

TEST(D3DXMatrices, MakersFillEveryElement)
{
    D3DMATRIX m;
    // Nines make an element that the maker leaves unwritten fail instead of passing as a leftover
    // zero.
    std::fill_n(&m._11, 16, 9.0f);
    EXPECT_EQ(D3DXMatrixScaling(&m, 2, 3, 1), &m);
    expectMatrix(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    std::fill_n(&m._11, 16, 9.0f);
    EXPECT_EQ(D3DXMatrixTranslation(&m, 5, 7, 0), &m);
    expectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1});

    std::fill_n(&m._11, 16, 9.0f);
    EXPECT_EQ(D3DXMatrixRotationZ(&m, 0.5f), &m);
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    expectMatrix(m, {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST(D3DXMatrices, RotationTurnsCounterClockwise)
{
    D3DMATRIX m;
    const Point p = transform({1, 0}, *D3DXMatrixRotationZ(&m, pi / 2));
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(D3DXMatrices, OrthographicSpaceOfTheWorld)
{
    D3DMATRIX m;
    D3DXMatrixOrthoOffCenterLH(&m, -800, 800, -600, 600, -1, 1);
    // The scales are 2 / 1600 = 0.00125, 2 / 1200 and 1 / (1 - -1) = 0.5. The x and y offsets
    // vanish because the bounds are symmetric; the z offset is -1 / (-1 - 1) = 0.5.
    expectMatrix(m, {0.00125f, 0, 0, 0, 0, 2.0f / 1200, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 1});
    const Point corner = transform({800, 600}, m);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
}

TEST(D3DXMatrices, OrthographicWithMirroredAndOffsetBounds)
{
    D3DMATRIX m;
    D3DXMatrixOrthoOffCenterLH(&m, 100, -100, 0, 50, -1, 1); // left beyond right mirrors
    // The x scale is 2 / (-100 - 100) = -0.01, so 100 lands on -1. In y the scale is 0.04 and the
    // offset -1, so 0 gives -1 and 50 gives 1.
    const Point left = transform({100, 0}, m);
    const Point right = transform({-100, 50}, m);
    EXPECT_FLOAT_EQ(left.x, -1.0f);
    EXPECT_FLOAT_EQ(left.y, -1.0f);
    EXPECT_FLOAT_EQ(right.x, 1.0f);
    EXPECT_FLOAT_EQ(right.y, 1.0f);
}

class MatrixStack : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(D3DXCreateMatrixStack(0, &stack), D3D_OK);
        ASSERT_NE(stack, nullptr);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, so the pointer may
        // still be null.
        if (stack)
        {
            EXPECT_EQ(stack->Release(), 0u);
        }
    }

    ID3DXMatrixStack* stack = nullptr;
};

TEST_F(MatrixStack, StartsAsTheIdentity)
{
    expectMatrix(*stack->GetTop(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(MatrixStack, TheTransformPushedFirstActsFirst)
{
    D3DMATRIX translation, rotation;
    D3DXMatrixTranslation(&translation, 10, 0, 0);
    D3DXMatrixRotationZ(&rotation, pi / 2);
    stack->Push();
    stack->MultMatrix(&translation);
    // Push copies the top, so the rotation multiplies a copy of the translation: (1, 0) moves to
    // (11, 0) and then turns to (0, 11). The other order would give (10, 1).
    stack->Push();
    stack->MultMatrix(&rotation);
    const Point p = transform({1, 0}, *stack->GetTop());
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 11.0f, 1e-5f);

    EXPECT_EQ(stack->Pop(), D3D_OK);
    const Point moved = transform({1, 0}, *stack->GetTop());
    EXPECT_FLOAT_EQ(moved.x, 11.0f);
    EXPECT_EQ(stack->Pop(), D3D_OK);
    expectMatrix(*stack->GetTop(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(MatrixStack, LoadIdentityReplacesOnlyTheTop)
{
    D3DMATRIX scaling;
    D3DXMatrixScaling(&scaling, 2, 2, 1);
    stack->MultMatrix(&scaling);
    stack->Push();
    EXPECT_EQ(stack->LoadIdentity(), D3D_OK);
    EXPECT_FLOAT_EQ(stack->GetTop()->_11, 1.0f);
    stack->Pop();
    EXPECT_FLOAT_EQ(stack->GetTop()->_11, 2.0f);
}

TEST_F(MatrixStack, RefusesToPopItsLastMatrixOrMultiplyByNothing)
{
    D3DMATRIX translation;
    stack->MultMatrix(D3DXMatrixTranslation(&translation, 3, 4, 0));
    EXPECT_EQ(stack->Pop(), D3DERR_INVALIDCALL);
    EXPECT_EQ(stack->MultMatrix(nullptr), D3DERR_INVALIDCALL);
    // Both refused calls must leave the top as it was.
    EXPECT_FLOAT_EQ(stack->GetTop()->_41, 3.0f);
}

TEST(MatrixStackCreation, NeedsSomewhereToPutTheStack)
{
    EXPECT_EQ(D3DXCreateMatrixStack(0, nullptr), D3DERR_INVALIDCALL);
}
} // namespace
