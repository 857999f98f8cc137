/*
 * Exercises Direct3D 8 streams, textures, blenders, spaces, transforms and models against a fake
 * device, checking both what they return and what they send to it. Some tests build a resource
 * directly on a PXTD3D8Context, while others go through the library and open it where device calls
 * matter. Device traffic is checked by taking a mark(), acting, then comparing callsSince() in
 * exact order; buffer bytes and device state are read from fake::d3d8(). Refusals are caught with
 * failureOf(), whose text is compared character for character, so a reworded message or asserted
 * expression must be changed here too.
 */
#include "tests/graphics/d3d8fixture.h"

#include "graphics/pxtd3d8model.h"
#include "graphics/pxtd3d8stream.h"
#include "graphics/pxtd3d8texture.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <functional>

namespace
{
using testing::ElementsAre;

using Streams = D3D8Test;

// Consecutive words let a copied color reveal its source index: in colorRun(100, 10) the color 105
// can only have come from index 5.
std::vector<PXTColor> colorRun(std::uint32_t first, int count)
{
    std::vector<PXTColor> colors;
    for (int i = 0; i < count; ++i)
        colors.emplace_back(first + static_cast<std::uint32_t>(i));
    return colors;
}

// Unwraps the colors to plain integers so that ElementsAre can compare a whole run, including its
// length.
std::vector<std::uint32_t> words(const std::vector<PXTColor>& colors)
{
    std::vector<std::uint32_t> all;
    for (const PXTColor& color : colors)
        all.push_back(color.word());
    return all;
}

TEST_F(Streams, CopyTheSelectedRunOfTheSource)
{
    PXTD3D8Context context(&window);
    PXTD3D8ColorStream stream(&context, 6);
    // The first argument is the target vertex, the range selects from the source: first 5, count 3
    // takes 105, 106 and 107 and puts them at vertices 2, 3 and 4.
    stream.setColors(2, PXTRange(5, 3), colorRun(100, 10));
    // Deliberately larger than the six vertices read below, because ElementsAre also checks the
    // size: the getter has to cut the vector to the range's count, not just overwrite its front.
    std::vector<PXTColor> out(17);
    stream.colors(PXTRange(0, 6), out);
    EXPECT_THAT(words(out), ElementsAre(0u, 0u, 105u, 106u, 107u, 0u));
    // The range of a getter selects stream vertices, and the result starts at element 0 of the
    // output: vertex 3 holds 106.
    stream.colors(PXTRange(3, 1), out);
    EXPECT_THAT(words(out), ElementsAre(106u));

    stream.setPositions(1, PXTRange(0, 1), {PXTVector(-3.5f, 9.0f)});
    std::vector<PXTVector> positions;
    stream.positions(PXTRange(1, 1), positions);
    // Fatal on purpose, since the next lines index element 0.
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].x(), -3.5f);
    EXPECT_EQ(positions[0].y(), 9.0f);
}

TEST_F(Streams, RefuseWhatTheirFormatLacks)
{
    PXTD3D8Context context(&window);
    PXTD3D8ColorStream colors(&context, 2);
    PXTD3D8TexturedStream textured(&context, 2);
    std::vector<PXTVector> vectors;
    std::vector<std::int32_t> indices;
    // An empty range is refused as well, so the format is checked even when there is nothing to
    // copy.
    EXPECT_EQ(failureOf([&] { colors.setAddresses(0, PXTRange(0, 0), vectors); }).text,
              "Vertex format has no adresses.");
    EXPECT_EQ(failureOf([&] { colors.addresses(PXTRange(0, 1), vectors); }).text, "Vertex format has no adresses.");
    EXPECT_EQ(failureOf([&] { textured.setIndices(0, PXTRange(0, 0), indices); }).text,
              "Vertex format has no indices.");
    EXPECT_EQ(failureOf([&] { colors.indices(PXTRange(0, 1), indices); }).text, "Vertex format has no indices.");
    EXPECT_EQ(failureOf([] { PXTD3D8Context c(nullptr); }).fileName, "pxtd3d8context.cpp");
    // A failed check reports its own source expression, quotes included. The bound is inclusive,
    // so a count of 0 would meet this condition.
    EXPECT_EQ(failureOf([&] { PXTD3D8ColorStream negative(&context, -1); }).text,
              "\"Valid vertex count.\" && (0 <= vertexCount)");
    EXPECT_EQ(colors.vertexFormat(), PXTStream::COLOR_VERTEX_FORMAT);
    EXPECT_EQ(textured.vertexFormat(), PXTStream::TEXTURED_VERTEX_FORMAT);
    // Asking a plain stream about indices is allowed and answers false and 0; it is reading or
    // writing them that fails.
    EXPECT_FALSE(textured.isIndexed());
    EXPECT_EQ(textured.indexCount(), 0);
}

