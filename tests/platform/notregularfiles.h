#pragma once

// What may stand in a data file's place that is no regular file, for the tests of every reader.
// Each is put where nothing is yet; a named pipe that no one writes is among them, so a reader
// that waits for a writer blocks: call it inside a testsupport::Deadline.

#include <filesystem>
#include <vector>

namespace testsupport
{
struct NotRegularFile
{
    const char* what;
    void (*placeAt)(const std::filesystem::path& path);
    // What the regular-file open says of it: a socket cannot even be opened.
    const char* reason;
};

// A named pipe, a folder, links to /dev/null (empty) and /dev/zero (without end), a bound socket.
const std::vector<NotRegularFile>& notRegularFiles();
} // namespace testsupport
