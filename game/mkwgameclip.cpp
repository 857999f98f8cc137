/*
 * Holds the gun's shells in a deque and draws them as a row. New shells join at the back and the
 * front one is removed after a shot, so the deque's order is the order of fire. Each shell owns
 * its sprite, and the clip owns the shells. Three transforms, made by openClip, are shared by all
 * shells while drawing.
 */
#include "game/mkwgameclip.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "game/mkwgamefield.h"
#include "game/mkwgameobjects.h"
#include "game/mkwgraphics.h"
#include "graphics/pxt.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttransform.h"

#include <new>

namespace
{
std::deque<MKWShell*> fClip;
PXTTransform* fClipScaling = nullptr;
PXTTransform* fClipTranslation = nullptr;
PXTTransform* fClipRotation = nullptr;
} // namespace

MKWShell* createShell(int colorID)
{
    if (!isShellColor(colorID))
        DBG_ERROR("Unknown color ID.");
    // The nothrow form returns null when memory runs out, which the assertion then reports.
    MKWShell* shell = new (std::nothrow) MKWShell{colorID, nullptr};
    DBG_ASSERT(shell);
    // Colours fill a grid two frames wide: 1 gives (0, 0), 2 gives (1, 0), 3 gives (0, 1) and 4
    // gives (1, 1).
    shell->sprite = createSprite(spriteTypeByID(3), (colorID - 1) % 2, (colorID - 1) / 2);
    return shell;
}

void deleteShell(MKWShell* shell)
{
    delete shell->sprite;
    delete shell;
}

void openClip()
{
    PXTLibrary* library = graphicsLibrary();
    fClipScaling = createScaling(library, PXTVector(shellDiameter, shellDiameter));
    fClipTranslation = createTranslation(library, PXTVector(0.0f, 0.0f));
    fClipRotation = createRotation(library, 0.0f);
    refillClip();
    DBG_ASSERT(clipInvariant());
}

void closeClip()
{
    DBG_ASSERT(clipInvariant());
    clearClip();
    PXTLibrary* library = graphicsLibrary();
    library->destroy(fClipScaling);
    fClipScaling = nullptr;
    library->destroy(fClipTranslation);
    fClipTranslation = nullptr;
    library->destroy(fClipRotation);
    fClipRotation = nullptr;
}

bool clipInvariant()
{
    return fClipScaling && fClipTranslation && fClipRotation;
}

void drawClip()
{
    PXTLibrary* library = graphicsLibrary();
    library->pushTransform(fClipScaling);
    PXTVector pos(-1.0f * shellSpacing, 0.0f);
    // Runs from the back to the front. With two shells the back one lands at x = -20 and the front
    // one at 0. The test comes before the decrement, so the unsigned index is safe from wrapping
    // into the loop body, even for an empty clip.
    for (std::size_t i = fClip.size(); i-- > 0;)
    {
        setTranslation(library, fClipTranslation, pos);
        library->pushTransform(fClipTranslation);
        library->pushTransform(fClipRotation);
        fClip[i]->sprite->draw();
        // Both transforms come off again, so the next shell is placed from the row's origin; the
        // scaling stays until the loop ends.
        library->popTransform();
        library->popTransform();
        pos += PXTVector(shellSpacing, 0.0f);
    }
    library->popTransform();
}

std::deque<MKWShell*>& clip()
{
    return fClip;
}

PXTTransform* clipRotation()
{
    return fClipRotation;
}

void loadShell(int colorID)
{
    fClip.push_back(createShell(colorID));
}

void dropFrontShell()
{
    // The clip must not be empty, as front() on an empty deque is undefined.
    MKWShell* shell = fClip.front();
    fClip.pop_front();
    deleteShell(shell);
}

void clearClip()
{
    while (!fClip.empty())
    {
        MKWShell* shell = fClip.back();
        fClip.pop_back();
        deleteShell(shell);
    }
}

void refillClip()
{
    for (int i = 0; i < 2; ++i)
        loadShell(randomShellColor());
}
