#pragma once

// The game's events, input and graphics open on the platform fakes, in a working folder that holds
// small textures and a high-score file of ten records.

#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwscorecounter.h"
#include "machines/eca.h"
#include "tests/game/graphicsfixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The file's text of the records: name and score lines, LF line ends.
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

class ScoreFixture : public GraphicsFixture
{
protected:
    static inline const std::string TEN_RECORDS =
        tableText({{"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000}, {"Ed", 6000},
                   {"Flo", 5000}, {"Gus", 4000}, {"Hal", 3000}, {"Ivy", 2000}, {"Jo", 1000}});

    void SetUp() override
    {
        writeText(scoreFile(), TEN_RECORDS);
        GraphicsFixture::SetUp();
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
        GraphicsFixture::TearDown();
    }

    std::filesystem::path workingFolder() const { return folder.path(); }
    std::filesystem::path scoreFile() const { return workingFolder() / "highscores.txt"; }

    static void post(int eventID) { postMessage(ECAMessage(eventByID(eventID))); }
    static void update() { updateMachines(1.0 / 60.0); }
    static void postAndUpdate(int eventID)
    {
        post(eventID);
        update();
    }
    // A key pressed as the window system delivers it: its key-down, then its character.
    static void press(WPARAM key, char character)
    {
        send(WM_KEYDOWN, key);
        send(WM_CHAR, static_cast<unsigned char>(character));
    }
    static void type(const std::string& text)
    {
        for (const char c : text)
            send(WM_CHAR, static_cast<unsigned char>(c));
    }
};
