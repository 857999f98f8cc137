/*
 * Drives the menu with posted key events and reads the results back from what the platform fakes
 * logged. Each press posts one event and runs one update, in which the recorder hands over the
 * event ids that reached it. A drawn frame is cut from the Direct3D call log by remembering where
 * the log ended before the draw event, and sounds are counted in the music script's log. Label
 * texts are recovered from the vertex streams' texture addresses. The recorder exists only between
 * opening and closing the modules, so keys and frames are valid only in that span.
 */
#include "tests/game/menu_fixture.h"

#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwmenu.h"
#include "game/mkwsound.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
// The texture folder's images are 32 pixels square and inked all over: each glyph cell is
// 2 x 2 pixels, every glyph is as wide as its frame, and its texture address names its character.
constexpr int FONT_IMAGE_SIZE = 32;
// The image is a grid of 16 x 16 cells, so a cell's row and column give a character code as row *
// 16 + column.
constexpr int GLYPH_CELL_SIZE = FONT_IMAGE_SIZE / 16;

std::vector<float> matrixOf(const std::string& line)
{
    std::vector<float> values;
    // Without a bracket, find returns npos and npos + 1 wraps to 0, so the whole line is read.
    std::istringstream numbers(line.substr(line.find('[') + 1));
    float value = 0.0f;
    // Stops at the first thing that is no number, such as a closing bracket. Numbers must be
    // separated by blanks alone.
    while (numbers >> value)
        values.push_back(value);
    return values;
}

int vertexCountOf(const std::string& line)
{
    // DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount)
    std::istringstream arguments(line.substr(line.find('(') + 1));
    int number = 0;
    char comma = 0;
    // Each value overwrites the last, so the third one stays: (4, 0, 20, 0, 10) gives 20.
    arguments >> number >> comma >> number >> comma >> number;
    return number;
}

// The text that a label's stream shows, read from its glyphs' texture addresses.
std::string textOf(PXTStream* stream)
{
    // A stream of another format counts as showing the empty text, so only non-empty texts are
    // worth looking up.
    if (stream->vertexFormat() != PXTStream::TEXTURED_VERTEX_FORMAT)
        return "";
    std::vector<PXTVector> addresses;
    stream->addresses(PXTRange(0, stream->vertexCount()), addresses);
    std::string text;
    for (std::size_t vertex = 0; vertex < addresses.size(); vertex += 4)
    {
        // Addresses point at pixel centres, hence the half. For 'A', x is 2.5 / 32, which gives
        // pixel 2 and column 1; y is 8.5 / 32, which gives pixel 8 and row 4; 4 * 16 + 1 = 65.
        const long column = std::lround(addresses[vertex].x() * FONT_IMAGE_SIZE - 0.5f) / GLYPH_CELL_SIZE;
        const long row = std::lround(addresses[vertex].y() * FONT_IMAGE_SIZE - 0.5f) / GLYPH_CELL_SIZE;
        text += static_cast<char>(row * 16 + column);
    }
    return text;
}

PXTStream* streamShowing(const std::string& text)
{
    // Labels of pages that are not on the screen are found too, since every stream in the library
    // is searched.
    for (PXTStream* stream : graphicsLibrary()->streams())
    {
        if (textOf(stream) == text)
            return stream;
    }
    return nullptr;
}
} // namespace

void MenuTest::SetUp()
{
    GraphicsFixture::SetUp();
    mModulesOpen = false;
}

void MenuTest::TearDown()
{
    closeModules();
    GraphicsFixture::TearDown();
}

void MenuTest::openModules(bool withMenu)
{
    openEvents();
    openInput();
    openGraphics();
    openSound();
    mModulesOpen = true;
    if (withMenu)
    {
        openMenu();
        mMenuOpen = true;
    }
    mRecorder = std::make_unique<EventRecorder>();
    // Calls logged while opening are dropped, so plays and trackStops count from zero in each
    // test.
    fake::music().script.calls.clear();
}

