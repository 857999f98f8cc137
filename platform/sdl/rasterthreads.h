#pragma once

// Mesa's software rasteriser (llvmpipe) starts one raster thread a core unless LP_NUM_THREADS says
// otherwise; a frame of the game keeps only a few busy, and waking the rest costs more than it gives.

// The count that chooseRasterThreads sets.
constexpr int RASTER_THREADS = 2;

// Sets LP_NUM_THREADS to RASTER_THREADS unless the user has set it. Only the software rasteriser reads
// the variable, so a hardware driver is not touched. Call it before the GL driver loads.
void chooseRasterThreads();
