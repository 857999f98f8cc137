/*
 * Checks the Direct3D library by what it sends to a fake device, which logs calls as text and
 * hands out queued answers. A test takes a mark, acts through the library and compares the calls
 * logged since then with expected strings; refusals are provoked through the results queues and
 * read back with failureOf. Names such as vb1 or tex2 number the fake's objects in order of
 * creation, so the order in which a test creates things is part of what it expects. Tests on
 * Library begin by making or opening a library themselves, while those on Frames start with an
 * open one and two models that differ in their texture alone. What a test creates it normally
 * destroys, models before the parts they were built from.
 */
#include "tests/graphics/d3d8fixture.h"

#include "tests/foundation/failingallocation.h"

#include "graphics/pxttext.h"
#include "graphics/pxttransform.h"

#include <gmock/gmock.h>

#include <functional>

namespace
{
using testing::ElementsAre;
using testing::ElementsAreArray;

using Library = D3D8Test;

// The calls that must follow CreateDevice, in this order. The order counts twice: one test
// compares the list element by element, and OpenReportsEachRefusedFixedState picks a call by its
// position among those of the same method, so moving an entry here means moving its row there.
const std::vector<std::string> FIXED_STATES = {
    "device1.SetTransform(2, [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1])",
    "device1.SetMaterial([0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0])",
    "device1.SetRenderState(22, 1)",
    "device1.SetRenderState(137, 0)",
    "device1.SetRenderState(141, 1)",
    "device1.SetTextureStageState(0, 17, 1)",
    "device1.SetTextureStageState(0, 16, 1)",
    "device1.SetTextureStageState(0, 2, 2)",
    "device1.SetTextureStageState(0, 3, 0)",
    "device1.SetTextureStageState(0, 1, 4)",
    "device1.SetTextureStageState(0, 5, 2)",
    "device1.SetTextureStageState(0, 6, 0)",
    "device1.SetTextureStageState(0, 4, 4)",
    "device1.SetTextureStageState(0, 13, 1)",
    "device1.SetTextureStageState(0, 14, 1)",
};

TEST_F(Library, StartsClosedWithoutAskingTheDevice)
{
    makeLibrary();
    // The mark comes after makeLibrary, so calls made while listing the configurations do not
    // count. A closed library must answer updateState from its own state, without a call.
    const std::size_t from = mark();
    EXPECT_EQ(library->updateState(), PXTLibrary::CLOSED);
    EXPECT_TRUE(callsSince(from).empty());
}

TEST_F(Library, OpenSetsTheFixedStatesInOrder)
{
    makeLibrary();
    const std::size_t from = mark();
    library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
    std::vector<std::string> calls = callsSince(from);
    // An assertion rather than an expectation, because calls[0] and begin() + 1 below need at
    // least one entry. With 15 fixed states the total is 16.
    ASSERT_EQ(calls.size(), 1 + FIXED_STATES.size());
    EXPECT_EQ(calls[0], "d3d1.CreateDevice(0, 1, 0x80) -> device1");
    EXPECT_THAT(std::vector<std::string>(calls.begin() + 1, calls.end()), ElementsAreArray(FIXED_STATES));
    EXPECT_EQ(library->updateState(), PXTLibrary::OPEN);
    EXPECT_EQ(library->activeDevice(), configuration(800, 600, PXTDevice::FULL_SCREEN));
}

TEST_F(Library, OpenReportsEachRefusedFixedState)
{
    // One row for each fixed state, in the order of FIXED_STATES. The sentences are compared
    // character by character, spelling and double spaces included: the second color argument
    // differs from the first by one extra space. The two wrapping rows share a sentence, so the
    // count in before is what tells them apart.
    const struct
    {
        const char* method;
        int before; // answers D3D_OK first
        const char* sentence;
    } cases[] = {
        {"SetTransform", 0, "View matrix set to identity successfully."},
        {"SetMaterial", 0, "Material set successfully."},
        {"SetRenderState", 0, "Culling disabled successfuly."},
        {"SetRenderState", 1, "Lighting disabled successfuly."},
        {"SetRenderState", 2, "Vertex coloring enabled successfuly."},
        {"SetTextureStageState", 0, "texture minification point filter enabled successfully."},
        {"SetTextureStageState", 1, "texture magnification point filter enabled successfully."},
        {"SetTextureStageState", 2, "Texture stage color argument set successfully."},
        {"SetTextureStageState", 3, "Texture stage color  argument set successfully."},
        {"SetTextureStageState", 4, "Texture stage color operation set successfully."},
        {"SetTextureStageState", 5, "Texture stage alpha argument set successfully."},
        {"SetTextureStageState", 6, "Texture stage alpha  argument set successfully."},
        {"SetTextureStageState", 7, "Texture stage alpha operation set successfully."},
        {"SetTextureStageState", 8, "Texture wrapping enabled successfully."},
        {"SetTextureStageState", 9, "Texture wrapping enabled successfully."},
    };
    for (const auto& c : cases)
    {
        // A fresh fake for each row drops queued answers and earlier calls, so the position given
        // by before is counted from the start of this library.
        fake::resetD3D8();
        makeLibrary();
        // The queue answers one call per entry. With before = 2 under SetRenderState, states 22
        // and 137 are accepted and 141 gets the refusal.
        std::deque<HRESULT> answers(static_cast<std::size_t>(c.before), D3D_OK);
        answers.push_back(D3DERR_INVALIDCALL);
        fake::d3d8().results[c.method] = answers;
        const Failure failure = failureOf([&] { library->open(configuration(800, 600, PXTDevice::FULL_SCREEN)); });
        EXPECT_EQ(failure.text, "\"" + std::string(c.sentence) + "\" && (D3D_OK == result)");
        EXPECT_EQ(failure.fileName, "pxtd3d8.cpp");
        // An empty queue proves that the refused call was really reached, and that the failure did
        // not come from an earlier call of the same method.
        EXPECT_TRUE(fake::d3d8().results[c.method].empty()) << c.sentence;
        // closePXT reports when a device is still there, as CannotBeDeletedWithADevice shows, so
        // failureOf takes that report here. The device must be gone all the same, which the count
        // of live devices checks, and the pointer is cleared because it must not be used again.
        failureOf([&] { closePXT(library); });
        library = nullptr;
        EXPECT_EQ(fake::d3d8().live.devices, 0) << c.sentence;
    }
}

TEST_F(Library, OpensOnlyAListedConfigurationWhileClosed)
{
    makeLibrary();
    // Three preconditions of the life cycle: open wants a configuration from the library's list,
    // close wants a library that is open, paused or down, and a second open is refused although
    // its configuration is still listed, because the state is no longer CLOSED.
    EXPECT_EQ(failureOf([&] { library->open(nullptr); }).text, "isOpen(device)");
    EXPECT_EQ(failureOf([&] { library->close(); }).text,
              "(OPEN == mState) || (PAUSED == mState) || (DOWN == mState)");
    PXTDevice* device = configuration(800, 600, PXTDevice::FULL_SCREEN);
    library->open(device);
    EXPECT_EQ(failureOf([&] { library->open(device); }).text, "CLOSED == mState");
}

TEST_F(Library, CloseDeletesEveryConfigurationAndListsThemAnew)
{
    makeLibrary();
    // These pointers outlive their objects once close has run. From then on they serve as values
    // to look up and must not be dereferenced.
    std::vector<PXTDevice*> before;
    for (std::int32_t i = 0; i < library->deviceCount(); ++i)
        before.push_back(library->device(i));
    library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
    library->close();
    EXPECT_EQ(library->activeDevice(), nullptr);
    EXPECT_EQ(library->deviceCount(), static_cast<std::int32_t>(before.size()));
    for (PXTDevice* stale : before)
        EXPECT_FALSE(library->isOpen(stale));
    // A stale configuration is refused like an unknown one, even though the new list has the same
    // length. Callers therefore have to fetch their configuration again after each close.
    EXPECT_EQ(failureOf([&] { library->open(before[2]); }).text, "isOpen(device)");
    library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
    EXPECT_EQ(library->updateState(), PXTLibrary::OPEN);
}

TEST_F(Library, FindsConfigurationsByPosition)
{
    makeLibrary();
    // A position below the range gives the first configuration, while one equal to deviceCount()
    // is reported, so the two ends are not treated alike.
    EXPECT_EQ(library->device(-1), library->device(0));
    EXPECT_EQ(failureOf([&] { library->device(library->deviceCount()); }).text,
              "mOpenDevices.end() != deviceIterator");
}

TEST_F(Library, CommitsOnceAtTheEndOfNestedBrackets)
{
    openLibrary();
    PXTStream* stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 3, 0);
    std::size_t from = mark();
    // Brackets nest by count. The setter and the inner endChange must send nothing, and the
    // outermost endChange writes the whole content once: 3 vertices of 16 bytes make the 48 bytes
    // of the Lock.
    library->beginChange(stream);
    library->beginChange(stream);
    stream->setColors(0, PXTRange(0, 3), {PXTColor(1), PXTColor(2), PXTColor(3)});
    library->endChange(stream);
    EXPECT_EQ(countSince(from, "vb1.Lock"), 0);
    library->endChange(stream);
    EXPECT_THAT(callsSince(from), ElementsAre("vb1.Lock(0, 48, 0x2000)", "vb1.Unlock()"));
    library->destroy(stream);

