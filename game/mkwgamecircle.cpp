/*
 * Draws a dashed circle from a line list that is built once with radius 1 around the origin.
 * Angle, radius and centre live in three transforms, so a change of size or angle never touches
 * the vertices. The setters for angle and target and moveRadius change only the numbers; the
 * picture follows when updateRotation or updateScaling is called.
 */
#include "game/mkwgamecircle.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "game/mkwgamedraw.h"
#include "game/mkwgameids.h"
#include "graphics/pxt.h"
#include "graphics/pxttransform.h"

#include <cmath>
#include <vector>

MKWCircle::MKWCircle(const PXTVector& centre, float radius, float angle, float rate, const PXTColor& color)
    : mAngle(angle), mRadius(radius), mRate(rate), mTarget(radius), mCentre(centre), mColor(color), mStream(nullptr),
      mModel(nullptr), mRotation(nullptr), mScaling(nullptr), mTranslation(nullptr)
{
    PXTLibrary* library = graphicsLibrary();
    mStream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, static_cast<std::int32_t>(CIRCLE_VERTEX_COUNT), 0);

    // A fortieth of a turn, 9 degrees: the length of a dash and of the gap after it.
    const float s = static_cast<float>(2.0 * PI * 0.025);
    std::vector<PXTVector> positions;
    std::vector<PXTColor> colors;
    for (int i = 0; i < 40; ++i)
    {
        // Dash 0 runs from -4.5 to 4.5 degrees and dash 1 from 13.5 to 22.5. Dash 20 starts 360
        // degrees after dash 0, so the second twenty retrace the first.
        const float a0 = static_cast<float>(i) * 2.0f * s - s / 2.0f;
        const float a1 = a0 + s;
        positions.emplace_back(std::cos(a0), std::sin(a0));
        positions.emplace_back(std::cos(a1), std::sin(a1));
        colors.push_back(mColor);
        colors.push_back(mColor);
    }
    DBG_ASSERT(CIRCLE_VERTEX_COUNT == positions.size());
    DBG_ASSERT(CIRCLE_VERTEX_COUNT == colors.size());

    const PXTRange range(0, static_cast<std::int32_t>(CIRCLE_VERTEX_COUNT));
    library->beginChange(mStream);
    mStream->setPositions(0, range, positions);
    mStream->setColors(0, range, colors);
    library->endChange(mStream);

    mModel = library->createModel(mStream, range, library->primitiveType(PXTPrimitiveType::LINE_LIST),
                                  library->shadeMode(PXTShadeMode::FLAT_SHADING),
                                  library->blender(PXTBlender::ALPHA_BLENDING), library->nullTexture());
    mRotation = createRotation(library, mAngle);
    mScaling = createScaling(library, PXTVector(mRadius, mRadius));
    mTranslation = createTranslation(library, mCentre);
    DBG_ASSERT(invariant());
}

MKWCircle::~MKWCircle() noexcept(false)
{
    // A failed assertion may throw, which is why the destructor is declared noexcept(false).
    DBG_ASSERT(invariant());
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mTranslation);
    library->destroy(mScaling);
    library->destroy(mRotation);
    // The model was created on the stream, so it goes before the stream.
    library->destroy(mModel);
    library->destroy(mStream);
}

void MKWCircle::setRadius(float r)
{
    mRadius = r;
    // With radius and target equal there is no difference left to animate.
    mTarget = r;
    updateScaling();
}

void MKWCircle::updateRotation()
{
    setRotation(graphicsLibrary(), mRotation, mAngle);
}

void MKWCircle::updateScaling()
{
    setScaling(graphicsLibrary(), mScaling, PXTVector(mRadius, mRadius));
}

void MKWCircle::draw()
{
    drawTransformed({mRotation, mScaling, mTranslation}, [this] { graphicsLibrary()->drawModel(mModel); });
}

bool MKWCircle::invariant() const
{
    // Radius and target may be 0, a fully collapsed circle, but the rate must be positive.
    return mRadius >= 0.0f && mRate > 0.0f && mTarget >= 0.0f && mStream && mModel && mRotation && mScaling &&
           mTranslation;
}
