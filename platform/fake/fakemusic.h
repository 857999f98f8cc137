#pragma once

// Scripted COM and DirectMusic for tests. Results are scripted by call name in script.results:
// "CoInitialize", "CoCreateInstance", "InitAudio", "LoadObjectFromFile", "SetRepeats",
// "Download", "Unload", "PlaySegmentEx", "Stop", "CloseDown". Every call is logged in
// script.calls with its arguments; a segment is named by its file name, for example
// "PlaySegmentEx(gametrack.mid, 0x0)", "SetRepeats(gametrack.mid, 4294967295)", "Stop(NULL)".

#include "platform/dmusic.h"
#include "platform/fake/fakescript.h"

#include <set>
#include <string>

namespace fake
{
struct Music
{
    CallScript script;
    // LoadObjectFromFile fails for these names with DMUS_E_LOADER_FAILEDOPEN.
    std::set<std::string> missingFiles;

    // References that something else keeps: the final Release answers this instead of 0.
    ULONG leakedLoaderReferences = 0;
    ULONG leakedPerformanceReferences = 0;

    int comInitializations = 0; // CoInitialize calls that succeeded less CoUninitialize calls
    int liveLoaders = 0;
    int livePerformances = 0;
    int liveSegments = 0;
};

Music& music();
void resetMusic();
} // namespace fake
