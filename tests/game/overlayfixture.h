#pragma once

// The core on the fakes with the game's events and graphics open, as the console and
// the intro need them, and readers of what the fake Direct3D was told to draw.

#include "tests/game/graphicsfixture.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One draw call and what was bound for it.
struct DrawCall
{
    std::string call;                 // "DrawPrimitive" or "DrawIndexedPrimitive"
    std::vector<std::string> arguments;
    std::string vertexBuffer;         // "vb3"
    std::string texture;              // "tex8", "null"
    std::array<float, 16> view{};     // the matrix set before it, row by row
    float x() const { return view[12]; }
    float y() const { return view[13]; }
    float xScale() const { return view[0]; }
    float yScale() const { return view[5]; }
    int primitiveType() const { return std::stoi(arguments.at(0)); }
    int primitiveCount() const { return std::stoi(arguments.back()); }
};

class OverlayFixture : public GraphicsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Posts QUIT_EVENT and updates until no machine runs.
    static void quitMachines();
    static void post(int eventID);
    // One update of a 60 Hz frame.
    static void update();
    // A key pressed and released through the window, pumped by the core.
    static void pressKey(WPARAM virtualKey);

    static std::size_t mark();
    static std::vector<std::string> callsSince(std::size_t from);
    // The draws since the mark, with the bound buffers and the view matrix of each.
    static std::vector<DrawCall> drawsSince(std::size_t from);
};

// Runs the scenario in a process of its own, for failures that leave modules half open.
void inOwnProcess(const std::function<bool()>& scenario);
