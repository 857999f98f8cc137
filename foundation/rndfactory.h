#pragma once

#include "foundation/rndtool.h"

#include <cstdint>

// A tool over the generator generatorID (filled from initializerID where it needs one),
// seeded from makeSeed(seedFlags). Give it back with closeTool.
RNDTool* openTool(std::int32_t generatorID, std::uint32_t seedFlags, std::int32_t initializerID);
void closeTool(RNDTool* tool);
