/*
 * Shows bursts of coloured points that grow from a position and vanish after a set time.
 * openExplosionModels fills a shared table with one point model per valid size and colour, and
 * must run before an explosion is constructed, because the constructor takes its model pointer
 * from that table. Adding to the list, ticking and drawing are left to the users of explosions(),
 * while purgeExplosions and clearExplosions delete what the list owns. An explosion owns its three
 * transforms but only borrows its model, so none may be drawn once closeExplosionModels has run.
 */
#include "game/mkwgameexplosions.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwgamedraw.h"
#include "game/mkwgameids.h"
#include "graphics/pxt.h"
#include "graphics/pxttransform.h"
#include "machines/eca.h"

#include <cmath>
#include <cstdint>

namespace
{
// Indexed by size ID. Entry 0 belongs to no valid size and is not read, since the building loop
// starts at 1.
const std::size_t explosionPlotCounts[MKWSizeIDs::MAX_SIZE_ID] = {0, 100, 200, 300};
const std::uint32_t explosionColors[MKWColorIDs::MAX_COLOR_ID] = {0,          0xFFFE015A, 0xFF90FF00, 0xFF008AFF,
                                                                 0xFFD200FF, 0xFFFFFF80, 0xFFFFFFFF};
// Owns the models and, through them, their streams. The slots of size 0 or colour 0 stay null.
PXTModel* explosionModelMatrix[MKWSizeIDs::MAX_SIZE_ID][MKWColorIDs::MAX_COLOR_ID] = {};

std::vector<MKWExplosion*> fExplosions;

std::uint8_t blendChannel(std::uint8_t a, std::uint8_t b, float u, float t)
{
    // Adding 0.5 before the cut to an integer rounds to the nearest value: 255 and 0 mixed half
    // and half give 127.5 + 0.5 = 128.
    return static_cast<std::uint8_t>(static_cast<int>(a * u + b * t + 0.5f));
}
} // namespace

PXTColor blendColors(const PXTColor& a, const PXTColor& b, float t)
{
    float u = 1.0f - t;
    // A t above 1 would give the first colour a negative share, so that share stops at 0.
    if (u < 0.0f)
        u = 0.0f;
    return PXTColor(blendChannel(a.alpha(), b.alpha(), u, t), blendChannel(a.red(), b.red(), u, t),
                    blendChannel(a.green(), b.green(), u, t), blendChannel(a.blue(), b.blue(), u, t));
}

bool explosionModelsAreInitialized()
{
    // One slot speaks for the whole table. It is the first that openExplosionModels fills and the
    // first that closeExplosionModels empties, so the answer describes the full table only outside
    // those two loops.
    return explosionModelMatrix[1][1] != nullptr;
}

PXTModel* explosionModel(int sizeID, int colorID)
{
    DBG_ASSERT(MKWSizeIDs::isValidID(sizeID));
    DBG_ASSERT(MKWColorIDs::isValidID(colorID));
    return explosionModelMatrix[sizeID][colorID];
}

void buildExplosionModel(int sizeID, int colorID, std::size_t plotCount, const PXTColor& color)
{
    DBG_ASSERT(MKWSizeIDs::isValidID(sizeID));
    DBG_ASSERT(MKWColorIDs::isValidID(colorID));
    DBG_ASSERT(0 < plotCount);
    // The slot must be empty: overwriting it would lose the pointer through which the old model
    // and its stream are destroyed.
    DBG_ASSERT(0 == explosionModelMatrix[sizeID][colorID]);

    const PXTColor base = color;
    // Mixing with an all-zero colour halves alpha along with red, green and blue, so the points
    // vary in opacity as well as in brightness.
    const PXTColor half = blendColors(base, PXTColor(0x00000000u), 0.5f);
    PXTLibrary* library = graphicsLibrary();
    const std::int32_t count = static_cast<std::int32_t>(plotCount);
    PXTStream* stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, count, 0);

    RNDTool* random = randomTool();
    std::vector<PXTVector> positions;
    std::vector<PXTColor> colors;
    for (std::size_t i = 0; i < plotCount; ++i)
    {
        const double angle = random->uniformReal(0.0, 2.0 * PI);
        // A uniform radius crowds the points towards the centre: about half of them land within r
        // < 0.5, which is only a quarter of the disc's area.
        const double r = random->uniformReal(0.0, 1.0);
        positions.emplace_back(static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)));
        const float t = static_cast<float>(random->uniformReal(0.0, 1.0));
        colors.push_back(blendColors(base, half, t));
    }
    DBG_ASSERT(positions.size() == plotCount);
    DBG_ASSERT(colors.size() == plotCount);

    const PXTRange range(0, count);
    library->beginChange(stream);
    stream->setPositions(0, range, positions);
    stream->setColors(0, range, colors);
    library->endChange(stream);

    explosionModelMatrix[sizeID][colorID] = library->createModel(
        stream, range, library->primitiveType(PXTPrimitiveType::POINT_LIST),
        library->shadeMode(PXTShadeMode::FLAT_SHADING), library->blender(PXTBlender::ALPHA_BLENDING),
        library->nullTexture());
}

