#pragma once

// Explosions: point clouds of one shared model per size and colour that grow and expire.

#include "graphics/pxttypes.h"

#include <cstddef>
#include <vector>

class ECAEvent;
class PXTModel;
class PXTTransform;

// Channel by channel a x (1 - t, at least 0) + b x t, rounded half up.
PXTColor blendColors(const PXTColor& a, const PXTColor& b, float t);

void openExplosionModels();
void closeExplosionModels();
// A cloud of plotCount points in the unit disc, in shades between the colour and its half.
void buildExplosionModel(int sizeID, int colorID, std::size_t plotCount, const PXTColor& color);
bool explosionModelsAreInitialized();
// Null while not built.
PXTModel* explosionModel(int sizeID, int colorID);

class MKWExplosion
{
public:
    MKWExplosion(const PXTVector& position, double scale, double rate, int sizeID, int colorID, double lifetime,
                 ECAEvent* beginEvent, ECAEvent* endEvent);
    MKWExplosion(const MKWExplosion&) = delete;
    MKWExplosion& operator=(const MKWExplosion&) = delete;
    // Posts the end event.
    ~MKWExplosion() noexcept(false);

    void tick(double gameTime, double frameTime);
    void draw();

    double age() const { return mAge; }
    double lifetime() const { return mLifetime; }
    double scale() const { return mScale; }
    const PXTVector& position() const { return mPosition; }
    PXTModel* model() const { return mModel; }

private:
    PXTVector mPosition;
    double mScale;
    double mRate;
    double mLifetime;
    ECAEvent* mBeginEvent;
    ECAEvent* mEndEvent;
    PXTTransform* mRotation;
    PXTTransform* mScaling;
    PXTTransform* mTranslation;
    PXTModel* mModel;
    double mAge;
};

// Owned, in creation order.
std::vector<MKWExplosion*>& explosions();
// Deletes the explosions older than their lifetime, in list order.
void purgeExplosions();
// Deletes every explosion from the back.
void clearExplosions();
