/*
 * Checks scrolling texts, each a coloured box with a label on it that moves left by its speed at
 * every update and starts again at the right once it has left the area. Positions are not asked of
 * the module: drawnAt() draws one frame and reads them from the matrices that reach the fake
 * device. updateScrollTexts() moves the texts and drawScrollTexts() only draws them, so a test can
 * draw repeatedly between two updates. Other checks compare the graphics library's sets of objects
 * before and after.
 */
#include "game/mkwgraphics.h"
#include "game/mkwscroll.h"
#include "graphics/pxttext.h"
#include "tests/game/graphicsfixture.h"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

const PXTColor BOX(0x80000040u);
const PXTColor TEXT(0xFFFFFF00u);

class ScrollTexts : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        openGraphics();
    }
    void TearDown() override
    {
        closeGraphics();
        GraphicsFixture::TearDown();
    }

    static PXTBlender* alpha() { return graphicsLibrary()->blender(PXTBlender::ALPHA_BLENDING); }

    // The tests work with these edges: -800 on the left and 800 on the right. A text's x is its
    // middle, so it starts at 800 + half its width.
    static MKWScrollText* open(const std::string& text, float y, float speed)
    {
        return openScrollText(fontByID(1), alpha(), BOX, TEXT, text, y, -800.0f, 800.0f, speed);
    }

    // The size of a label of the text in font 1, made apart.
    static PXTVector labelSize(const std::string& text)
    {
        // Destroyed again before returning, so measuring leaves no stream or model behind in the
        // sets that the tests compare.
        PXTLabel* label = createLabel(graphicsLibrary(), fontByID(1), alpha(), text, 0.5f, 0.5f, TEXT);
        const PXTVector size(label->width(), label->height());
        destroyLabel(label);
        return size;
    }

    // The translations under which one frame of the scroll texts drew, in order: the elements 12
    // and 13 of every view matrix set for a draw.
    static std::vector<std::pair<float, float>> drawnAt()
    {
        graphicsLibrary()->beginFrame(space());
        // Taken after beginFrame(), so that calls made by starting the frame are not searched.
        const std::size_t from = fake::d3d8().calls.size();
        drawScrollTexts();
        const std::vector<std::string> calls(fake::d3d8().calls.begin() + static_cast<std::ptrdiff_t>(from),
                                             fake::d3d8().calls.end());
        graphicsLibrary()->endFrame();
        std::vector<std::pair<float, float>> found;
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
        {
            // State 2 is Direct3D's view matrix. It counts only if the very next call draws, which
            // "Primitive(" recognises for indexed and plain draws alike.
            const std::string& call = calls[i];
            if (call.rfind("device1.SetTransform(2, [", 0) != 0 || calls[i + 1].find("Primitive(") == std::string::npos)
                continue;
            // Reads all 16 elements in row order; the translation of a Direct3D matrix is in its
            // fourth row, so x is element 12 and y is element 13.
            std::istringstream numbers(call.substr(call.find('[') + 1));
            float m[16];
            for (float& v : m)
                numbers >> v;
            found.emplace_back(m[12], m[13]);
        }
        return found;
    }
};

TEST_F(ScrollTexts, ABoxOfTheLabelsSizeStartsOnTheRightEdge)
{
    const std::set<PXTStream*> streamsBefore = graphicsLibrary()->streams();
    MKWScrollText* scrollText = open("Press F1 for the trace", 100.0f, 2.0f);
    const PXTVector size = labelSize("Press F1 for the trace");
    const float hw = size.x() / 2.0f;
    const float hh = size.y() / 2.0f;
    ASSERT_GT(hw, 0.0f);

    // The box is the stream that is new since streamsBefore and has the plain colour format, which
    // sets it apart from the label's own.
    PXTStream* box = nullptr;
    for (PXTStream* stream : graphicsLibrary()->streams())
        if (!streamsBefore.count(stream) && stream->vertexFormat() == PXTStream::COLOR_VERTEX_FORMAT)
            box = stream;
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->vertexCount(), 4);
    EXPECT_FALSE(box->isIndexed());
    std::vector<PXTVector> corners;
    box->positions(PXTRange(0, 4), corners);
    std::vector<float> coordinates;
    for (const PXTVector& corner : corners)
        coordinates.insert(coordinates.end(), {corner.x(), corner.y()});
    // The corners run round the box from the top left, so as a fan they form the triangles 0-1-2
    // and 0-2-3, which together cover it.
    EXPECT_THAT(coordinates, ElementsAre(-hw, hh, hw, hh, hw, -hh, -hw, -hh));
    std::vector<PXTColor> colors;
    box->colors(PXTRange(0, 4), colors);
    for (const PXTColor& color : colors)
        EXPECT_EQ(color.word(), BOX.word());

    PXTModel* model = nullptr;
    for (PXTModel* m : graphicsLibrary()->models())
        if (m->stream() == box)
            model = m;
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->primitiveType()->method(), PXTPrimitiveType::TRIANGLE_FAN);
    EXPECT_EQ(model->shadeMode()->method(), PXTShadeMode::FLAT_SHADING);
    EXPECT_EQ(model->blender()->method(), PXTBlender::ALPHA_BLENDING);
    EXPECT_EQ(model->texture(), graphicsLibrary()->nullTexture());
    EXPECT_EQ(model->range().first(), 0);
    EXPECT_EQ(model->range().count(), 4);

    // The box and the text draw under one translation: the start less one step.
    updateScrollTexts();
    const auto drawn = drawnAt();
    ASSERT_EQ(drawn.size(), 2u);
    // The start, 800 + hw, puts the left end exactly on the right edge; one update at speed 2
    // takes off 2.
    EXPECT_FLOAT_EQ(drawn[0].first, 800.0f + hw - 2.0f);
    EXPECT_FLOAT_EQ(drawn[0].second, 100.0f);
    EXPECT_EQ(drawn[1], drawn[0]);
    closeScrollText(scrollText);
}

