#pragma once

#include "platform/sdl/songrenderer.h"

#include <memory>
#include <string>

namespace testsupport
{
// The bytes as a song to play, its length as the load's check reads it (0 when the check refuses it).
std::shared_ptr<const sdlmidi::Song> songOf(const std::string& bytes);
} // namespace testsupport
