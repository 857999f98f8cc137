#include "tests/game/overlayfixture.h"

#include "core/kor.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwtrace.h"
#include "machines/eca.h"
#include "platform/fake/faked3d8.h"
#include "platform/fake/fakeinput.h"
#include "platform/fake/fakekernel.h"
#include "platform/fake/fakemusic.h"
#include "platform/fake/fakewindow.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
const char* const TEXTURE_FILES[] = {"font.pxt",      "blobs.pxt", "pills.pxt", "bullets.pxt",
                                     "gun.pxt",       "murkwell.pxt", "tarnholt.pxt", "particles.pxt",
                                     "stars.pxt",     "plate.pxt", "scenery.pxt"};
// Divides into every sprite type's frames and the fonts' 16 x 16 cells; every glyph is one
// column wide, so font 1 draws each character 32 units wide.
constexpr int TEXTURE_SIZE = 16;

void putWord(std::ofstream& file, std::uint32_t word)
{
    const char bytes[4] = {static_cast<char>(word >> 24), static_cast<char>(word >> 16),
                           static_cast<char>(word >> 8), static_cast<char>(word)};
    file.write(bytes, 4);
}

// Opaque white textures under the game's file names, in a folder of their own.
std::filesystem::path writeTextures()
{
    char folder[] = "/tmp/murkwell-overlay-XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("no scratch folder");
    for (const char* name : TEXTURE_FILES)
    {
        std::ofstream file(std::filesystem::path(folder) / name, std::ios::binary);
        file.write("PXTImage", 8);
        putWord(file, TEXTURE_SIZE);
        putWord(file, TEXTURE_SIZE);
        for (int i = 0; i < TEXTURE_SIZE * TEXTURE_SIZE; ++i)
            putWord(file, 0xFFFFFFFFu);
    }
    return folder;
}

void resetFakes()
{
    fake::resetWindowSystem();
    fake::resetInput();
    fake::resetMusic();
    fake::resetD3D8();
    fake::resetKernel();
}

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
    resetFakes();
    while (!traceLinesAreEmpty())
        popTraceLine();
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path folder = writeTextures();
    openCore("Murkwell 1.0", 0x210);
    openEvents();
    std::filesystem::current_path(folder);
    const Failure failure = failureOf([] { openGraphics(); });
    std::filesystem::current_path(start);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(failure.text, "no failure");
}

void OverlayFixture::TearDown()
{
    EXPECT_TRUE(runningMachines().empty()) << "a test left machines running";
    closeGraphics();
    closeEvents();
    closeCore();
    while (!traceLinesAreEmpty())
        popTraceLine();
    resetFakes();
}

void OverlayFixture::quitMachines()
{
    post(QUIT_EVENT);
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

void OverlayFixture::pressKey(unsigned virtualKey)
{
    const HWND window = reinterpret_cast<HWND>(&fake::windowSystem().windows.at(0));
    fake::post(window, WM_KEYDOWN, virtualKey, 1);
    fake::post(window, WM_KEYUP, virtualKey, 1);
    updateCore();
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

int OverlayFixture::countOf(const std::vector<std::string>& calls, const std::string& part)
{
    int count = 0;
    for (const std::string& call : calls)
        count += call.find(part) != std::string::npos ? 1 : 0;
    return count;
}

void inOwnProcess(const std::function<bool()>& scenario)
{
    EXPECT_EXIT(_exit(scenario() ? 0 : 1), testing::ExitedWithCode(0), "");
}