TEST_F(Streams, CloneTheFormatAndCountButNotTheData)
{
    PXTD3D8Context context(&window);
    PXTD3D8TexturedStream stream(&context, 3);
    stream.setAddresses(0, PXTRange(0, 1), {PXTVector(0.25f, 0.75f)});
    // Cloning goes through the general PXTResource pointer, so the cast below shows that the copy
    // keeps its concrete stream type.
    PXTResource* copy = stream.clone();
    auto* clone = dynamic_cast<PXTD3D8TexturedStream*>(copy);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->vertexCount(), 3);
    std::vector<PXTVector> addresses;
    clone->addresses(PXTRange(0, 1), addresses);
    // Vertex 0 of the source has x 0.25 here, so 0 shows that the clone started with cleared
    // vertices of its own.
    EXPECT_EQ(addresses[0].x(), 0.0f);
    // Reading the source again shows that cloning left its data in place.
    stream.addresses(PXTRange(0, 1), addresses);
    EXPECT_EQ(addresses[0].y(), 0.75f);
    // No library made this clone, so the test owns it and deletes it itself.
    delete copy;
}

TEST_F(Streams, IndexedKeepSixteenBitsAndForwardTheVertices)
{
    PXTD3D8Context context(&window);
    PXTD3D8ColorStream templateStream(&context, 5);
    templateStream.setColors(0, PXTRange(0, 1), colorRun(9, 1));
    // The 4 counts indices only. The vertex count of 5 and the color format come from the
    // template, which the indexed stream clones for its vertices.
    PXTD3D8IndexedStream stream(&context, 4, &templateStream);
    EXPECT_TRUE(stream.isIndexed());
    EXPECT_EQ(stream.vertexCount(), 5);
    EXPECT_EQ(stream.indexCount(), 4);
    EXPECT_EQ(stream.vertexFormat(), PXTStream::COLOR_VERTEX_FORMAT);
    std::vector<PXTColor> colors;
    stream.colors(PXTRange(0, 1), colors);
    EXPECT_EQ(colors[0].word(), 0u) << "a clone, without the template's data";

    // Source elements 1 to 3 go to indices 0 to 2, and index 3 stays 0. Values are cut to sixteen
    // bits and read back signed: 65541 - 65536 gives 5, 32768 wraps to -32768, and 32767 is the
    // largest that survives unchanged.
    stream.setIndices(0, PXTRange(1, 3), {0, 65536 + 5, 32768, 32767});
    std::vector<std::int32_t> indices;
    stream.indices(PXTRange(0, 4), indices);
    EXPECT_THAT(indices, ElementsAre(5, -32768, 32767, 0));
    EXPECT_EQ(failureOf([&] { stream.clone(); }).text, "Index stream cloning not implemented.");
    // The refusal comes from the vertex format, here the color format taken over from the
    // template.
    EXPECT_EQ(failureOf([&] { stream.setAddresses(0, PXTRange(0, 0), {}); }).text, "Vertex format has no adresses.");

    // Opens a change bracket just to show that rendering is refused inside it; it is closed again
    // before the stream goes out of scope.
    stream.beginChange(nullptr);
    EXPECT_EQ(failureOf([&] { stream.render(PXTRange(0, 3)); }).text, "!isChanging()");
    stream.endChange(nullptr);
}