    PXTTexture* texture = library->createTexture(filledImage(2, 2));
    from = mark();
    library->beginChange(texture);
    // The same rule for textures. Here the check after the inner endChange is for no call at all,
    // since the fake texture exists already and just its content is due.
    library->beginChange(texture);
    texture->setImage(filledImage(2, 2));
    library->endChange(texture);
    EXPECT_TRUE(callsSince(from).empty());
    library->endChange(texture);
    EXPECT_THAT(callsSince(from), ElementsAre("tex1.LockRect(0, null, 0x0)", "tex1.UnlockRect(0)"));
    library->destroy(texture);
}

TEST_F(Library, OpenCreatesAndCommitsEveryStreamThenEveryTexture)
{
    makeLibrary();
    // The texture is created first on purpose: the expected calls still begin with the stream, so
    // the order at open follows the kind of resource and not the time of creation.
    PXTTexture* texture = library->createTexture(filledImage(2, 2));
    PXTStream* stream = library->createStream(PXTStream::TEXTURED_VERTEX_FORMAT, 2, 3);
    const std::size_t from = mark();
    library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
    const std::vector<std::string> calls = callsSince(from);
    // Nine calls follow the fixed states: six for the stream with its index buffer and three for
    // the texture. The sizes come from 2 vertices of 24 bytes, which is 48, and 3 indices of 2
    // bytes, which is 6. The assertion also keeps end() - 9 within the vector.
    ASSERT_EQ(calls.size(), 1 + FIXED_STATES.size() + 9);
    EXPECT_THAT(std::vector<std::string>(calls.end() - 9, calls.end()),
                ElementsAre("device1.CreateVertexBuffer(48, 0x8, 0x142, 1) -> vb1",
                            "device1.CreateIndexBuffer(6, 0x8, 101, 1) -> ib1", "vb1.Lock(0, 48, 0x2000)",
                            "vb1.Unlock()", "ib1.Lock(0, 6, 0x2000)", "ib1.Unlock()",
                            "device1.CreateTexture(2, 2, 1, 0x0, 21, 1) -> tex1", "tex1.LockRect(0, null, 0x0)",
                            "tex1.UnlockRect(0)"));
    library->destroy(stream);
    library->destroy(texture);
}

