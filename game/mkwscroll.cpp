/*
 * A scroll text ties a transform, a label and a box rectangle together: label and box are both
 * laid out around the origin, so moving the one translation carries both. Opening a text builds it
 * and enters it in a shared set; the update and draw passes walk that set, and closing takes the
 * text out before deleting it. The translation starts at the origin and receives the text's
 * position in update, so an update has to come before the first draw. The set is ordered by
 * address, so the order of opening does not decide which of two overlapping texts is drawn on top.
 */
#include "game/mkwscroll.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "graphics/pxttext.h"
#include "graphics/pxttransform.h"

#include <new>
#include <set>
#include <vector>

namespace
{
constexpr std::int32_t CORNER_COUNT = 4;
} // namespace

// A filled, untextured rectangle of one colour; it owns its stream and model.
class MKWRectangle
{
public:
    MKWRectangle(const PXTColor& color, const PXTVector& center, const PXTVector& size);
    MKWRectangle(const MKWRectangle&) = delete;
    MKWRectangle& operator=(const MKWRectangle&) = delete;
    ~MKWRectangle() noexcept(false);

    void setSize(const PXTVector& size);
    PXTModel* model() const { return mModel; }

private:
    void writeVertices();

    // Kept, like the centre, because writeVertices rewrites the whole stream, colours included, at
    // each change of size.
    PXTColor mColor;
    PXTVector mCenter;
    PXTVector mSize;
    PXTStream* mStream;
    PXTModel* mModel;
};

class MKWScrollText
{
public:
    MKWScrollText(PXTFont* font, PXTBlender* blender, const PXTColor& boxColor, const PXTColor& textColor,
                  const std::string& text, float y, float left, float right, float speed);
    MKWScrollText(const MKWScrollText&) = delete;
    MKWScrollText& operator=(const MKWScrollText&) = delete;
    ~MKWScrollText() noexcept(false);

    void update();
    void draw();
    bool invariant() const;

private:
    PXTTransform* mTransform = nullptr;
    PXTLabel* mLabel = nullptr;
    MKWRectangle* mRectangle = nullptr;
    float mY;
    float mLeft;
    float mRight;
    float mSpeed;
    // The centre of the text, not its left end; it runs from mRight plus half the label's width
    // down to mLeft minus half that width.
    float mX = 0.0f;
};

namespace
{
std::set<MKWScrollText*>& openScrollTexts()
{
    static std::set<MKWScrollText*> scrollTexts;
    return scrollTexts;
}

bool scrollTextIsOpen(MKWScrollText* scrollText)
{
    return openScrollTexts().count(scrollText) != 0;
}

MKWRectangle* createRectangle(const PXTColor& color, const PXTVector& center, const PXTVector& size)
{
    // The nothrow form yields null when memory runs out, which the assertion then catches;
    // createScrollText works the same way.
    MKWRectangle* rectangle = new (std::nothrow) MKWRectangle(color, center, size);
    DBG_ASSERT(rectangle);
    return rectangle;
}

void destroyRectangle(MKWRectangle* rectangle)
{
    DBG_ASSERT(rectangle);
    delete rectangle;
}

MKWScrollText* createScrollText(PXTFont* font, PXTBlender* blender, const PXTColor& boxColor,
                                const PXTColor& textColor, const std::string& text, float y, float left, float right,
                                float speed)
{
    MKWScrollText* scrollText =
        new (std::nothrow) MKWScrollText(font, blender, boxColor, textColor, text, y, left, right, speed);
    DBG_ASSERT(scrollText);
    return scrollText;
}

void destroyScrollText(MKWScrollText* scrollText)
{
    DBG_ASSERT(scrollText);
    delete scrollText;
}
} // namespace

MKWRectangle::MKWRectangle(const PXTColor& color, const PXTVector& center, const PXTVector& size)
    : mColor(color), mCenter(center), mSize(size)
{
    PXTLibrary* library = graphicsLibrary();
    // The stream has to exist before the model that is built on it, and both before writeVertices
    // fills in the corners.
    mStream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, CORNER_COUNT, 0);
    mModel = library->createModel(mStream, PXTRange(0, CORNER_COUNT),
                                  library->primitiveType(PXTPrimitiveType::TRIANGLE_FAN),
                                  library->shadeMode(PXTShadeMode::FLAT_SHADING),
                                  library->blender(PXTBlender::ALPHA_BLENDING), library->nullTexture());
    writeVertices();
}

MKWRectangle::~MKWRectangle() noexcept(false)
{
    // The model goes first because it was created on the stream.
    graphicsLibrary()->destroy(mModel);
    graphicsLibrary()->destroy(mStream);
}

void MKWRectangle::setSize(const PXTVector& size)
{
    mSize = size;
    writeVertices();
}

