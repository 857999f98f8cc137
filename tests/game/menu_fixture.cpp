#include "tests/game/menu_fixture.h"

#include "core/kor.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwmenu.h"
#include "game/mkwsound.h"
#include "graphics/pxt.h"
#include "platform/fake/faked3d8.h"
#include "platform/fake/fakeinput.h"
#include "platform/fake/fakekernel.h"
#include "platform/fake/fakemusic.h"
#include "platform/fake/fakewindow.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
const char* const TEXTURE_FILES[] = {"font.pxt",  "blobs.pxt",    "pills.pxt",    "bullets.pxt",
                                     "gun.pxt",   "murkwell.pxt", "tarnholt.pxt", "particles.pxt",
                                     "stars.pxt", "plate.pxt",    "scenery.pxt"};
// Every sprite frame and every glyph cell divides it; the font's cells are one inked pixel each,
// so every glyph is as wide as its frame and its texture address names its character.
constexpr int TEXTURE_SIZE = 16;

void writeTexture(const std::string& fileName)
{
    std::ofstream file(fileName, std::ios::binary);
    file << "PXTImage";
    for (int count = 0; count < 2; ++count)
        file << '\0' << '\0' << '\0' << static_cast<char>(TEXTURE_SIZE);
    for (int pixel = 0; pixel < TEXTURE_SIZE * TEXTURE_SIZE * 4; ++pixel)
        file << static_cast<char>(0xFF);
}

void resetFakes()
{
    fake::resetWindowSystem();
    fake::resetInput();
    fake::resetMusic();
    fake::resetD3D8();
    fake::resetKernel();
}

std::vector<float> matrixOf(const std::string& line)
{
    std::vector<float> values;
    std::istringstream numbers(line.substr(line.find('[') + 1));
    float value = 0.0f;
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
    arguments >> number >> comma >> number >> comma >> number;
    return number;
}

// The text that a label's stream shows, read from its glyphs' texture addresses.
std::string textOf(PXTStream* stream)
{
    if (stream->vertexFormat() != PXTStream::TEXTURED_VERTEX_FORMAT)
        return "";
    std::vector<PXTVector> addresses;
    stream->addresses(PXTRange(0, stream->vertexCount()), addresses);
    std::string text;
    for (std::size_t vertex = 0; vertex < addresses.size(); vertex += 4)
    {
        const int column = static_cast<int>(std::lround(addresses[vertex].x() * TEXTURE_SIZE - 0.5f));
        const int row = static_cast<int>(std::lround(addresses[vertex].y() * TEXTURE_SIZE - 0.5f));
        text += static_cast<char>(row * TEXTURE_SIZE + column);
    }
    return text;
}

PXTStream* streamShowing(const std::string& text)
{
    for (PXTStream* stream : graphicsLibrary()->streams())
    {
        if (textOf(stream) == text)
            return stream;
    }
    return nullptr;
}

int countCalls(const std::vector<std::string>& calls, const std::string& prefix)
{
    int count = 0;
    for (const std::string& call : calls)
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}
} // namespace

class MenuTest::WatchAction : public ECAAction
{
public:
    WatchAction(std::vector<int>& watched, int eventID) : mWatched(watched), mEventID(eventID) {}
    void operator()(ECAMachine&) override { mWatched.push_back(mEventID); }
    ECAClonable* clone() const override { return new WatchAction(mWatched, mEventID); }

private:
    std::vector<int>& mWatched;
    int mEventID;
};

void MenuTest::SetUp()
{
    mStartFolder = std::filesystem::current_path();
    char folder[] = "/tmp/menu-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
    std::filesystem::current_path(mFolder);
    for (const char* fileName : TEXTURE_FILES)
        writeTexture(fileName);
    resetFakes();
}

void MenuTest::TearDown()
{
    closeModules();
    resetFakes();
    std::filesystem::current_path(mStartFolder);
    std::filesystem::remove_all(mFolder);
}