TEST_F(Library, CloseReleasesEveryCopyThenTheDeviceAndDirect3DAndListsAgain)
{
    openLibrary();
    PXTTexture* texture = library->createTexture(filledImage(2, 2));
    PXTStream* stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 2, 0);
    const std::size_t from = mark();
    library->close();
    const std::vector<std::string> calls = callsSince(from);
    // Just the first six calls are compared, because listing the configurations again makes
    // further ones. What matters is that the copies go before the device, the device before
    // Direct3D, and that a new Direct3D object follows at once, so that a closed library can still
    // offer configurations.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 6),
                ElementsAre("vb1.Release() -> 0", "tex1.Release() -> 0", "device1.Release() -> 0",
                            "d3d1.Release() -> 0", "Direct3DCreate8(220)", "d3d2.GetAdapterCount()"));
    EXPECT_EQ(library->updateState(), PXTLibrary::CLOSED);
    library->destroy(stream);
    library->destroy(texture);
}

TEST_F(Library, CommitsWhatChangedWhileClosedWhenItOpens)
{
    makeLibrary();
    PXTStream* stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 2, 0);
    PXTTexture* texture = library->createTexture(filledImage(2, 2));
    // Changes made while closed touch no device. They have to be kept by the stream and the
    // texture themselves and reach the device at the next open, which the bytes read further down
    // confirm.
    const std::size_t from = mark();
    library->beginChange(stream);
    stream->setPositions(0, PXTRange(0, 2), {PXTVector(1, 2), PXTVector(3, 4)});
    stream->setColors(0, PXTRange(0, 2), {PXTColor(0xFF102030u), PXTColor(0x80405060u)});
    library->endChange(stream);
    PXTImage image = filledImage(2, 2);
    image.pixel(1, 1) = PXTColor(0xAABBCCDDu);
    library->beginChange(texture);
    texture->setImage(image);
    library->endChange(texture);
    EXPECT_TRUE(callsSince(from).empty());

    library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
    PXTSpace* space = library->createSpace(-800, 800, -600, 600);
    PXTModel* model = library->createModel(stream, PXTRange(0, 2), library->primitiveType(PXTPrimitiveType::LINE_LIST),
                                           library->shadeMode(1), library->blender(1), texture);
    library->beginFrame(space);
    library->drawModel(model);
    // The bindings are read before endFrame, since the outermost endFrame sets stream and texture
    // back to null. The objects stay alive after that, so their content can still be examined.
    auto* buffer = fake::d3d8().device.streamSource;
    auto* bound = static_cast<IDirect3DTexture8*>(fake::d3d8().device.texture);
    library->endFrame();
    const std::vector<BYTE>& bytes = fake::committedBytes(buffer);
    // Two vertices of 16 bytes: three floats at offsets 0, 4 and 8, then the color word at 12. The
    // second vertex starts at 16, which puts its color at 28. A position given by two coordinates
    // gets 0 as its third.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(floatAt(bytes, 0), 1.0f);
    EXPECT_EQ(floatAt(bytes, 4), 2.0f);
    EXPECT_EQ(floatAt(bytes, 8), 0.0f);
    EXPECT_EQ(wordAt(bytes, 12), 0xFF102030u);
    EXPECT_EQ(floatAt(bytes, 16), 3.0f);
    EXPECT_EQ(wordAt(bytes, 28), 0x80405060u);
    EXPECT_EQ(fake::committedTexel(bound, 1, 1), 0xAABBCCDDu);
    library->destroy(model);
    library->destroy(space);
    library->destroy(stream);
    library->destroy(texture);
}