void MKWRectangle::writeVertices()
{
    const float halfWidth = mSize.x() / 2.0f;
    const float halfHeight = mSize.y() / 2.0f;
    const float cx = mCenter.x();
    const float cy = mCenter.y();
    // The corners run round the rectangle in order, as a triangle fan needs; swapping two would
    // fold it. Centre (0, 0) and size (40, 10) give (-20, 5), (20, 5), (20, -5) and (-20, -5).
    const std::vector<PXTVector> corners = {
        PXTVector(cx - halfWidth, cy + halfHeight), PXTVector(cx + halfWidth, cy + halfHeight),
        PXTVector(cx + halfWidth, cy - halfHeight), PXTVector(cx - halfWidth, cy - halfHeight)};
    const std::vector<PXTColor> colors(CORNER_COUNT, mColor);
    PXTLibrary* library = graphicsLibrary();
    // Positions and colours are set inside one beginChange and endChange pair, so both belong to
    // the same change of the stream.
    library->beginChange(mStream);
    mStream->setPositions(0, PXTRange(0, CORNER_COUNT), corners);
    mStream->setColors(0, PXTRange(0, CORNER_COUNT), colors);
    library->endChange(mStream);
}

MKWScrollText::MKWScrollText(PXTFont* font, PXTBlender* blender, const PXTColor& boxColor, const PXTColor& textColor,
                             const std::string& text, float y, float left, float right, float speed)
    : mY(y), mLeft(left), mRight(right), mSpeed(speed)
{
    PXTLibrary* library = graphicsLibrary();
    mTransform = createTranslation(library, PXTVector(0.0f, 0.0f));
    // The two halves anchor the label at its middle, which matches a box centred on the origin.
    mLabel = createLabel(library, font, blender, text, PXTUnitScalar(0.5f), PXTUnitScalar(0.5f), textColor);
    // Half the width is added because mX is the centre: with right at 100 and a label 40 wide, the
    // text starts at 120.
    mX = right + mLabel->width() / 2.0f;
    mRectangle = createRectangle(boxColor, PXTVector(0.0f, 0.0f), PXTVector(0.0f, 0.0f));
    // The box can be sized only now, since its measures come from the finished label.
    mRectangle->setSize(PXTVector(mLabel->width(), mLabel->height()));
    DBG_ASSERT(invariant());
}

MKWScrollText::~MKWScrollText() noexcept(false)
{
    DBG_ASSERT(invariant());
    destroyRectangle(mRectangle);
    destroyLabel(mLabel);
    graphicsLibrary()->destroy(mTransform);
}

void MKWScrollText::update()
{
    mX -= mSpeed;
    const float halfWidth = mLabel->width() / 2.0f;
    // The text wraps once its right end has passed mLeft, and it restarts exactly at the starting
    // position, without carrying over the excess. With left 0, right 100, width 40 and speed 3,
    // the 47th update reaches -21, which is below -20, and sets mX back to 120.
    if (mX < mLeft - halfWidth)
        mX = mRight + halfWidth;
    setTranslation(graphicsLibrary(), mTransform, PXTVector(mX, mY));
}

void MKWScrollText::draw()
{
    PXTLibrary* library = graphicsLibrary();
    library->pushTransform(mTransform);
    // The box is drawn before the label so that it lies behind the text; the pop then restores the
    // transform for whatever is drawn next.
    library->drawModel(mRectangle->model());
    mLabel->draw();
    library->popTransform();
}

bool MKWScrollText::invariant() const
{
    return mTransform && mLabel && mRectangle;
}

MKWScrollText* openScrollText(PXTFont* font, PXTBlender* blender, const PXTColor& boxColor,
                              const PXTColor& textColor, const std::string& text, float y, float left, float right,
                              float speed)
{
    MKWScrollText* scrollText = createScrollText(font, blender, boxColor, textColor, text, y, left, right, speed);
    openScrollTexts().insert(scrollText);
    DBG_ASSERT(scrollTextIsOpen(scrollText));
    return scrollText;
}

void closeScrollText(MKWScrollText* scrollText)
{
    // Stops a text that was never opened or is already closed before it can be deleted a second
    // time.
    DBG_ASSERT(scrollTextIsOpen(scrollText));
    // Leaves the set before the deletion, so that no later update or draw pass meets a dead
    // pointer.
    openScrollTexts().erase(scrollText);
    DBG_ASSERT(!scrollTextIsOpen(scrollText));
    destroyScrollText(scrollText);
}

void updateScrollTexts()
{
    for (MKWScrollText* scrollText : openScrollTexts())
        scrollText->update();
}

void drawScrollTexts()
{
    for (MKWScrollText* scrollText : openScrollTexts())
        scrollText->draw();
}
