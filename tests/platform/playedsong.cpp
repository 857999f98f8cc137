#include "tests/platform/playedsong.h"

#include "platform/sdl/midicheck.h"

namespace testsupport
{
std::shared_ptr<const sdlmidi::Song> songOf(const std::string& bytes)
{
    return std::make_shared<const sdlmidi::Song>(sdlmidi::Song{bytes, sdlmidi::readSong(bytes).microseconds});
}
} // namespace testsupport
