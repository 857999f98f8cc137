#pragma once

// The game's modules and the menu opened on the platform fakes, in a folder of small texture
// files, with a watching machine started after the menu that records the menu's broadcasts.

#include "core/korkeys.h"
#include "machines/eca.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// One label drawn in a frame: its length in characters, its scale and where its node stood.
struct DrawnLine
{
    int length;
    float scale;
    float x;
    float y;
};

class MenuTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the core and the modules beneath the menu; the menu itself when asked.
    void openModules(bool withMenu);

    // A key-down event for every machine, then one update.
    static void press(KORKeyID key);
    static void press(const std::vector<KORKeyID>& keys);
    // The frame's last draw event, as the main loop posts it, and one update; what was drawn.
    static std::vector<DrawnLine> drawFrame();
    static void update();

    // The menu's running machine, or null.
    static ECAMachine* menuMachine();
    static bool menuIsHidden();

    // The events 3, 9 and 10 in the order the watching machine received them.
    const std::vector<int>& watched() const { return mWatched; }
    // How often a sample or the track was started, and how often the track was stopped.
    static int plays(const std::string& fileName);
    static int trackStops();

    // The colour of every vertex of the label that shows the text; empty when no label shows it.
    static std::vector<std::uint32_t> labelColors(const std::string& text);
    static bool labelShows(const std::string& text);

private:
    class WatchAction;

    void startWatching();
    void stopWatching();
    void closeModules();

    std::string mFolder;
    std::string mStartFolder;
    bool mMenuOpen = false;
    std::vector<int> mWatched;
    std::vector<ECAAction*> mWatchActions;
    std::vector<ECAState*> mWatchStates;
    ECAMachineType* mWatchType = nullptr;
};