TEST_F(Library, WritesTexturesAtTheReportedPitch)
{
    // Each row of 4 texels takes 16 bytes plus 12 of padding, so row 1 starts at byte 28. A writer
    // that took the width for the pitch would put it at byte 16, and the texels below would not
    // match. The padding is set before the texture is created, because creation already commits
    // it.
    fake::d3d8().texturePitchPadding = 12;
    openLibrary();
    const PXTImage image = filledImage(4, 4);
    PXTTexture* texture = library->createTexture(image);
    PXTSpace* space = library->createSpace(-1, 1, -1, 1);
    PXTStream* stream = library->createStream(PXTStream::TEXTURED_VERTEX_FORMAT, 4, 0);
    PXTModel* model = library->createModel(stream, PXTRange(0, 4), library->primitiveType(5), library->shadeMode(1),
                                           library->blender(1), texture);
    library->beginFrame(space);
    library->drawModel(model);
    auto* bound = static_cast<IDirect3DTexture8*>(fake::d3d8().device.texture);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(fake::committedTexel(bound, column, row), image.pixel(column, row).word());
    EXPECT_EQ(fake::committedBytes(bound).size(), 4u * (16 + 12));
    library->endFrame();
    library->destroy(model);
    library->destroy(stream);
    library->destroy(space);
    library->destroy(texture);
}

// Starts each test with an open library, one stream and two models that share all parts but the
// texture. That makes a change of model cost exactly one binding. A test has to leave the nesting
// of frames balanced, or the tear-down meets a broken invariant.
class Frames : public D3D8Test
{
protected:
    void SetUp() override
    {
        D3D8Test::SetUp();
        openLibrary();
        space = library->createSpace(-800, 800, -600, 600);
        stream = library->createStream(PXTStream::TEXTURED_VERTEX_FORMAT, 8, 0);
        // The order gives the fake's names that the expected strings rely on: first is tex1,
        // second is tex2, and the stream is vb1.
        first = library->createTexture(filledImage(2, 2));
        second = library->createTexture(filledImage(2, 2));
        model = makeModel(first);
        other = makeModel(second);
    }

    void TearDown() override
    {
        library->destroy(model);
        library->destroy(other);
        library->destroy(first);
        library->destroy(second);
        library->destroy(stream);
        library->destroy(space);
        D3D8Test::TearDown();
    }

    PXTModel* makeModel(PXTTexture* texture)
    {
        // Four vertices read as a strip give 4 - 2 = 2 triangles, the last number in the expected
        // DrawPrimitive calls. The stream holds 8 vertices, so a model may cover just a part of
        // it.
        return library->createModel(stream, PXTRange(0, 4), library->primitiveType(PXTPrimitiveType::TRIANGLE_STRIP),
                                    library->shadeMode(PXTShadeMode::FLAT_SHADING),
                                    library->blender(PXTBlender::ALPHA_BLENDING), texture);
    }

    PXTSpace* space = nullptr;
    PXTStream* stream = nullptr;
    PXTTexture* first = nullptr;
    PXTTexture* second = nullptr;
    PXTModel* model = nullptr;
    PXTModel* other = nullptr;
};

// What the first draw of a frame sends while nothing is bound: the parts of the model, then the
// view matrix and the draw. The 24 is the size of one textured vertex.
const std::vector<std::string> FIRST_DRAW = {
    "device1.SetStreamSource(0, vb1, 24)",
    "device1.SetVertexShader(0x142)",
    "device1.SetRenderState(9, 1)",
    "device1.SetRenderState(19, 5)",
    "device1.SetRenderState(20, 6)",
    "device1.SetRenderState(171, 1)",
    "device1.SetRenderState(27, 1)",
    "device1.SetTexture(0, tex1)",
    "device1.SetTransform(2, [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1])",
    "device1.DrawPrimitive(5, 0, 2)",
};
// What remains when all parts are already bound. The view matrix is sent again for each draw, even
// if it has not changed.
const std::vector<std::string> REDRAW = {
    "device1.SetTransform(2, [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1])",
    "device1.DrawPrimitive(5, 0, 2)",
};

TEST_F(Frames, BindAModelsPartsOnlyWhereTheyDiffer)
{
    library->beginFrame(space);
    std::size_t from = mark();
    library->drawModel(model);
    EXPECT_THAT(callsSince(from), ElementsAreArray(FIRST_DRAW));
    from = mark();
    library->drawModel(model);
    EXPECT_THAT(callsSince(from), ElementsAreArray(REDRAW));
    from = mark();
    library->drawModel(other);
    // The models share stream, primitive type, shading and blending, so one SetTexture precedes
    // the two calls of a redraw.
    EXPECT_THAT(callsSince(from), ElementsAre("device1.SetTexture(0, tex2)", REDRAW[0], REDRAW[1]));
    library->endFrame();
}