void openExplosionModels()
{
    DBG_ASSERT(!explosionModelsAreInitialized());
    for (int sizeID = 1; sizeID < MKWSizeIDs::MAX_SIZE_ID; ++sizeID)
    {
        const std::size_t explosionPlotCount = explosionPlotCounts[sizeID];
        DBG_ASSERT(0 < explosionPlotCount);
        for (int colorID = 1; colorID < MKWColorIDs::MAX_COLOR_ID; ++colorID)
            buildExplosionModel(sizeID, colorID, explosionPlotCount, PXTColor(explosionColors[colorID]));
    }
    DBG_ASSERT(explosionModelsAreInitialized());
}

void closeExplosionModels()
{
    DBG_ASSERT(explosionModelsAreInitialized());
    PXTLibrary* library = graphicsLibrary();
    for (int sizeID = 1; sizeID < MKWSizeIDs::MAX_SIZE_ID; ++sizeID)
    {
        for (int colorID = 1; colorID < MKWColorIDs::MAX_COLOR_ID; ++colorID)
        {
            PXTModel* model = explosionModelMatrix[sizeID][colorID];
            DBG_ASSERT(model);
            // Fetched while the model still exists, because the model is the only way to reach its
            // stream.
            PXTStream* stream = model->stream();
            library->destroy(model);
            library->destroy(stream);
            explosionModelMatrix[sizeID][colorID] = nullptr;
        }
    }
    DBG_ASSERT(!explosionModelsAreInitialized());
}

MKWExplosion::MKWExplosion(const PXTVector& position, double scale, double rate, int sizeID, int colorID,
                           double lifetime, ECAEvent* beginEvent, ECAEvent* endEvent)
    : mPosition(position), mScale(scale), mRate(rate), mLifetime(lifetime), mBeginEvent(beginEvent),
      mEndEvent(endEvent), mRotation(nullptr), mScaling(nullptr), mTranslation(nullptr), mModel(nullptr), mAge(0.0)
{
    // Checked first, so that a rejected explosion holds no transforms.
    DBG_ASSERT(MKWSizeIDs::isValidID(sizeID));
    DBG_ASSERT(MKWColorIDs::isValidID(colorID));
    PXTLibrary* library = graphicsLibrary();
    // Explosions of one size and colour share the same points, so a random turn keeps them from
    // looking identical.
    mRotation = createRotation(library, static_cast<float>(randomTool()->uniformReal(0.0, 2.0 * PI)));
    mScaling = createScaling(library, PXTVector(static_cast<float>(mScale), static_cast<float>(mScale)));
    mTranslation = createTranslation(library, mPosition);
    mModel = explosionModelMatrix[sizeID][colorID];
    // Posted last, when the transforms and the model pointer are already set.
    postMessage(ECAMessage(mBeginEvent));
}

MKWExplosion::~MKWExplosion() noexcept(false)
{
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mTranslation);
    library->destroy(mScaling);
    library->destroy(mRotation);
    mModel = nullptr;
    postMessage(ECAMessage(mEndEvent));
}

void MKWExplosion::tick(double, double frameTime)
{
    mAge += frameTime;
    // Growth is linear: a scale of 10 with a rate of 20 reaches 20 after half a second. The new
    // scale must also be written to the transform, because draw reads only that.
    mScale += frameTime * mRate;
    setScaling(graphicsLibrary(), mScaling, PXTVector(static_cast<float>(mScale), static_cast<float>(mScale)));
}

void MKWExplosion::draw()
{
    drawTransformed({mRotation, mScaling, mTranslation}, [this] { graphicsLibrary()->drawModel(mModel); });
}

std::vector<MKWExplosion*>& explosions()
{
    return fExplosions;
}

void purgeExplosions()
{
    std::vector<MKWExplosion*> kept;
    for (MKWExplosion* explosion : fExplosions)
    {
        // The comparison is strict, so an explosion whose age equals its lifetime survives this
        // purge.
        if (explosion->age() > explosion->lifetime())
            delete explosion;
        else
            kept.push_back(explosion);
    }
    fExplosions.swap(kept);
}

void clearExplosions()
{
    while (!fExplosions.empty())
    {
        MKWExplosion* explosion = fExplosions.back();
        // Taken off the list before deletion, so the list never holds a pointer to an explosion
        // whose destructor is running or has thrown.
        fExplosions.pop_back();
        delete explosion;
    }
}