TEST_F(Streams, WriteTheVertexLayoutWithZeroDepth)
{
    openLibrary();
    // Two vertices with three indices, so vertex 1 is used twice and the index data cannot be
    // mistaken for a plain vertex order.
    PXTStream* stream = library->createStream(PXTStream::TEXTURED_VERTEX_FORMAT, 2, 3);
    library->beginChange(stream);
    stream->setPositions(0, PXTRange(0, 2), {PXTVector(1, 2), PXTVector(3, 4)});
    stream->setColors(0, PXTRange(0, 2), colorRun(0xFF000001u, 2));
    stream->setAddresses(0, PXTRange(0, 2), {PXTVector(0.5f, 0.25f), PXTVector(0.125f, 1)});
    stream->setIndices(0, PXTRange(0, 3), {1, 0, 1});
    library->endChange(stream);
    PXTSpace* space = library->createSpace(-1, 1, -1, 1);
    PXTModel* model = library->createModel(stream, PXTRange(0, 3), library->primitiveType(4), library->shadeMode(1),
                                           library->blender(1), library->nullTexture());
    library->beginFrame(space);
    // Marked after beginFrame so that the calls made to set up the frame stay out of the list
    // below.
    std::size_t from = mark();
    library->drawModel(model);
    // Both buffers are remembered while they are still bound, because endFrame sets the stream
    // source and the indices back to null.
    auto* vertices = fake::d3d8().device.streamSource;
    auto* indices = fake::d3d8().device.indices;
    // The stride of 24 bytes is three position floats, one color word and two address floats: 12 +
    // 4 + 8. The draw call names 2 vertices, starts at index 0 and makes 1 primitive out of the 3
    // indices.
    EXPECT_THAT(callsSince(from),
                ElementsAre("device1.SetStreamSource(0, vb1, 24)", "device1.SetVertexShader(0x142)",
                            "device1.SetIndices(ib1, 0)", "device1.SetRenderState(9, 1)",
                            "device1.SetRenderState(27, 0)", "device1.SetTexture(0, null)",
                            "device1.SetTransform(2, [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1])",
                            "device1.DrawIndexedPrimitive(4, 0, 2, 0, 1)"));
    // Ending the frame also has to release the bindings, so that the device does not go on
    // referring to the buffers and the texture.
    from = mark();
    library->endFrame();
    EXPECT_THAT(callsSince(from),
                ElementsAre("device1.EndScene()", "device1.SetStreamSource(0, null, 0)", "device1.SetIndices(null, 0)",
                            "device1.SetStreamSource(0, null, 0)", "device1.SetIndices(null, 0)",
                            "device1.SetTexture(0, null)"));
    const std::vector<BYTE>& bytes = fake::committedBytes(vertices);
    ASSERT_EQ(bytes.size(), 48u);
    // One row per vertex, in units of four bytes: x, y, depth, color, then the two address values.
    // The 0 in the color column is a filler that is not compared.
    const float expected[2][6] = {{1, 2, 0, 0, 0.5f, 0.25f}, {3, 4, 0, 0, 0.125f, 1}};
    for (int v = 0; v < 2; ++v)
    {
        // Field 3 is left out because it holds a color word rather than a float; it is compared as
        // an integer below, at byte 12 of vertex 0 and byte 36 of vertex 1.
        for (int field : {0, 1, 2, 4, 5})
            EXPECT_EQ(floatAt(bytes, 24 * v + 4 * field), expected[v][field]) << v << " " << field;
        EXPECT_EQ(wordAt(bytes, 24 * v + 12), 0xFF000001u + v);
    }
    // The indices 1, 0, 1 take two bytes each, low byte first.
    EXPECT_THAT(fake::committedBytes(indices), ElementsAre(1, 0, 0, 0, 1, 0));
    // The model goes before the space and the stream, since it is recorded as a user of the stream
    // it draws.
    library->destroy(model);
    library->destroy(space);
    library->destroy(stream);
}

using Textures = D3D8Test;

// An address is (index + 0.5) / size. With 256 columns, column 0 gives 0.5 / 256 and column 255
// gives 255.5 / 256. Sizes that are powers of two make these values exact in a float, so plain
// equality is enough.
TEST_F(Textures, AddressTexelCentres)
{
    PXTD3D8Context context(&window);
    PXTD3D8Texture big(&context, filledImage(256, 256));
    EXPECT_EQ(big.columnAddress(0), 0.001953125f);
    EXPECT_EQ(big.columnAddress(255), 0.998046875f);
    EXPECT_EQ(big.rowAddress(128), 128.5f / 256);
    // In a 1 by 1 image the single texel has its centre in the middle, at 0.5 / 1.
    PXTD3D8Texture one(&context, filledImage(1, 1));
    EXPECT_EQ(one.address(0, 0).x(), 0.5f);
    EXPECT_EQ(one.address(0, 0).y(), 0.5f);
}

