#pragma once

#include "tools/fileio.h"
#include "tools/pxtfile.h"

namespace tools
{
// An RGB PNG (stored, uncompressed) of an image whose pixels are taken as opaque 0xRRGGBB.
Bytes encodePng(const Image& image);
} // namespace tools
