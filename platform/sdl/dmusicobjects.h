#pragma once

// The DirectMusic objects of the SDL back end, made by CoCreateInstance.

#include "platform/dmusic.h"

namespace sdlmusic
{
IDirectMusicLoader8* newLoader();
IDirectMusicPerformance8* newPerformance();
} // namespace sdlmusic
