#pragma once

// Helpers that make and set transforms inside their change brackets.

#include "graphics/pxt.h"

// The caller destroys the new transform with PXTLibrary::destroy.
PXTTransform* createRotation(PXTLibrary* library, float angle);
PXTTransform* createScaling(PXTLibrary* library, const PXTVector& vector);
PXTTransform* createTranslation(PXTLibrary* library, const PXTVector& vector);

void setRotation(PXTLibrary* library, PXTTransform* transform, float angle);
void setScaling(PXTLibrary* library, PXTTransform* transform, const PXTVector& vector);
void setTranslation(PXTLibrary* library, PXTTransform* transform, const PXTVector& vector);