TEST_F(Frames, ForgetTheBindingsOnlyAtTheOutermostEnd)
{
    std::size_t from = mark();
    library->beginFrame(space);
    // The projection maps the space to a range of 2 in each direction: 2 / 1600 = 0.00125 and 2 /
    // 1200 = 0.00166667. The space is centred on 0, so there is no shift in x or y. It is sent
    // before the scene begins.
    EXPECT_THAT(callsSince(from),
                ElementsAre("device1.SetTransform(3, [0.00125 0 0 0 0 0.00166667 0 0 0 0 0.5 0 0 0 0.5 1])",
                            "device1.BeginScene()"));
    library->beginFrame(space);
    EXPECT_EQ(library->updateState(), PXTLibrary::DRAWING);
    library->drawModel(model);
    // The inner endFrame ends its scene but must keep both the bindings and the DRAWING state. The
    // next draw is therefore a plain redraw; forgetting the bindings here would send the whole
    // FIRST_DRAW list.
    from = mark();
    library->endFrame();
    EXPECT_THAT(callsSince(from), ElementsAre("device1.EndScene()"));
    EXPECT_EQ(library->updateState(), PXTLibrary::DRAWING);
    from = mark();
    library->drawModel(model);
    EXPECT_THAT(callsSince(from), ElementsAreArray(REDRAW));
    // The outermost end also unbinds stream, indices and texture, so the device keeps no hold on
    // resources that may be destroyed between frames. The library's memory of what is bound has to
    // be cleared with them; otherwise the first draw of the next frame would skip calls it needs.
    from = mark();
    library->endFrame();
    EXPECT_THAT(callsSince(from), ElementsAre("device1.EndScene()", "device1.SetStreamSource(0, null, 0)",
                                              "device1.SetIndices(null, 0)", "device1.SetTexture(0, null)"));
    EXPECT_EQ(library->updateState(), PXTLibrary::OPEN);

    library->beginFrame(space);
    from = mark();
    library->drawModel(model);
    EXPECT_THAT(callsSince(from), ElementsAreArray(FIRST_DRAW));
    library->endFrame();
    EXPECT_EQ(fake::d3d8().device.sceneDepth, 0);
}

TEST_F(Frames, AnUnmatchedEndBreaksTheInvariant)
{
    library->endFrame();
    EXPECT_EQ(library->updateState(), PXTLibrary::OPEN);
    // The extra endFrame is not reported where it happens and leaves the state at OPEN. It shows
    // at the next close, which checks the invariant that the nesting depth must meet.
    EXPECT_EQ(failureOf([&] { library->close(); }).text, "invariant()");
    library->beginFrame(space); // back to depth 0, though DRAWING, for the tear-down
}

TEST_F(Frames, MovePointsThroughTheTransformsInPushOrder)
{
    PXTTransform* translation = createTranslation(library, PXTVector(10, 0));
    PXTTransform* rotation = createRotation(library, 3.141592654f / 2);
    library->beginFrame(space);
    // The transform pushed first is applied first. The point (1, 0) moves by 10 to (11, 0), and
    // the quarter turn then takes it to (0, 11). In the opposite order it would end at (10, 1).
    library->pushTransform(translation);
    library->pushTransform(rotation);
    const D3DMATRIX view = fake::d3d8().device.transforms[D3DTS_VIEW];
    // (1, 0, 0, 1) x view
    EXPECT_NEAR(view._11 + view._41, 0.0f, 1e-5f);
    EXPECT_NEAR(view._12 + view._42, 11.0f, 1e-5f);
    library->popTransform();
    // Popping removes the rotation alone and sends the view again at once, with the shift of 10 in
    // place. The second pop restores the identity.
    EXPECT_EQ(fake::d3d8().device.transforms[D3DTS_VIEW]._41, 10.0f);
    library->popTransform();
    const D3DMATRIX back = fake::d3d8().device.transforms[D3DTS_VIEW];
    EXPECT_EQ(back._41, 0.0f);
    EXPECT_EQ(back._11, 1.0f);
    EXPECT_EQ(back._22, 1.0f);
    library->endFrame();
    library->destroy(translation);
    library->destroy(rotation);
}

TEST_F(Frames, SendNoDrawOfNoPrimitive)
{
    library->beginFrame(space);
    // The counts serve both models. A strip of n vertices has n - 2 triangles, which gives -1 for
    // one vertex and 0 for two; a list has n / 3, rounded down. Both reach one primitive at 3, and
    // below that no draw call may go out.
    const struct
    {
        std::int32_t count;
        int draws;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}};
    for (const auto& c : cases)
    {
        // The range is changed inside a bracket while a frame is running, so a model may change
        // between two draws of the same frame.
        library->beginChange(model);
        model->setRange(PXTRange(0, c.count));
        library->endChange(model);
        const std::size_t from = mark();
        library->drawModel(model);
        EXPECT_EQ(countSince(from, "device1.DrawPrimitive"), c.draws) << c.count;
    }
    EXPECT_EQ(fake::d3d8().calls.back(), "device1.DrawPrimitive(5, 0, 1)");

    // Indexed: a triangle list of fewer than three indices.
    PXTStream* indexed = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 3, 3);
    PXTModel* triangles =
        library->createModel(indexed, PXTRange(0, 0), library->primitiveType(PXTPrimitiveType::TRIANGLE_LIST),
                             library->shadeMode(1), library->blender(1), library->nullTexture());
    for (const auto& c : cases)
    {
        library->beginChange(triangles);
        triangles->setRange(PXTRange(0, c.count));
        library->endChange(triangles);
        const std::size_t from = mark();
        library->drawModel(triangles);
        EXPECT_EQ(countSince(from, "device1.DrawIndexedPrimitive"), c.draws) << c.count;
    }
    EXPECT_EQ(fake::d3d8().calls.back(), "device1.DrawIndexedPrimitive(4, 0, 3, 0, 1)");
    library->endFrame();
    library->destroy(triangles);
    library->destroy(indexed);
}

