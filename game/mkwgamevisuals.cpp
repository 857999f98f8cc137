/*
 * Holds the drawable parts of the field that stand apart from the physics, as one file-level
 * record of library objects for each kind. The open functions create sprites, streams and
 * transforms, the update, aim and place functions change those objects in place, and the draw
 * functions put them under their transforms. Graphics must be open first, since sprites and the
 * label take their types and font from it by ID. Closing sets the pointers back to null, so a
 * later open starts afresh.
 */
#include "game/mkwgamevisuals.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwgamedraw.h"
#include "game/mkwgameids.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwscorecounter.h"
#include "graphics/pxt.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttext.h"
#include "graphics/pxttransform.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// The field's corners lie sqrt(800 * 800 + 600 * 600) = 1000 from its centre, and 1000000 is that
// sum under the root. A square of side 2 * 1000 + 10 = 2010 reaches at least 1005 from the centre
// in each direction, so it covers the corners at any angle.
const float scenerySize = static_cast<float>(2.0 * std::sqrt(1000000.0) + 10.0);
const float gunSize = 2.0f * 64.0f;
const PXTColor laserColor(0x80FF0000u);
const PXTColor scoreColor(0x8080FF80u);
const char* const scorePlaceholder = "000000000";
constexpr std::int32_t CURSOR_VERTEX_COUNT = 8;

struct Scenery
{
    PXTSprite* sprite = nullptr;
    PXTTransform* rotation = nullptr;
    PXTTransform* scaling = nullptr;
};

struct ScoreLabel
{
    PXTLabel* label = nullptr;
    PXTTransform* translation = nullptr;
    PXTTransform* scaling = nullptr;
};

struct Laser
{
    PXTStream* stream = nullptr;
    PXTModel* model = nullptr;
};

struct Gun
{
    PXTSprite* sprite = nullptr;
    PXTTransform* scaling = nullptr;
};

struct Cursor
{
    PXTStream* stream = nullptr;
    PXTModel* model = nullptr;
    PXTTransform* rotation = nullptr;
    PXTTransform* scaling = nullptr;
    PXTTransform* translation = nullptr;
};

Scenery fScenery;
ScoreLabel fScoreLabel;
Laser fLaser;
Gun fGun;
Cursor fCursor;

// A line list joins vertices in pairs, so the count must be even: 2 make the laser's one line and
// 8 the cursor's four. The model draws from the stream, so later changes to the stream show
// without a new model.
PXTModel* createLineList(PXTStream* stream, std::int32_t count)
{
    PXTLibrary* library = graphicsLibrary();
    return library->createModel(stream, PXTRange(0, count), library->primitiveType(PXTPrimitiveType::LINE_LIST),
                                library->shadeMode(PXTShadeMode::FLAT_SHADING),
                                library->blender(PXTBlender::ALPHA_BLENDING), library->nullTexture());
}

// Rewrites the two positions; the colours set by openLaser stay in the stream. Writes to a stream
// go between beginChange and endChange.
void setLaserPositions(const PXTVector& from, const PXTVector& to)
{
    PXTLibrary* library = graphicsLibrary();
    library->beginChange(fLaser.stream);
    fLaser.stream->setPositions(0, PXTRange(0, 2), {from, to});
    library->endChange(fLaser.stream);
}
} // namespace

bool sceneryIsInitialized()
{
    return fScenery.sprite && fScenery.rotation && fScenery.scaling;
}

void openScenery()
{
    DBG_ASSERT(!sceneryIsInitialized());
    PXTLibrary* library = graphicsLibrary();
    fScenery.sprite = createSprite(spriteTypeByID(10), 0, 0);
    fScenery.rotation = createRotation(library, 0.0f);
    fScenery.scaling = createScaling(library, PXTVector(scenerySize, scenerySize));
    DBG_ASSERT(sceneryIsInitialized());
    setRotation(library, fScenery.rotation, static_cast<float>(randomTool()->uniformReal(0.0, 2.0 * PI)));
    DBG_ASSERT(sceneryIsInitialized());
}

void closeScenery()
{
    DBG_ASSERT(sceneryIsInitialized());
    PXTLibrary* library = graphicsLibrary();
    // Transforms go back through the library's destroy, while the sprite is deleted directly.
    library->destroy(fScenery.scaling);
    fScenery.scaling = nullptr;
    library->destroy(fScenery.rotation);
    fScenery.rotation = nullptr;
    delete fScenery.sprite;
    fScenery.sprite = nullptr;
    DBG_ASSERT(!sceneryIsInitialized());
}

