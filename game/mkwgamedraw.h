#pragma once

#include "core/kor.h"
#include "graphics/pxt.h"

#include <initializer_list>

// Pushes the transforms in the order given, draws, and pops as many.
template <typename Draw>
void drawTransformed(std::initializer_list<PXTTransform*> transforms, Draw draw)
{
    PXTLibrary* library = graphicsLibrary();
    for (PXTTransform* transform : transforms)
        library->pushTransform(transform);
    draw();
    for (std::size_t i = 0; i < transforms.size(); ++i)
        library->popTransform();
}