TEST_F(Textures, ReplaceTheImageOnlyInsideABracket)
{
    PXTD3D8Context context(&window);
    PXTD3D8Texture texture(&context, filledImage(2, 2));
    EXPECT_EQ(failureOf([&] { texture.setImage(filledImage(4, 4)); }).text, "isChanging()");
    texture.beginChange(nullptr);
    // The new image may differ in size from the old one: 2 by 2 becomes 4 by 4.
    texture.setImage(filledImage(4, 4));
    texture.endChange(nullptr);
    EXPECT_EQ(texture.image().columnCount(), 4);
    EXPECT_EQ(failureOf([&] { texture.clone(); }).text, "Cloneing not implemented.");
}

// Creating a texture of a bad size succeeds; the refusal comes when the library opens and the
// texture has to exist on a device. The third case has a valid size, so there the device's own
// failure is what gets reported.
TEST_F(Textures, OpenOnlySquarePowersOfTwoOnADevice)
{
    const struct
    {
        std::int32_t columns;
        std::int32_t rows;
        const char* failingCall;
        const char* text;
    } cases[] = {
        {256, 128, "", "\"Valid texture size.\" && isValidTextureSize(width, height)"},
        {0, 0, "", "\"Valid texture size.\" && isValidTextureSize(width, height)"},
        {4, 4, "CreateTexture", "\"D3D texture created successfully.\" && (D3D_OK == result)"},
    };
    for (const auto& c : cases)
    {
        // Each case opens a library of its own, because a failed open cannot be continued by the
        // next case.
        makeLibrary();
        PXTTexture* texture = library->createTexture(filledImage(c.columns, c.rows));
        // Opening a texture by hand needs a resource key; null is turned down before the size is
        // looked at, as the text is the same for every case.
        EXPECT_EQ(failureOf([&] { texture->open(nullptr); }).text, "isResourceKey(resourceKey)");
        if (*c.failingCall)
            fake::d3d8().results[c.failingCall] = {D3DERR_INVALIDCALL};
        const Failure failure = failureOf([&] { library->open(configuration(800, 600, PXTDevice::FULL_SCREEN)); });
        EXPECT_EQ(failure.text, c.text);
        library->destroy(texture);
        failureOf([&] { closePXT(library); }); // the failed open left its device
        library = nullptr;
    }
}

TEST_F(Textures, ReportRefusedLocksAndBindings)
{
    openLibrary();
    PXTTexture* texture = library->createTexture(filledImage(2, 2));
    fake::d3d8().results["SetTexture"] = {D3DERR_INVALIDCALL};
    // The bind result is checked too, so a refused SetTexture surfaces in switchOn instead of
    // leaving a wrong texture in use unnoticed.
    EXPECT_EQ(failureOf([&] { texture->switchOn(nullptr); }).text,
              "\"D3D texture set successfully.\" && (D3D_OK == result)");
    library->beginChange(texture);
    // Committing belongs after the change, so it is refused while the bracket is open.
    EXPECT_EQ(failureOf([&] { texture->commit(nullptr); }).text, "!isChanging()");
    library->endChange(texture);
    // Last: a texture whose unlock failed stays locked.
    const struct
    {
        const char* method;
        const char* text;
    } cases[] = {
        {"LockRect", "\"D3D texture successfully locked.\" && (D3D_OK == result)"},
        {"UnlockRect", "\"D3D texture successfully unlocked.\" && (D3D_OK == result)"},
    };
    // The upload happens in endChange, which locks and then unlocks. For the second case to reach
    // the unlock, the lock must succeed again, so the refusal set in the first round must not
    // carry over.
    for (const auto& c : cases)
    {
        fake::d3d8().results[c.method] = {D3DERR_INVALIDCALL};
        library->beginChange(texture);
        EXPECT_EQ(failureOf([&] { library->endChange(texture); }).text, c.text);
    }
    library->destroy(texture);
}