void MenuTest::closeModules()
{
    if (!mModulesOpen)
        return;
    // The menu machine ends as the program does: through the exit item.
    if (menuMachine())
    {
        // Escape climbs one page at a time, so a sub-page takes two presses. From the hidden state
        // the next Escape lands on GRAPHICS, from where three downs reach EXIT.
        while (!menuIsHidden())
            press(KEY_ESCAPE);
        press({KEY_ESCAPE, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RETURN});
    }
    EXPECT_EQ(menuMachine(), nullptr);
    // The recorder is a running machine itself and has to go before the list can be empty.
    mRecorder.reset();
    EXPECT_TRUE(runningMachines().empty());
    // The exit item ends the machine only; the menu module still has to be closed, and before the
    // modules beneath it.
    if (mMenuOpen)
        closeMenu();
    mMenuOpen = false;
    closeSound();
    closeGraphics();
    closeInput();
    closeEvents();
    mModulesOpen = false;
}

void MenuTest::press(KORKeyID key)
{
    postMessage(ECAMessage(eventByID(KEY_DOWN_EVENT_BASE + key)));
    update();
}

void MenuTest::press(const std::vector<KORKeyID>& keys)
{
    for (const KORKeyID key : keys)
        press(key);
}

void MenuTest::update()
{
    // Key and draw events reach the recorder as well; only the three ids that tests compare are
    // kept.
    for (const int id : mRecorder->deliver())
    {
        if (id == QUIT_EVENT || id == MENU_OPENED_EVENT || id == MENU_CLOSED_EVENT)
            mWatched.push_back(id);
    }
}

std::vector<DrawnLine> MenuTest::drawFrame()
{
    // The log grows through the whole test, so this frame's calls start at its present end.
    const std::size_t first = fake::d3d8().calls.size();
    postMessage(ECAMessage(eventByID(DRAW_MENU_EVENT)));
    update();

    std::vector<DrawnLine> lines;
    std::vector<float> view;
    int scenes = 0;
    const std::vector<std::string>& calls = fake::d3d8().calls;
    for (std::size_t i = first; i < calls.size(); ++i)
    {
        if (calls[i].find(".BeginScene(") != std::string::npos)
            ++scenes;
        else if (calls[i].find(".SetTransform(2, ") != std::string::npos)
            view = matrixOf(calls[i]);
        else if (calls[i].find(".DrawIndexedPrimitive(") != std::string::npos)
        {
            EXPECT_EQ(view.size(), 16u) << calls[i];
            // The expectation above does not stop the test, so a missing matrix is skipped before
            // it is indexed.
            if (view.size() != 16)
                continue;
            EXPECT_FLOAT_EQ(view[0], view[5]) << "scaled alike on both axes";
            // Four vertices make a character, so 20 vertices are a line of 5. Elements 12 and 13
            // of the matrix are its x and y translation.
            lines.push_back(DrawnLine{vertexCountOf(calls[i]) / 4, view[0], view[12], view[13]});
        }
    }
    EXPECT_EQ(scenes, lines.empty() ? 0 : 1) << "one scene a drawn page";
    return lines;
}

ECAMachine* MenuTest::menuMachine()
{
    for (ECAMachine* machine : runningMachines())
    {
        if (dynamic_cast<MKWMenuMachine*>(machine))
            return machine;
    }
    return nullptr;
}

bool MenuTest::menuIsHidden()
{
    ECAMachine* machine = menuMachine();
    // False also when no machine runs, so a loop that presses Escape until this holds needs a
    // running menu.
    return machine && machine->currentState() == machine->type()->initialState();
}

int MenuTest::plays(const std::string& fileName)
{
    // The comma closes the file name, so a longer name with the same beginning is not counted.
    return countStartingWith(fake::music().script.calls, "PlaySegmentEx(" + fileName + ",");
}

int MenuTest::trackStops()
{
    return countStartingWith(fake::music().script.calls, "Stop(gametrack.mid)");
}

std::vector<std::uint32_t> MenuTest::labelColors(const std::string& text)
{
    PXTStream* stream = streamShowing(text);
    if (!stream)
        return {};
    std::vector<PXTColor> colors;
    stream->colors(PXTRange(0, stream->vertexCount()), colors);
    std::vector<std::uint32_t> words;
    for (const PXTColor& color : colors)
        words.push_back(color.word());
    return words;
}

bool MenuTest::labelShows(const std::string& text)
{
    return streamShowing(text) != nullptr;
}