TEST_F(Frames, ClearTheWholeTarget)
{
    library->beginFrame(space);
    library->clear(PXTColor(0xFF202040u));
    EXPECT_EQ(fake::d3d8().calls.back(), "device1.Clear(0, null, 0x1, 0xff202040, 0, 0)");
    // The queue holds one refusal, so it hits the next Clear and later calls are answered normally
    // again.
    fake::d3d8().results["Clear"] = {D3DERR_INVALIDCALL};
    EXPECT_EQ(failureOf([&] { library->clear(PXTColor(0u)); }).text,
              "\"Target cleared successfully.\" && (D3D_OK == result)");
    library->endFrame();
}

TEST_F(Frames, ReportALostDeviceAndComeBackWithEveryResource)
{
    PXTImage image = filledImage(2, 2);
    // Values that filledImage and a new stream are not expected to hold, so that finding them
    // after the reopening shows that the content came from the library's own copies.
    image.pixel(0, 1) = PXTColor(0x11223344u);
    library->beginChange(first);
    first->setImage(image);
    library->endChange(first);
    library->beginChange(stream);
    stream->setColors(0, PXTRange(0, 1), {PXTColor(0xCAFEBABEu)});
    library->endChange(stream);

    fake::d3d8().holdLoss = true;
    library->beginFrame(space); // a frame in progress goes on while lost
    library->drawModel(model);
    library->endFrame();
    library->present();
    // Asked twice, because PAUSED has to last as long as the device stays lost. DOWN follows once
    // the loss is over but the device is not yet usable, and from there the way back leads through
    // close and open.
    EXPECT_EQ(library->updateState(), PXTLibrary::PAUSED);
    EXPECT_EQ(library->updateState(), PXTLibrary::PAUSED);
    fake::d3d8().holdLoss = false;
    EXPECT_EQ(library->updateState(), PXTLibrary::DOWN);

    const std::size_t from = mark();
    library->close();
    // A count of 0 at release means that nothing still holds the old device. Stream and textures
    // stay in the library while their device copies are gone.
    EXPECT_EQ(countSince(from, "device1.Release() -> 0"), 1);
    EXPECT_EQ(fake::d3d8().live.vertexBuffers, 0);
    EXPECT_EQ(fake::d3d8().live.textures, 0);
    library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
    EXPECT_EQ(library->updateState(), PXTLibrary::OPEN);
    EXPECT_EQ(fake::d3d8().live.vertexBuffers, 1);
    EXPECT_EQ(fake::d3d8().live.textures, 2);

    library->beginFrame(space);
    library->drawModel(model);
    auto* buffer = fake::d3d8().device.streamSource;
    auto* bound = static_cast<IDirect3DTexture8*>(fake::d3d8().device.texture);
    library->endFrame();
    // The name vb2 proves that the buffer is a new one and not the lost vb1 bound again.
    EXPECT_EQ(fake::nameOf(buffer), "vb2");
    EXPECT_EQ(wordAt(fake::committedBytes(buffer), 12), 0xCAFEBABEu);
    EXPECT_EQ(fake::committedTexel(bound, 0, 1), 0x11223344u);
}

TEST_F(Frames, KeepTheStateOnAnUnknownAnswerAndAskNothingWhileDrawing)
{
    // The first answer pauses the library, the second is neither success nor a known loss and
    // leaves it paused, and with the queue used up the third call succeeds and returns it to OPEN.
    fake::d3d8().results["TestCooperativeLevel"] = {D3DERR_DEVICELOST, D3DERR_INVALIDCALL};
    EXPECT_EQ(library->updateState(), PXTLibrary::PAUSED);
    EXPECT_EQ(library->updateState(), PXTLibrary::PAUSED);
    EXPECT_EQ(library->updateState(), PXTLibrary::OPEN);
    library->beginFrame(space);
    const std::size_t from = mark();
    EXPECT_EQ(library->updateState(), PXTLibrary::DRAWING);
    EXPECT_TRUE(callsSince(from).empty());
    library->endFrame();
}

TEST_F(Library, ReleasesTheDeviceCopyOfWhatIsDestroyedWhileOpen)
{
    makeLibrary();
    PXTTexture* closedTexture = library->createTexture(filledImage(2, 2));
    // A texture made and destroyed while closed never had a device copy, so there is nothing to
    // release.
    std::size_t from = mark();
    library->destroy(closedTexture);
    EXPECT_TRUE(callsSince(from).empty());

    library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
    PXTTexture* texture = library->createTexture(filledImage(2, 2));
    PXTStream* stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 3, 6);
    from = mark();
    library->destroy(texture);
    library->destroy(stream);
    EXPECT_THAT(callsSince(from), ElementsAre("tex1.Release() -> 0", "vb1.Release() -> 0", "ib1.Release() -> 0"));
}