TEST_F(Textures, TheNullTextureBindsNoneAndHasNoImage)
{
    openLibrary();
    PXTTexture* null = library->nullTexture();
    EXPECT_EQ(failureOf([&] { null->image(); }).text, "Null texture has no image.");
    EXPECT_EQ(failureOf([&] { null->setImage(PXTImage()); }).text, "Null texture has no image.");
    EXPECT_EQ(failureOf([&] { null->address(0, 0); }).text, "Null texture can not be adressed.");
    EXPECT_EQ(failureOf([&] { null->columnAddress(0); }).text, "Null texture can not be adressed.");
    EXPECT_EQ(failureOf([&] { null->rowAddress(0); }).text, "Null texture can not be adressed.");
    const std::size_t from = mark();
    // Switching on and switching off both bind null, so drawing with this texture clears whatever
    // was bound before.
    null->switchOn(nullptr);
    null->switchOff(nullptr);
    EXPECT_THAT(callsSince(from), ElementsAre("device1.SetTexture(0, null)", "device1.SetTexture(0, null)"));
}

using Methods = D3D8Test;

TEST_F(Methods, BlendersSetTheirStatesAndLeaveTheFactors)
{
    openLibrary();
    auto& states = fake::d3d8().device.renderStates;
    // Alpha blending goes first, outside the marked calls, so that additive blending has to
    // replace factors already set.
    library->blender(PXTBlender::ALPHA_BLENDING)->switchOn(nullptr);
    std::size_t from = mark();
    library->blender(PXTBlender::ADDITIVE_BLENDING)->switchOn(nullptr);
    EXPECT_THAT(callsSince(from), ElementsAre("device1.SetRenderState(19, 5)", "device1.SetRenderState(20, 2)",
                                              "device1.SetRenderState(171, 1)", "device1.SetRenderState(27, 1)"));
    from = mark();
    // Turning blending off writes one state. The factors of additive blending therefore stay on
    // the device, as the next two checks show, and a blending method cannot count on finding
    // defaults there.
    library->blender(PXTBlender::NO_BLENDING)->switchOn(nullptr);
    EXPECT_THAT(callsSince(from), ElementsAre("device1.SetRenderState(27, 0)"));
    EXPECT_EQ(states[D3DRS_SRCBLEND], D3DBLEND_SRCALPHA);
    EXPECT_EQ(states[D3DRS_DESTBLEND], D3DBLEND_ONE);
    library->shadeMode(PXTShadeMode::GOURAUD_SHADING)->switchOn(nullptr);
    EXPECT_EQ(states[D3DRS_SHADEMODE], D3DSHADE_GOURAUD);
    from = mark();
    library->primitiveType(PXTPrimitiveType::POINT_LIST)->switchOn(nullptr);
    // A primitive type has no device state to set; it reaches the device as an argument of the
    // draw call.
    EXPECT_TRUE(callsSince(from).empty());
}

TEST_F(Methods, KnowOnlyTheirOwnValues)
{
    PXTD3D8Context context(&window);
    // The casts create values that the types do not know. The constructors take them without
    // complaint, and the failure comes when the value is first interpreted.
    PXTD3D8PrimitiveType type(&context, static_cast<D3DPRIMITIVETYPE>(9));
    PXTD3D8ShadeMode mode(&context, static_cast<D3DSHADEMODE>(3));
    PXTD3D8Blender blender(&context, 4);
    EXPECT_EQ(failureOf([&] { type.method(); }).text, "Unknown primitive type.");
    EXPECT_EQ(failureOf([&] { mode.method(); }).text, "Unknoen shade mode.");
    EXPECT_EQ(failureOf([&] { blender.switchOn(nullptr); }).text, "Unknown blending method.");
}

using Spaces = D3D8Test;

