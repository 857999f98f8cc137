/*
 * Checks the wrapper around Direct3D 8: counting primitives, accepting texture sizes, and opening
 * and closing its objects in order. A fake Direct3D stands behind it, which logs calls, counts
 * live objects and returns the failures scripted by a test. The matrix stack lives as long as the
 * context, while Direct3D and then the device are opened explicitly and closed in reverse. A call
 * out of that order is refused with a report.
 */
#include "tests/graphics/d3d8fixture.h"

#include "graphics/pxtd3d8context.h"

#include <gmock/gmock.h>

namespace
{
using Context = D3D8Test;

TEST_F(Context, CountsThePrimitivesOfSevenVerticesByType)
{
    PXTD3D8Context context(&window);
    const struct
    {
        D3DPRIMITIVETYPE type;
        // Seven vertices make 7 / 2 = 3 lines with one left over, 7 - 1 = 6 joined lines, 7 / 3 =
        // 2 triangles, and 7 - 2 = 5 triangles in a strip or fan.
        INT primitives;
    } cases[] = {{D3DPT_POINTLIST, 7},     {D3DPT_LINELIST, 3},      {D3DPT_LINESTRIP, 6},
                 {D3DPT_TRIANGLELIST, 2}, {D3DPT_TRIANGLESTRIP, 5}, {D3DPT_TRIANGLEFAN, 5}};
    for (const auto& c : cases)
    {
        context.setPrimitiveType(c.type);
        EXPECT_EQ(context.primitiveCount(7), c.primitives) << c.type;
    }
    context.setPrimitiveType(D3DPT_TRIANGLELIST);
    EXPECT_EQ(context.primitiveCount(0), 0);
    context.setPrimitiveType(D3DPT_TRIANGLESTRIP);
    // The count of a strip is vertices minus 2 and is not raised to zero, so one vertex gives -1.
    EXPECT_EQ(context.primitiveCount(1), -1);
}

TEST_F(Context, RefusesAPrimitiveCountWithoutAKnownType)
{
    PXTD3D8Context context(&window);
    // A new context has no primitive type; setPrimitiveType has to come before the first count.
    EXPECT_EQ(failureOf([&] { context.primitiveCount(3); }).text, "Unknown D3D primitive type.");
    // Direct3D 8 numbers its primitive types from 1 to 6, so 7 is the first value past them.
    context.setPrimitiveType(static_cast<D3DPRIMITIVETYPE>(7));
    const Failure failure = failureOf([&] { context.primitiveCount(3); });
    EXPECT_EQ(failure.text, "Unknown D3D primitive type.");
    EXPECT_EQ(failure.fileName, "pxtd3d8context.cpp");
}

TEST(TextureSize, PowersOfTwoAndSquares)
{
    EXPECT_FALSE(isPowerOfTwo(0));
    EXPECT_TRUE(isPowerOfTwo(1));
    EXPECT_TRUE(isPowerOfTwo(256));
    EXPECT_FALSE(isPowerOfTwo(384));
    EXPECT_TRUE(isPowerOfTwo(0x80000000u));
    EXPECT_FALSE(isPowerOfTwo(0xFFFFFFFFu));
    EXPECT_TRUE(isValidTextureSize(1, 1));
    EXPECT_TRUE(isValidTextureSize(256, 256));
    // Both conditions count: 256 x 128 has powers of two but is not square, and 3 x 3 is square
    // but not a power of two.
    EXPECT_FALSE(isValidTextureSize(256, 128));
    EXPECT_FALSE(isValidTextureSize(0, 0));
    EXPECT_FALSE(isValidTextureSize(3, 3));
}

TEST_F(Context, ChecksTheWindowHandle)
{
    EXPECT_EQ(failureOf([] { PXTD3D8Context context(nullptr); }).text,
              "\"Valid window handle pointer.\" && windowHandle");
    // Here the pointer is good and the handle behind it is null, which the invariant catches
    // instead of the pointer check.
    const HWND none = nullptr;
    EXPECT_EQ(failureOf([&] { PXTD3D8Context context(&none); }).text, "invariant()");
}

TEST_F(Context, MakesTheMatrixStackBeforeDirect3DAndChecksIt)
{
    {
        // The inner block ends the context, so that the release can be read from the log
        // afterwards.
        PXTD3D8Context context(&window);
        EXPECT_THAT(fake::d3d8().calls, testing::ElementsAre("D3DXCreateMatrixStack(0) -> stack1", "stack1.LoadIdentity()"));
    }
    EXPECT_EQ(fake::d3d8().calls.back(), "stack1.Release() -> 0");

    const struct
    {
        const char* method;
        const char* text;
    } cases[] = {
        {"D3DXCreateMatrixStack", "\"Matrix stack created successfully.\" && (D3D_OK == result)"},
        {"LoadIdentity", "\"Matrix stack top set to identity successfully.\" && (D3D_OK == result)"},
    };
    for (const auto& c : cases)
    {
        fake::resetD3D8();
        // One scripted failure, used up by the first call of that method.
        fake::d3d8().results[c.method] = {D3DERR_INVALIDCALL};
        EXPECT_EQ(failureOf([&] { PXTD3D8Context context(&window); }).text, c.text);
        // When LoadIdentity fails, the stack already exists. A constructor that throws gets no
        // destructor call, so it must release the stack itself.
        EXPECT_EQ(fake::d3d8().live.matrixStacks, 0) << c.method;
    }

    fake::resetD3D8();
    // Makes Release claim that a reference remains, which is reported when the stack is closed.
    fake::d3d8().stackReleaseAnswer = 1;
    EXPECT_EQ(failureOf([&] { PXTD3D8Context context(&window); }).text,
              "\"No references left, matrix stack closed.\" && (0 == referenceCount)");
}

TEST_F(Context, OpensDirect3DOnceAndChecksTheObject)
{
    PXTD3D8Context context(&window);
    context.openD3D();
    EXPECT_EQ(failureOf([&] { context.openD3D(); }).text, "!d3DIsOpen()");
    context.closeD3D();
    EXPECT_EQ(failureOf([&] { context.closeD3D(); }).text, "d3DIsOpen()");
    fake::d3d8().createReturnsNull = true;
    EXPECT_EQ(failureOf([&] { context.openD3D(); }).text, "\"D3D object created successfully.\" && mD3D");
}

TEST_F(Context, CreatesOnlyValidTexturesOnADevice)
{
    PXTD3D8Context context(&window);
    IDirect3DTexture8* texture = nullptr;
    const auto create = [&](UINT width, UINT height, IDirect3DTexture8** out) {
        return failureOf([&] { context.createTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, out); });
    };
    EXPECT_EQ(create(4, 4, &texture).text, "\"D3D Device is open\" && d3DDeviceIsOpen()");

