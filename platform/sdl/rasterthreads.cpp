#include "platform/sdl/rasterthreads.h"

#include <cstdlib>
#include <string>

void chooseRasterThreads()
{
    setenv("LP_NUM_THREADS", std::to_string(RASTER_THREADS).c_str(), 0); // 0: the user's value stays
}