TEST_F(Spaces, ProjectTheWorldOntoTheTarget)
{
    PXTD3D8Context context(&window);
    PXTD3D8Space space(&context, -800, 800, -600, 600);
    EXPECT_EQ(space.xMin(), -800);
    EXPECT_EQ(space.yMax(), 600);
    EXPECT_EQ(failureOf([&] { space.mapPoint(PXTVector()); }).text, "Not implemented.");
    // Bounds are kept as given and not sorted, so xMin may be larger than xMax.
    space.setBounds(800, -800, -600, 600); // mirrored
    EXPECT_EQ(space.xMin(), 800);
    EXPECT_EQ(space.xMax(), -800);
}

TEST_F(Spaces, SetTheProjectionAtTheFrame)
{
    openLibrary();
    PXTSpace* space = library->createSpace(-800, 800, -600, 600);
    library->beginFrame(space);
    const D3DMATRIX p = fake::d3d8().device.transforms[D3DTS_PROJECTION];
    // Points are row vectors, hence x * _11 + _41. For -800 to 800 the scale is 2 / 1600 and the
    // offset 0, which takes the right edge to 1.
    EXPECT_FLOAT_EQ(800 * p._11 + p._41, 1.0f);
    EXPECT_FLOAT_EQ(600 * p._22 + p._42, 1.0f);
    // Depth becomes 0.5 * z + 0.5, so geometry written with depth 0 lands in the middle of the 0
    // to 1 depth range.
    EXPECT_EQ(p._33, 0.5f);
    EXPECT_EQ(p._43, 0.5f);
    library->endFrame();
    // Set after the first frame has ended, so that the refusal hits the projection of the next
    // beginFrame.
    fake::d3d8().results["SetTransform"] = {D3DERR_INVALIDCALL};
    EXPECT_EQ(failureOf([&] { library->beginFrame(space); }).text,
              "\"D3D projection transform set successfully.\" && (D3D_OK == result)");
    library->destroy(space);
}

// The point (x, y, 0, 1) times the matrix.
std::array<float, 4> transformed(const D3DMATRIX& m, float x, float y)
{
    // The translation sits in the fourth row, as the point is multiplied from the left. The third
    // row drops out because z is 0.
    return {x * m._11 + y * m._21 + m._41, x * m._12 + y * m._22 + m._42, x * m._13 + y * m._23 + m._43,
            x * m._14 + y * m._24 + m._44};
}

TEST_F(Spaces, MapTheirCornersOntoTheCornersOfTheTarget)
{
    // Each expected value is 2 * (x - left) / (right - left) - 1, and likewise for y. For 200 in 0
    // to 800 this is 0.5 - 1 = -0.5; for -400 in the mirrored 800 to -800 it is 2 * 0.75 - 1 =
    // 0.5.
    const struct
    {
        float left, right, bottom, top;
        float x, y;   // a world point
        float u, v;   // where it lands, -1 ... 1 from the bottom left of the target
    } cases[] = {
        {-800, 800, -600, 600, 800, 600, 1, 1},
        {-800, 800, -600, 600, -800, -600, -1, -1},
        {-800, 800, -600, 600, 0, 0, 0, 0},
        {0, 800, 0, 600, 0, 0, -1, -1},
        {0, 800, 0, 600, 800, 600, 1, 1},
        {0, 800, 0, 600, 200, 450, -0.5f, 0.5f},
        {100, 300, -50, 150, 100, 150, -1, 1},
        {100, 300, -50, 150, 300, -50, 1, -1},
        {800, -800, -600, 600, 800, 0, -1, 0}, // mirrored: nothing fails
        {800, -800, -600, 600, -400, 600, 0.5f, 1},
    };
    openLibrary();
    // These first bounds are never checked; each round replaces them, which also shows that one
    // space can be changed between frames.
    PXTSpace* space = library->createSpace(0, 1, 0, 1);
    for (const auto& c : cases)
    {
        library->beginChange(space);
        space->setBounds(c.left, c.right, c.bottom, c.top);
        library->endChange(space);
        library->beginFrame(space);
        const auto p = transformed(fake::d3d8().device.transforms[D3DTS_PROJECTION], c.x, c.y);
        library->endFrame();
        EXPECT_NEAR(p[0], c.u, 1e-6f) << c.left << " " << c.right << " " << c.x;
        EXPECT_NEAR(p[1], c.v, 1e-6f) << c.bottom << " " << c.top << " " << c.y;
        // The projection has no perspective: w stays 1, and depth does not depend on where the
        // point lies.
        EXPECT_EQ(p[2], 0.5f);
        EXPECT_EQ(p[3], 1.0f);
    }
    library->destroy(space);
}