    context.openD3D();
    D3DPRESENT_PARAMETERS parameters{};
    parameters.Windowed = TRUE;
    context.createDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &parameters);
    const struct
    {
        // Every refused row has one thing wrong, so the text shows which check caught it.
        UINT width, height;
        bool withPointer;
        const char* text;
    } cases[] = {
        {4, 8, true, "\"Valid texture size.\" && isValidTextureSize(width, height)"},
        {6, 6, true, "\"Valid texture size.\" && isValidTextureSize(width, height)"},
        {4, 4, false, "\"Valid texture pointer pointer.\" && ppTexture"},
        {4, 4, true, "no failure"},
    };
    for (const auto& c : cases)
    {
        const Failure failure = create(c.width, c.height, c.withPointer ? &texture : nullptr);
        EXPECT_EQ(failure.text, c.text) << c.width << " x " << c.height;
        if ("no failure" != failure.text)
        {
            EXPECT_EQ(failure.fileName, "pxtd3d8context.cpp");
        }
    }
    ASSERT_NE(texture, nullptr);
    // The caller owns the texture it was given and releases it before the device closes.
    texture->Release();
    context.closeDevice();
    context.closeD3D();
}

TEST_F(Context, PushesAndPopsOnlyWithADevice)
{
    PXTD3D8Context context(&window);
    D3DMATRIX identity{};
    // Neither Direct3D nor a device has been opened, so both calls stop at this check.
    EXPECT_EQ(failureOf([&] { context.pushMatrix(identity); }).text, "d3DDeviceIsOpen()");
    EXPECT_EQ(failureOf([&] { context.popMatrix(); }).text, "d3DDeviceIsOpen()");
}
} // namespace
