/*
 * Opens the game's events and graphics over the base graphics fixture and reads the fake
 * Direct3D's call log back as draw records. A test takes a mark, runs some updates, then asks for
 * the calls or draws since that mark. The mark is an index into the log, so the log must not be
 * cleared in between.
 */
#include "tests/game/overlayfixture.h"

#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwtrace.h"
#include "machines/eca.h"

#include <sstream>
#include <unistd.h>

namespace
{
// Splits at commas and strips leading spaces: "SetTexture(0, tex8)" gives "0" and "tex8", and
// empty parentheses give no arguments.
std::vector<std::string> argumentsOf(const std::string& line)
{
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    std::vector<std::string> arguments;
    std::stringstream list(line.substr(open + 1, close - open - 1));
    std::string argument;
    while (std::getline(list, argument, ','))
        arguments.push_back(argument.substr(argument.find_first_not_of(' ')));
    return arguments;
}

// Reads the numbers after the first bracket; a list that ends early leaves the remaining elements
// zero.
std::array<float, 16> matrixOf(const std::string& line)
{
    std::array<float, 16> matrix{};
    std::stringstream values(line.substr(line.find('[') + 1));
    for (float& value : matrix)
        values >> value;
    return matrix;
}
} // namespace

void OverlayFixture::SetUp()
{
    GraphicsFixture::SetUp();
    // The trace queue outlives a test, so lines left by an earlier one are dropped first.
    while (!traceLinesAreEmpty())
        popTraceLine();
    openEvents();
    openGraphics();
}

void OverlayFixture::TearDown()
{
    EXPECT_TRUE(runningMachines().empty()) << "a test left machines running";
    closeGraphics();
    closeEvents();
    while (!traceLinesAreEmpty())
        popTraceLine();
    GraphicsFixture::TearDown();
}

void OverlayFixture::quitMachines()
{
    post(QUIT_EVENT);
    // The bound keeps a machine that ignores the quit from hanging the test; TearDown then reports
    // it.
    for (int i = 0; i < 3 && !runningMachines().empty(); ++i)
        update();
}

void OverlayFixture::post(int eventID)
{
    postMessage(ECAMessage(eventByID(eventID)));
}

void OverlayFixture::update()
{
    updateMachines(1.0 / 60.0);
}

void OverlayFixture::pressKey(WPARAM virtualKey)
{
    fake::post(windowHandle(), WM_KEYDOWN, virtualKey, 1);
    send(WM_KEYUP, virtualKey);
}

std::size_t OverlayFixture::mark()
{
    return fake::d3d8().calls.size();
}

std::vector<std::string> OverlayFixture::callsSince(std::size_t from)
{
    const auto& calls = fake::d3d8().calls;
    return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end());
}

std::vector<DrawCall> OverlayFixture::drawsSince(std::size_t from)
{
    std::vector<DrawCall> draws;
    // Bindings carry over from draw to draw, as on the device, so each draw copies the latest
    // ones. Whatever was bound before the mark is not seen and stays empty or zero.
    DrawCall bound;
    for (const std::string& line : callsSince(from))
    {
        const std::string method = line.substr(line.find('.') + 1, line.find('(') - line.find('.') - 1);
        if (method == "SetStreamSource")
            bound.vertexBuffer = argumentsOf(line).at(1);
        else if (method == "SetTexture")
            bound.texture = argumentsOf(line).at(1);
        else if (method == "SetTransform" && argumentsOf(line).at(0) == "2")
            bound.view = matrixOf(line);
        else if (method == "DrawPrimitive" || method == "DrawIndexedPrimitive")
        {
            DrawCall draw = bound;
            draw.call = method;
            draw.arguments = argumentsOf(line);
            draws.push_back(draw);
        }
    }
    return draws;
}

void inOwnProcess(const std::function<bool()>& scenario)
{
    // The death test runs the scenario in a child process, and _exit skips the static destructors
    // there. Only the returned bool reaches the parent, so the scenario must put its verdict into
    // it.
    EXPECT_EXIT(_exit(scenario() ? 0 : 1), testing::ExitedWithCode(0), "");
}