using Transforms = D3D8Test;

TEST_F(Transforms, MakeTheirMatrices)
{
    const float quarter = 3.141592654f / 2;
    // The turns run counterclockwise: (1, 0) goes to (0, 1) and (0, 1) to (-1, 0). Testing both
    // points covers both rows of the rotation.
    const struct
    {
        const char* name;
        std::function<void(PXTTransform*)> make;
        float x, y;           // a point
        float movedX, movedY; // where the transform puts it
    } cases[] = {
        {"identity", [](PXTTransform* t) { t->makeIdentity(); }, 3, 4, 3, 4},
        {"quarter turn", [=](PXTTransform* t) { t->makeRotation(quarter); }, 1, 0, 0, 1},
        {"quarter turn of (0, 1)", [=](PXTTransform* t) { t->makeRotation(quarter); }, 0, 1, -1, 0},
        {"scaling", [](PXTTransform* t) { t->makeScaling(PXTVector(2, 3)); }, 1, 1, 2, 3},
        {"translation", [](PXTTransform* t) { t->makeTranslation(PXTVector(5, 7)); }, 1, 1, 6, 8},
    };
    openLibrary();
    PXTTransform* transform = library->createTransform();
    for (const auto& c : cases)
    {
        library->beginChange(transform);
        c.make(transform);
        library->endChange(transform);
        library->pushTransform(transform);
        // Copied by value before the pop, which may write another view matrix. The push reaches
        // the device without a frame being open.
        const D3DMATRIX view = fake::d3d8().device.transforms[D3DTS_VIEW];
        library->popTransform();
        const auto p = transformed(view, c.x, c.y);
        // A tolerance is needed because quarter is a rounded value, so its cosine need not come
        // out as exactly 0.
        EXPECT_NEAR(p[0], c.movedX, 1e-6f) << c.name;
        EXPECT_NEAR(p[1], c.movedY, 1e-6f) << c.name;
        EXPECT_EQ(p[2], 0.0f) << c.name;
        EXPECT_EQ(p[3], 1.0f) << c.name;
        // The points have z = 0 and would not show a changed depth scale, so it is checked on the
        // matrix itself.
        EXPECT_EQ(view._33, 1.0f) << c.name;
    }
    library->destroy(transform);
}

using Models = D3D8Test;

TEST_F(Models, MoveTheirUserRecordsWithTheirParts)
{
    makeLibrary();
    PXTStream* stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 4, 0);
    PXTBlender* alpha = library->blender(2);
    PXTBlender* additive = library->blender(3);
    PXTModel* model =
        library->createModel(stream, PXTRange(0, 4), library->primitiveType(5), library->shadeMode(1), alpha,
                             library->nullTexture());
    // The second model shares the stream and the blender with the first, to show that users are
    // recorded separately.
    PXTModel* second =
        library->createModel(stream, PXTRange(0, 4), library->primitiveType(5), library->shadeMode(1), alpha,
                             library->nullTexture());
    // userCount counts the records of the one user passed in, so the second model does not raise
    // this number.
    EXPECT_EQ(alpha->userCount(model), 1u);
    EXPECT_EQ(stream->userCount(second), 1u);
    // The library is itself recorded as a user of the stream it created, next to the models.
    EXPECT_EQ(stream->userCount(library), 1u);
    // Replacing a part has to move the record: the old blender loses this user and the new one
    // gains it.
    model->setBlender(additive);
    EXPECT_EQ(alpha->userCount(model), 0u);
    EXPECT_EQ(additive->userCount(model), 1u);
    EXPECT_EQ(model->blender(), additive);
    library->destroy(second);
    // The destroyed model's address serves merely as a key here and is not dereferenced.
    EXPECT_EQ(stream->userCount(second), 0u);
    EXPECT_EQ(stream->userCount(model), 1u);
    library->destroy(model);
    EXPECT_EQ(additive->userCount(model), 0u);
    library->destroy(stream);
}
} // namespace