void turnScenery()
{
    DBG_ASSERT(sceneryIsInitialized());
    setRotation(graphicsLibrary(), fScenery.rotation, static_cast<float>(randomTool()->uniformReal(0.0, 2.0 * PI)));
    DBG_ASSERT(sceneryIsInitialized());
}

void drawScenery()
{
    // The sprite type is 1 x 1 with its anchor in the middle, so both transforms act about the
    // field's centre.
    drawTransformed({fScenery.scaling, fScenery.rotation}, [] { fScenery.sprite->draw(); });
}

void openScoreLabel()
{
    PXTLibrary* library = graphicsLibrary();
    fScoreLabel.label = createLabel(library, fontByID(1), library->blender(PXTBlender::ALPHA_BLENDING),
                                    scorePlaceholder, PXTUnitScalar(0.5f), PXTUnitScalar(1.0f), scoreColor);
    // Puts the label's anchor at the middle of the field's top edge: 0.5 centres the text on x =
    // 0, and the vertical anchor of 1 lets it hang down from y = 600.
    fScoreLabel.translation = createTranslation(library, PXTVector(0.0f, 600.0f));
    fScoreLabel.scaling = createScaling(library, PXTVector(1.0f, 1.0f));
}

void closeScoreLabel()
{
    PXTLibrary* library = graphicsLibrary();
    library->destroy(fScoreLabel.translation);
    fScoreLabel.translation = nullptr;
    library->destroy(fScoreLabel.scaling);
    fScoreLabel.scaling = nullptr;
    destroyLabel(fScoreLabel.label);
    fScoreLabel.label = nullptr;
}

void updateScoreLabel()
{
    // A 32-bit int needs at most 11 characters, as in -2147483648, plus the terminator, so 16
    // bytes suffice.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(scoreCounter().value()));
    fScoreLabel.label->setText(text);
}

void drawScoreLabel()
{
    drawTransformed({fScoreLabel.scaling, fScoreLabel.translation}, [] { fScoreLabel.label->draw(); });
}

const PXTLabel& scoreLabel()
{
    // Dereferences the pointer, so it may be called only between openScoreLabel and
    // closeScoreLabel.
    return *fScoreLabel.label;
}

bool laserIsInitialized()
{
    return fLaser.stream && fLaser.model;
}

void openLaser()
{
    DBG_ASSERT(!laserIsInitialized());
    PXTLibrary* library = graphicsLibrary();
    fLaser.stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, 2, 0);
    // A line of no length at the centre until aimLaser moves its ends.
    const std::vector<PXTVector> positions{PXTVector(0.0f, 0.0f), PXTVector(0.0f, 0.0f)};
    const std::vector<PXTColor> colors{laserColor, laserColor};
    library->beginChange(fLaser.stream);
    fLaser.stream->setPositions(0, PXTRange(0, 2), positions);
    fLaser.stream->setColors(0, PXTRange(0, 2), colors);
    library->endChange(fLaser.stream);
    fLaser.model = createLineList(fLaser.stream, 2);
    DBG_ASSERT(laserIsInitialized());
}

void closeLaser()
{
    DBG_ASSERT(laserIsInitialized());
    PXTLibrary* library = graphicsLibrary();
    // The model was built on the stream, so it goes first.
    library->destroy(fLaser.model);
    fLaser.model = nullptr;
    library->destroy(fLaser.stream);
    fLaser.stream = nullptr;
}

void resetLaser()
{
    setLaserPositions(PXTVector(0.0f, 0.0f), PXTVector(0.0f, 0.0f));
}

void aimLaser(const PXTVector& from, const PXTVector& to)
{
    setLaserPositions(from, to);
}

void drawLaser()
{
    graphicsLibrary()->drawModel(fLaser.model);
}

PXTStream* laserStream()
{
    return fLaser.stream;
}

bool gunIsInitialized()
{
    return fGun.sprite && fGun.scaling;
}

void openGun()
{
    DBG_ASSERT(!gunIsInitialized());
    fGun.sprite = createSprite(spriteTypeByID(4), 0, 0);
    // The gun's sprite type is 1 x 1 and anchored in the middle, so this makes it 128 x 128 around
    // the field's centre. There is no rotation here: the gun keeps its direction while the laser
    // and the clip follow the mouse.
    fGun.scaling = createScaling(graphicsLibrary(), PXTVector(gunSize, gunSize));
    DBG_ASSERT(gunIsInitialized());
}