void MenuTest::openModules(bool withMenu)
{
    openCore("Murkwell 1.0", 0x210);
    openEvents();
    openInput();
    openGraphics();
    openSound();
    if (withMenu)
    {
        openMenu();
        mMenuOpen = true;
    }
    startWatching();
    fake::music().script.calls.clear();
}

void MenuTest::closeModules()
{
    if (!mWatchType)
        return;
    // The machines end as the program ends: through the menu's exit item.
    if (menuMachine())
    {
        while (!menuIsHidden())
            press(KEY_ESCAPE);
        press({KEY_ESCAPE, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RETURN});
    }
    else
    {
        postMessage(ECAMessage(eventByID(QUIT_EVENT)));
        update();
    }
    EXPECT_TRUE(runningMachines().empty());
    stopWatching();
    if (mMenuOpen)
        closeMenu();
    mMenuOpen = false;
    closeSound();
    closeGraphics();
    closeInput();
    closeEvents();
    closeCore();
}

void MenuTest::startWatching()
{
    ECAState* watching = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    ECAState* done = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    mWatchStates = {watching, done};
    ECAActionSet actions;
    ECAEventSet events;
    for (const int eventID : {QUIT_EVENT, MENU_OPENED_EVENT, MENU_CLOSED_EVENT})
    {
        mWatchActions.push_back(new WatchAction(mWatched, eventID));
        actions.insert(mWatchActions.back());
        events.insert(eventByID(eventID));
    }
    mWatchType = createMachineType({watching, done}, events, {&tautology()}, actions, watching, done);
    for (std::size_t i = 0; i < mWatchActions.size(); ++i)
    {
        const int eventID = i == 0 ? QUIT_EVENT : i == 1 ? MENU_OPENED_EVENT : MENU_CLOSED_EVENT;
        mWatchType->addTransition(ECATransition(watching, eventByID(eventID), &tautology(), mWatchActions[i],
                                                eventID == QUIT_EVENT ? done : watching));
    }
    startMachine(ECAMachine(mWatchType));
}

void MenuTest::stopWatching()
{
    destroyMachineType(mWatchType);
    mWatchType = nullptr;
    for (ECAState* state : mWatchStates)
        destroyState(state);
    mWatchStates.clear();
    for (ECAAction* action : mWatchActions)
        delete action;
    mWatchActions.clear();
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
    updateMachines(1.0 / 60.0);
}

std::vector<DrawnLine> MenuTest::drawFrame()
{
    const std::size_t first = fake::d3d8().calls.size();
    postMessage(ECAMessage(eventByID(DRAW_MENU_EVENT)));
    update();

    std::vector<DrawnLine> lines;
    std::vector<float> view;
    const std::vector<std::string>& calls = fake::d3d8().calls;
    for (std::size_t i = first; i < calls.size(); ++i)
    {
        if (calls[i].find(".SetTransform(2, ") != std::string::npos)
            view = matrixOf(calls[i]);
        else if (calls[i].find(".DrawIndexedPrimitive(") != std::string::npos)
        {
            EXPECT_EQ(view.size(), 16u) << calls[i];
            if (view.size() != 16)
                continue;
            EXPECT_FLOAT_EQ(view[0], view[5]) << "scaled alike on both axes";
            lines.push_back(DrawnLine{vertexCountOf(calls[i]) / 4, view[0], view[12], view[13]});
        }
    }
    int scenes = 0;
    for (std::size_t i = first; i < calls.size(); ++i)
        scenes += calls[i].find(".BeginScene(") != std::string::npos ? 1 : 0;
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
    return machine && machine->currentState() == machine->type()->initialState();
}

int MenuTest::plays(const std::string& fileName)
{
    return countCalls(fake::music().script.calls, "PlaySegmentEx(" + fileName + ",");
}

int MenuTest::trackStops()
{
    return countCalls(fake::music().script.calls, "Stop(gametrack.mid)");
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
