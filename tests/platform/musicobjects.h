#pragma once

#include "platform/dmusic.h"

namespace testsupport
{
// The DirectMusic loader and performance, made as the game makes them; COM is started already.
// A failure is fatal to the test (wrap the call in ASSERT_NO_FATAL_FAILURE).
void createMusicObjects(IDirectMusicLoader8*& loader, IDirectMusicPerformance8*& performance);
} // namespace testsupport
