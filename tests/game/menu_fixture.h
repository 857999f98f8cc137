#pragma once

// The game's modules and the menu opened on the platform fakes, in a folder of small texture
// files, with a recording machine started after the menu.

#include "core/korkeys.h"
#include "machines/eca.h"
#include "tests/game/eventrecorder.h"
#include "tests/game/graphicsfixture.h"

#include <cstdint>
#include <memory>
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

class MenuTest : public GraphicsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the modules beneath the menu, the menu when asked, then the recorder.
    void openModules(bool withMenu);

    // A key-down event for every machine, then one update.
    void press(KORKeyID key);
    void press(const std::vector<KORKeyID>& keys);
    // The frame's last draw event, as the main loop posts it, and one update; what was drawn.
    std::vector<DrawnLine> drawFrame();
    void update();

    // The menu's running machine, or null.
    static ECAMachine* menuMachine();
    static bool menuIsHidden();

    // QUIT_EVENT, MENU_OPENED_EVENT and MENU_CLOSED_EVENT as they reached a machine started after the menu.
    const std::vector<int>& watched() const { return mWatched; }
    // How often a sample or the track was started, and how often the track was stopped.
    static int plays(const std::string& fileName);
    static int trackStops();

    // The colour of every vertex of the label that shows the text; empty when no label shows it.
    static std::vector<std::uint32_t> labelColors(const std::string& text);
    static bool labelShows(const std::string& text);

private:
    void closeModules();

    bool mModulesOpen = false;
    bool mMenuOpen = false;
    std::unique_ptr<EventRecorder> mRecorder;
    std::vector<int> mWatched;
};
