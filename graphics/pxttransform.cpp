/*
 * Makes and sets rotations, scalings and translations. Each create function asks the library for a
 * transform and hands it to the matching set function, which does its one write between
 * beginChange and endChange on that library. Callers therefore open no bracket of their own, and
 * nothing here keeps hold of the transform that is returned.
 */
#include "graphics/pxttransform.h"

PXTTransform* createRotation(PXTLibrary* library, float angle)
{
    PXTTransform* transform = library->createTransform();
    setRotation(library, transform, angle);
    return transform;
}

PXTTransform* createScaling(PXTLibrary* library, const PXTVector& vector)
{
    PXTTransform* transform = library->createTransform();
    setScaling(library, transform, vector);
    return transform;
}

PXTTransform* createTranslation(PXTLibrary* library, const PXTVector& vector)
{
    PXTTransform* transform = library->createTransform();
    setTranslation(library, transform, vector);
    return transform;
}

void setRotation(PXTLibrary* library, PXTTransform* transform, float angle)
{
    library->beginChange(transform);
    transform->makeRotation(angle);
    library->endChange(transform);
}

void setScaling(PXTLibrary* library, PXTTransform* transform, const PXTVector& vector)
{
    library->beginChange(transform);
    transform->makeScaling(vector);
    library->endChange(transform);
}

void setTranslation(PXTLibrary* library, PXTTransform* transform, const PXTVector& vector)
{
    library->beginChange(transform);
    transform->makeTranslation(vector);
    library->endChange(transform);
}
