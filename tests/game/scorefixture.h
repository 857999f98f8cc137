#pragma once

// The game's core, events, input and graphics opened on the platform fakes, in a working folder of
// its own that holds the generated textures and a high-score file of the test's choice.

#include "core/guialwindow.h"
#include "core/kor.h"
#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwscorecounter.h"
#include "machines/eca.h"
#include "platform/fake/faked3d8.h"
#include "platform/fake/fakeinput.h"
#include "platform/fake/fakekernel.h"
#include "platform/fake/fakemusic.h"
#include "platform/fake/fakewindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// Ten records as the generator ships them: highest first, LF line ends.
inline std::string tableText(const std::vector<std::pair<std::string, int>>& records)
{
    std::string text;
    for (const auto& [name, score] : records)
        text += name + "\n" + std::to_string(score) + "\n";
    return text;
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class ScoreFixture : public ::testing::Test
{
protected:
    static inline const std::string TEN_RECORDS =
        tableText({{"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000}, {"Ed", 6000},
                   {"Flo", 5000}, {"Gus", 4000}, {"Hal", 3000}, {"Ivy", 2000}, {"Jo", 1000}});

    void SetUp() override
    {
        resetFakes();
        mOldFolder = std::filesystem::current_path();
        mFolder = std::filesystem::temp_directory_path() / ("murkwell-score-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        for (const char* texture : {"font.pxt", "blobs.pxt", "pills.pxt", "bullets.pxt", "gun.pxt", "murkwell.pxt",
                                    "tarnholt.pxt", "particles.pxt", "stars.pxt", "plate.pxt", "scenery.pxt"})
            std::filesystem::create_symlink(std::filesystem::path(MURKWELL_RUN_DIR) / texture, mFolder / texture);
        writeText(scoreFile(), TEN_RECORDS);
        std::filesystem::current_path(mFolder);

        openCore("Murkwell 1.0", 0x210);
        randomTool()->setSeed(1234.0);
        openEvents();
        openInput();
        openGraphics();
        emptyCharacterBuffer();
        scoreCounter().reset();
        fake::d3d8().calls.clear();
    }

    void TearDown() override
    {
        closeGraphics();
        closeInput();
        closeEvents();
        closeCore();
        std::filesystem::current_path(mOldFolder);
        std::filesystem::remove_all(mFolder);
        resetFakes();
    }

    static void resetFakes()
    {
        fake::resetWindowSystem();
        fake::resetInput();
        fake::resetMusic();
        fake::resetD3D8();
        fake::resetKernel();
    }

    std::filesystem::path scoreFile() const { return mFolder / "highscores.txt"; }
    std::filesystem::path folder() const { return mFolder; }

    static void post(int eventID) { postMessage(ECAMessage(eventByID(eventID))); }
    static void update() { updateMachines(1.0 / 60.0); }
    static void postAndUpdate(int eventID)
    {
        post(eventID);
        update();
    }

    // Hands window messages to the core's pump, as the player's keys would arrive.
    static void pump(const std::vector<MSG>& messages)
    {
        const HWND handle = static_cast<GUIALWindow*>(coreWindow())->handle();
        for (MSG message : messages)
        {
            message.hwnd = handle;
            fake::windowSystem().queue.push_back(message);
        }
        updateCore();
    }
    static MSG character(char c) { return MSG{nullptr, WM_CHAR, static_cast<unsigned char>(c), 1, 0, {0, 0}, 0}; }
    static MSG keyDown(WPARAM key) { return MSG{nullptr, WM_KEYDOWN, key, 1, 0, {0, 0}, 0}; }

private:
    std::filesystem::path mOldFolder;
    std::filesystem::path mFolder;
};