TEST_F(Library, HandlesTheEmptyStreamOfAnEmptyLabel)
{
    openLibrary();
    PXTTexture* fontTexture = library->createTexture(filledImage(16, 16));
    PXTFont* font = createFont(fontTexture, PXTFont::PROPORTIONAL_WIDTH, 4.0f, 0.0f, 32.0f, 32.0f);
    PXTSpace* space = library->createSpace(-800, 800, -600, 600);
    const std::size_t from = mark();
    // An empty text gives a stream without vertices. Creating, drawing, recolouring, reopening and
    // rebuilding must all cope with it without asking the device for a buffer or a lock of no
    // bytes.
    PXTLabel* label = createLabel(library, font, library->blender(2), "", 0.5f, 0.5f, PXTColor(0xFFFFFFFFu));
    library->beginFrame(space);
    label->draw();
    label->setColor(PXTColor(0xFF00FF00u));
    label->draw();
    library->endFrame();
    library->close();
    library->open(configuration(800, 600, PXTDevice::FULL_SCREEN));
    label->setText("A");
    label->setText("");
    destroyLabel(label);
    const std::vector<std::string> calls = callsSince(from);
    for (const std::string& call : calls)
    {
        // These are searched as fragments so that one test covers several calls: "Draw" matches
        // the indexed and the plain form, and "Lock(0, 0" matches a lock of length 0 on either
        // kind of buffer.
        EXPECT_EQ(call.find("Draw"), std::string::npos) << call;
        EXPECT_EQ(call.find("CreateVertexBuffer(0"), std::string::npos) << call;
        EXPECT_EQ(call.find("Lock(0, 0"), std::string::npos) << call;
    }
    // One letter takes 4 vertices of 24 bytes, which is 96. The buffer belongs to device2, since
    // the library was closed and opened again before the text was set.
    EXPECT_EQ(countSince(from, "device2.CreateVertexBuffer(96, 0x8, 0x142, 1)"), 1); // the label "A"
    library->destroy(space);
    destroyFont(font);
    library->destroy(fontTexture);
}

TEST_F(Library, ChecksTheBuffersOfStreams)
{
    // Vertex and index buffers share the method names Lock and Unlock. With before = 1 and 3
    // indices the vertex buffer's call succeeds and the index buffer's is refused.
    const struct
    {
        const char* method;
        int before;
        std::int32_t indices;
        const char* text;
    } cases[] = {
        {"CreateVertexBuffer", 0, 0, "\"D3D vertex buffer created successfully.\" && (D3D_OK == result)"},
        {"Lock", 0, 0, "\"D3D vertex buffer successfully locked.\" && (D3D_OK == result)"},
        {"Unlock", 0, 0, "\"D3D vertex buffer successfully unlocked.\" && (D3D_OK == result)"},
        {"CreateIndexBuffer", 0, 3, "\"D3D index buffer created successfully.\" && (D3D_OK == result)"},
        {"Lock", 1, 3, "\"D3D index buffer successfully locked.\" && (D3D_OK == result)"},
        {"Unlock", 1, 3, "\"D3D index buffer successfully unlocked.\" && (D3D_OK == result)"},
    };
    openLibrary();
    for (const auto& c : cases)
    {
        // The stream is created before the refusal is queued, because an open library commits a
        // new stream at once and would fail here instead of in open.
        PXTStream* stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 3, c.indices);
        std::deque<HRESULT> answers(static_cast<std::size_t>(c.before), D3D_OK);
        answers.push_back(D3DERR_INVALIDCALL);
        fake::d3d8().results[c.method] = answers;
        library->close(); // the stream is closed and open again with the library
        const Failure failure = failureOf([&] { library->open(configuration(800, 600, PXTDevice::FULL_SCREEN)); });
        EXPECT_EQ(failure.text, c.text);
        EXPECT_EQ(failure.fileName, "pxtd3d8stream.cpp");
        // Answers left in the queues would otherwise disturb the cleaning up below and the next
        // round.
        fake::d3d8().results.clear();
        // The failed open left the device; a whole library is made anew.
        for (PXTStream* s : library->streams())
            failureOf([&] { s->close(nullptr); });
        library->destroy(stream);
        failureOf([&] { closePXT(library); });
        // Leaves an open library for the next row and, after the last one, for the tear-down.
        openLibrary();
    }
}