void closeGun()
{
    DBG_ASSERT(gunIsInitialized());
    graphicsLibrary()->destroy(fGun.scaling);
    fGun.scaling = nullptr;
    delete fGun.sprite;
    fGun.sprite = nullptr;
}

void drawGun()
{
    PXTLibrary* library = graphicsLibrary();
    library->pushTransform(fGun.scaling);
    fGun.sprite->draw();
    library->popTransform();
}

void openCursor()
{
    PXTLibrary* library = graphicsLibrary();
    fCursor.rotation = createRotation(library, 0.0f);
    fCursor.scaling = createScaling(library, PXTVector(20.0f, 20.0f));
    fCursor.translation = createTranslation(library, PXTVector(0.0f, 0.0f));
    fCursor.stream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, CURSOR_VERTEX_COUNT, 0);
    // Each pair of vertices is one arm, from 1 to 0.25 on an axis. Scaled by 20, the arms run from
    // 20 to 5 units off the aim point, which leaves a gap of 10 units across the middle.
    const std::vector<PXTVector> positions{PXTVector(0.0f, 1.0f),   PXTVector(0.0f, 0.25f),  PXTVector(1.0f, 0.0f),
                                           PXTVector(0.25f, 0.0f),  PXTVector(0.0f, -1.0f),  PXTVector(0.0f, -0.25f),
                                           PXTVector(-1.0f, 0.0f),  PXTVector(-0.25f, 0.0f)};
    const std::vector<PXTColor> colors(CURSOR_VERTEX_COUNT, PXTColor(0xFFFFFFFFu));
    library->beginChange(fCursor.stream);
    fCursor.stream->setPositions(0, PXTRange(0, CURSOR_VERTEX_COUNT), positions);
    fCursor.stream->setColors(0, PXTRange(0, CURSOR_VERTEX_COUNT), colors);
    library->endChange(fCursor.stream);
    fCursor.model = createLineList(fCursor.stream, CURSOR_VERTEX_COUNT);
}

void closeCursor()
{
    PXTLibrary* library = graphicsLibrary();
    library->destroy(fCursor.translation);
    fCursor.translation = nullptr;
    library->destroy(fCursor.scaling);
    fCursor.scaling = nullptr;
    library->destroy(fCursor.rotation);
    fCursor.rotation = nullptr;
    // As with the laser, the model goes before the stream that it draws from.
    library->destroy(fCursor.model);
    fCursor.model = nullptr;
    library->destroy(fCursor.stream);
    fCursor.stream = nullptr;
}

// Recolours the eight vertices in the stream, which the model uses at the next draw. The ID must
// be one of the four cases below; tickGame passes the colour of the clip's front entry.
void colorCursor(int colorID)
{
    std::uint32_t word = 0;
    switch (colorID)
    {
    case MKWColorIDs::RED:
        word = 0xFFFE015A;
        break;
    case MKWColorIDs::GREEN:
        word = 0xFF90FF00;
        break;
    case MKWColorIDs::BLUE:
        word = 0xFF008AFF;
        break;
    case MKWColorIDs::PURPLE:
        word = 0xFFD200FF;
        break;
    default:
        DBG_ERROR("Unknoen color ID.");
    }
    PXTLibrary* library = graphicsLibrary();
    library->beginChange(fCursor.stream);
    fCursor.stream->setColors(0, PXTRange(0, CURSOR_VERTEX_COUNT),
                              std::vector<PXTColor>(CURSOR_VERTEX_COUNT, PXTColor(word)));
    library->endChange(fCursor.stream);
}

void placeCursor(const PXTVector& position)
{
    setTranslation(graphicsLibrary(), fCursor.translation, position);
}

void drawCursor()
{
    // Scaling has to come before the translation: the other way round, a position of (300, 0)
    // would be multiplied by 20 to (6000, 0).
    drawTransformed({fCursor.rotation, fCursor.scaling, fCursor.translation}, [] { graphicsLibrary()->drawModel(fCursor.model); });
}

PXTStream* cursorStream()
{
    return fCursor.stream;
}

void centerMouse()
{
    setMousePosition(PXTVector(0.0f, 300.0f));
}