TEST_F(ScrollTexts, WrapOnlyOnceTheRightEndHasPassedTheLeftEdge)
{
    const float hw = labelSize("ABC").x() / 2.0f;
    // One step reaches left - hw exactly, the next goes past it.
    MKWScrollText* scrollText = open("ABC", -50.0f, 1600.0f + 2.0f * hw);
    updateScrollTexts();
    ASSERT_FALSE(drawnAt().empty());
    EXPECT_EQ(drawnAt().front().first, -800.0f - hw) << "equal does not wrap";
    updateScrollTexts();
    // The text restarts exactly at 800 + hw; the distance by which it overshot is not carried
    // over.
    EXPECT_EQ(drawnAt().front().first, 800.0f + hw);
    closeScrollText(scrollText);

    // At speed 2, the first position below -800 - hw becomes 800 + hw.
    scrollText = open("ABC", -50.0f, 2.0f);
    float last = 800.0f + hw;
    int steps = 0;
    // The limit ends the loop if the text never wraps. With hw = 20, for example, 820 steps lead
    // from 820 to -820, which does not wrap yet, and step 821 does.
    for (; steps < 10000; ++steps)
    {
        updateScrollTexts();
        const float x = drawnAt().front().first;
        // Motion is to the left, so a larger x can only mean a wrap. The checks then show that
        // last was still within the limit and that one more step would have passed it.
        if (x > last)
        {
            EXPECT_LT(last - 2.0f, -800.0f - hw);
            EXPECT_GE(last, -800.0f - hw);
            EXPECT_EQ(x, 800.0f + hw);
            break;
        }
        last = x;
    }
    EXPECT_LT(steps, 10000) << "never wrapped";
    closeScrollText(scrollText);
}

TEST_F(ScrollTexts, ClosingOneLeavesTheOtherRunning)
{
    const std::set<PXTStream*> streams = graphicsLibrary()->streams();
    const std::set<PXTModel*> models = graphicsLibrary()->models();
    const std::set<PXTTransform*> transforms = graphicsLibrary()->transforms();
    MKWScrollText* top = open("top", 100.0f, 1.0f);
    MKWScrollText* bottom = open("bottom", -100.0f, 3.0f);
    updateScrollTexts();
    EXPECT_EQ(drawnAt().size(), 4u);
    closeScrollText(top);
    updateScrollTexts();
    const auto drawn = drawnAt();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].second, -100.0f);
    // The bottom text has moved at both updates, 2 x 3 = 6, whether or not the other was open.
    EXPECT_FLOAT_EQ(drawn[0].first, 800.0f + labelSize("bottom").x() / 2.0f - 6.0f);
    closeScrollText(bottom);
    EXPECT_EQ(graphicsLibrary()->streams(), streams);
    EXPECT_EQ(graphicsLibrary()->models(), models);
    EXPECT_EQ(graphicsLibrary()->transforms(), transforms);
}

TEST_F(ScrollTexts, WithoutOneNothingIsUpdatedOrDrawn)
{
    const std::size_t from = fake::d3d8().calls.size();
    updateScrollTexts();
    EXPECT_EQ(fake::d3d8().calls.size(), from);
    EXPECT_THAT(drawnAt(), IsEmpty());
}

TEST_F(ScrollTexts, OnlyAnOpenOneCanBeClosed)
{
    MKWScrollText* scrollText = open("once", 0.0f, 1.0f);
    closeScrollText(scrollText);
    // A pointer already closed and a null pointer fail the same check, so it has to come before
    // anything is read through the pointer. The cast gives the list one element type.
    for (MKWScrollText* notOpen : {scrollText, static_cast<MKWScrollText*>(nullptr)})
    {
        const Failure failure = failureOf([notOpen] { closeScrollText(notOpen); });
        EXPECT_EQ(failure.text, "scrollTextIsOpen(scrollText)");
        EXPECT_EQ(failure.fileName, "mkwscroll.cpp");
    }
}
} // namespace