TEST_F(Library, RefusesUnknownFormatsAndMethods)
{
    makeLibrary();
    // The numbers lie just outside what is accepted: interpretation methods run from 1 to 6,
    // shading ends at 2, blending starts above 0. The loop and the two lines after it check that
    // accepted numbers come back unchanged from method().
    EXPECT_EQ(failureOf([&] { library->createStream(3, 4, 0); }).text, "Unknown vertex format");
    EXPECT_EQ(failureOf([&] { library->createStream(0, 4, 6); }).text, "Unknown vertex format");
    EXPECT_EQ(failureOf([&] { library->primitiveType(0); }).text, "Unknown interpretation method.");
    EXPECT_EQ(failureOf([&] { library->primitiveType(7); }).text, "Unknown interpretation method.");
    EXPECT_EQ(failureOf([&] { library->shadeMode(3); }).text, "Unknown shading method");
    EXPECT_EQ(failureOf([&] { library->blender(0); }).text, "Unknown blending method.");
    PXTTransform* transform = library->createTransform();
    EXPECT_EQ(failureOf([&] { library->pushTransform(transform); }).text, "d3DDeviceIsOpen()");
    EXPECT_EQ(failureOf([&] { library->popTransform(); }).text, "d3DDeviceIsOpen()");
    library->destroy(transform);
    EXPECT_EQ(failureOf([&] { library->present(); }).text, "d3DDeviceIsOpen()");
    for (std::int32_t method = 1; method <= 6; ++method)
        EXPECT_EQ(library->primitiveType(method)->method(), method);
    EXPECT_EQ(library->shadeMode(2)->method(), 2);
    EXPECT_EQ(library->blender(3)->method(), 3);
}

TEST_F(Library, DrawsNothingWithoutADevice)
{
    makeLibrary();
    PXTSpace* space = library->createSpace(-800, 800, -600, 600);
    PXTStream* stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 3, 0);
    PXTModel* model = library->createModel(stream, PXTRange(0, 3), library->primitiveType(4), library->shadeMode(1),
                                           library->blender(1), library->nullTexture());
    const std::size_t from = mark();
    // Lambdas have distinct types, so std::function is what lets them share one list. Each call
    // must be refused by the same check before anything reaches the device, and the state must
    // stay CLOSED.
    for (const std::function<void()>& call : std::vector<std::function<void()>>{
             [&] { library->beginFrame(space); }, [&] { library->clear(PXTColor(0u)); },
             [&] { library->drawModel(model); }, [&] { library->endFrame(); }})
    {
        const Failure failure = failureOf(call);
        EXPECT_EQ(failure.text, "mContext.d3DDeviceIsOpen()");
        EXPECT_EQ(failure.fileName, "pxtd3d8.cpp");
    }
    EXPECT_TRUE(callsSince(from).empty());
    EXPECT_EQ(library->updateState(), PXTLibrary::CLOSED);
    library->destroy(model);
    library->destroy(stream);
    library->destroy(space);
}

TEST_F(Library, BootTakesAnyIdentifierAndDeletesWhatItIsGiven)
{
    // This test makes no library through the fixture, so the count of live Direct3D objects can be
    // compared with 0 after closePXT. Closing a null library is allowed, whereas a null window
    // handle pointer is reported.
    PXTLibrary* other = openPXT(7, &window);
    EXPECT_EQ(other->updateState(), PXTLibrary::CLOSED);
    EXPECT_GT(other->deviceCount(), 0);
    closePXT(other);
    EXPECT_EQ(fake::d3d8().live.d3d, 0);
    closePXT(nullptr);
    EXPECT_EQ(failureOf([] { openPXT(1, nullptr); }).text, "\"Valid window handle pointer.\" && windowHandle");
}

TEST_F(Library, CannotBeDeletedWithADevice)
{
    openLibrary();
    EXPECT_EQ(failureOf([&] { closePXT(library); }).text, "!d3DDeviceIsOpen()");
    library = nullptr;
}
} // namespace

TEST_F(Library, DestroysALabelWhoseRebuildFailedPartWay)
{
    openLibrary();
    PXTTexture* fontTexture = library->createTexture(filledImage(16, 16));
    PXTFont* font = createFont(fontTexture, PXTFont::PROPORTIONAL_WIDTH, 4.0f, 0.0f, 32.0f, 32.0f);
    // Counted before any label exists. Each round must come back to these numbers, or a stream or
    // model of a half-built label has been left in the library.
    const std::size_t streams = library->streams().size();
    const std::size_t models = library->models().size();
    // Each round fails a later allocation of the rebuild, so setText is broken off at a different
    // step. The label is made anew each time, because the last one has been destroyed in whatever
    // state the failure left it.
    for (int nth = 1; nth <= 4; ++nth)
    {
        PXTLabel* label = createLabel(library, font, library->blender(2), "A", 0.5f, 0.5f, PXTColor(0xFFFFFFFFu));
        bool reported = false;
        try
        {
            // Lives just inside the try block, so allocations work normally again by the time the
            // label is destroyed.
            FailingNextAllocation failing(nth);
            label->setText("AB");
        }
        catch (const DBGException&)
        {
            // Whether the failure was reported is used in the message alone. The test asks for a
            // complete clean-up in either case.
            reported = true;
        }
        destroyLabel(label);
        EXPECT_EQ(library->streams().size(), streams) << "allocation " << nth << (reported ? " failed" : "");
        EXPECT_EQ(library->models().size(), models) << "allocation " << nth;
    }
    destroyFont(font);
    library->destroy(fontTexture);
}
