/*
 * Chooses items by key presses and checks what each choice does to the display, the sounds, the
 * music and the mouse, then how bad arguments and failed allocations are reported. Counts from the
 * fakes are mostly compared with a value read just before the deciding press, because their logs
 * grow during a test. Tests that loop over cases hide the menu after each one, so that the next
 * Escape opens the main page on its first item. The last fixture leaves the menu closed and opens
 * it in child processes, once for each allocation that is made to fail.
 */
#include "tests/game/menu_fixture.h"

#include "core/kor.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwmenu.h"
#include "graphics/pxttext.h"
#include "platform/fake/faked3d8.h"
#include "platform/fake/fakeinput.h"
#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr KORKeyID ESC = KEY_ESCAPE, DOWN = KEY_DOWN, RET = KEY_RETURN;

class MenuItems : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        openModules(true);
    }

    void closeMenuNow()
    {
        // Two presses are needed from a sub-page and one from the main page.
        while (!menuIsHidden())
            press(ESC);
    }

    static int selections() { return plays("selectmenuitem.wav"); }

    static bool isBright(const std::string& text)
    {
        // Looks at the first vertex only, and a text that no label shows counts as not bright.
        const std::vector<std::uint32_t> colors = labelColors(text);
        return !colors.empty() && colors.front() == 0xFF00FF00u;
    }
};

TEST_F(MenuItems, ResolutionItemsSwitchTheDisplayConfiguration)
{
    struct Case
    {
        int downs;
        const char* item;
        UINT width;
        UINT height;
    };
    // The widths go 640, 1024, 800, so each choice is a real change from the one before it.
    const Case cases[] = {
        {0, "LOW RESOLUTION", 640, 480},
        {2, "HIGH RESOLUTION", 1024, 768},
        {1, "MEDIUM RESOLUTION", 800, 600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        // Escape opens the main page on GRAPHICS and Return enters its page on LOW RESOLUTION, so
        // the number of downs is the item's index.
        press({ESC, RET});
        for (int down = 0; down < c.downs; ++down)
            press(DOWN);
        const std::size_t opened = fake::d3d8().presentations.size();
        // Read after the moves, since each move to another item plays this sound too.
        const int activations = plays("activatemenuitem.wav");
        const int selected = selections();
        press(RET);
        // Exactly one device is opened by a choice. The check is fatal because the lines below
        // read the last record.
        ASSERT_EQ(fake::d3d8().presentations.size(), opened + 1);
        EXPECT_EQ(fake::d3d8().presentations.back().BackBufferWidth, c.width);
        EXPECT_EQ(fake::d3d8().presentations.back().BackBufferHeight, c.height);
        EXPECT_FALSE(fake::d3d8().presentations.back().Windowed);
        EXPECT_EQ(selections(), selected + 1);
        EXPECT_EQ(plays("activatemenuitem.wav"), activations) << "the item stays highlighted";
        EXPECT_TRUE(isBright(c.item));
        EXPECT_EQ(drawFrame().size(), 3u) << "the page draws on the new device";
        closeMenuNow();
    }
}

// A display smaller than 1024 x 768 offers no high resolution.
class MenuOnASmallDisplay : public MenuItems
{
protected:
    // Done in the constructor because SetUp opens the modules, and the display must be small by
    // then.
    MenuOnASmallDisplay() { useSmallDisplay(); }

    void TearDown() override
    {
        // The refused switch leaves a trace line behind, which is dropped before the modules are
        // closed.
        clearTraceLines();
        MenuItems::TearDown();
    }
};

TEST_F(MenuOnASmallDisplay, HighResolutionIsRefusedAndTheGameGoesOn)
{
    clearTraceLines();
    press({ESC, RET, DOWN, DOWN});
    ASSERT_TRUE(isBright("HIGH RESOLUTION"));
    const std::size_t opened = fake::d3d8().presentations.size();
    PXTDevice* device = currentDevice();
    const int selected = selections();
    // Drawn before the choice, as the measure for the page that is drawn after it.
    const std::vector<DrawnLine> before = drawFrame();

    press(RET);
    EXPECT_EQ(fake::d3d8().presentations.size(), opened) << "no device was opened";
    // The refusal has to come before the current device is given up: the same object stays
    // current, active and 800 wide.
    EXPECT_EQ(currentDevice(), device);
    EXPECT_EQ(graphicsLibrary()->activeDevice(), device);
    EXPECT_EQ(device->width(), 800);
    // A refused choice is still a choice, so its sound plays.
    EXPECT_EQ(selections(), selected + 1);
    ASSERT_FALSE(traceLinesAreEmpty());
    EXPECT_EQ(frontTraceLine(), "Display mode 1024x768 not available.");

    // The same page of the same three items, the chosen one highlighted.
    EXPECT_TRUE(isBright("HIGH RESOLUTION"));
    EXPECT_FALSE(isBright("MEDIUM RESOLUTION"));
    const std::vector<DrawnLine> after = drawFrame();
    ASSERT_EQ(after.size(), before.size());
    // Only lengths are compared, because scales go on easing from frame to frame and move the
    // lines with them.
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].length, before[i].length) << i;
    EXPECT_EQ(std::count(watched().begin(), watched().end(), QUIT_EVENT), 0);

    // The modes the display has still switch.
    press({KEY_UP, KEY_UP, RET});
    // Two ups from HIGH RESOLUTION reach LOW RESOLUTION, so the one new device is 640 wide.
    ASSERT_EQ(fake::d3d8().presentations.size(), opened + 1);
    EXPECT_EQ(fake::d3d8().presentations.back().BackBufferWidth, 640u);
    closeMenuNow();
}

TEST_F(MenuItems, SoundEffectsItemSwitchesTheEffects)
{
    // Down moves to SOUND and Return enters its page on the effects item, which the next Return
    // switches.
    press({ESC, DOWN, RET});
    press(RET);
    EXPECT_TRUE(labelShows("SOUND EFFECTS (OFF)"));
    EXPECT_FALSE(labelShows("SOUND EFFECTS (ON)"));
    EXPECT_TRUE(isBright("SOUND EFFECTS (OFF)")) << "the new text keeps the highlight";
    EXPECT_EQ(selections(), 0) << "effects are off when the select sound plays";

    // Moving to MUSIC would normally add one; with the effects off the count must stand still.
    const int activations = plays("activatemenuitem.wav");
    press(DOWN);
    EXPECT_EQ(plays("activatemenuitem.wav"), activations);
    // Goes back to the effects item, or the next Return would switch the music.
    press(KEY_UP);

    press(RET);
    EXPECT_TRUE(labelShows("SOUND EFFECTS (ON)"));
    EXPECT_FALSE(labelShows("SOUND EFFECTS (OFF)"));
    // The switch works before the sound is played in both directions: turning off is silent, and
    // turning on is heard, so the count goes from 0 to 1.
    EXPECT_EQ(selections(), 1);
    EXPECT_EQ(drawFrame().size(), 2u);
}

TEST_F(MenuItems, MusicItemStopsAndRestartsTheTrack)
{
    press({ESC, DOWN, RET, DOWN});
    ASSERT_TRUE(isBright("MUSIC (ON)"));
    press(RET);
    // Needs no earlier reading, as the log was cleared after opening; the one stop comes from this
    // press.
    EXPECT_EQ(trackStops(), 1);
    EXPECT_TRUE(labelShows("MUSIC (OFF)"));
    EXPECT_FALSE(labelShows("MUSIC (ON)"));
    EXPECT_EQ(selections(), 1);

    press(RET);
    // Counts the restart alone, since a start made while opening was dropped with the log.
    EXPECT_EQ(plays("gametrack.mid"), 1);
    EXPECT_TRUE(labelShows("MUSIC (ON)"));
    EXPECT_TRUE(isBright("MUSIC (ON)"));
    // Both presses are heard, as switching the music leaves the effects on.
    EXPECT_EQ(selections(), 2);
}

TEST_F(MenuItems, SensitivityItemsSetTheMouseVelocity)
{
    struct Case
    {
        int downs;
        const char* item;
        float velocity;
    };
    const Case cases[] = {
        {0, "LOW SENSITIVITY", 2.0f},
        {2, "HIGH SENSITIVITY", 6.0f},
        {1, "MEDIUM SENSITIVITY", 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        // Two downs reach INPUT, whose page opens on LOW SENSITIVITY.
        press({ESC, DOWN, DOWN, RET});
        for (int down = 0; down < c.downs; ++down)
            press(DOWN);
        press(RET);
        EXPECT_TRUE(isBright(c.item));

        const PXTVector before = mousePosition();
        // The mouse reports one unit on each axis, so the distance moved equals the velocity
        // itself.
        fake::input().mouseStates = {DIMOUSESTATE{1, 1, 0, {0, 0, 0, 0}}};
        updateCore();
        EXPECT_FLOAT_EQ(mousePosition().x() - before.x(), c.velocity);
        // The device's y grows downwards and the position's y upwards, hence the sign: at velocity
        // 6 one unit down changes y by -6.
        EXPECT_FLOAT_EQ(mousePosition().y() - before.y(), -c.velocity);
        closeMenuNow();
    }
}

TEST_F(MenuItems, AnItemIsMadeDarkGreenAtItsSizeAndChangesItsColourOnlyWhenItDiffers)
{
    MKWMenuItem item("SOUND");
    EXPECT_TRUE(item.invariant());
    EXPECT_EQ(item.label()->text(), "SOUND");
    EXPECT_EQ(item.label()->height(), 64.0f);
    EXPECT_EQ(item.currentScale(), 1.0f);
    EXPECT_EQ(item.targetScale(), 1.0f);
    EXPECT_EQ(item.color(), 0u);
    EXPECT_FALSE(item.isActive());

    // Writing vertices needs a lock on their buffer, so an unchanged count proves that nothing was
    // rewritten.
    auto locks = []
    {
        int count = 0;
        for (const std::string& call : fake::d3d8().calls)
            count += call.find(".Lock(") != std::string::npos ? 1 : 0;
        return count;
    };
    const int before = locks();
    item.setColor(0xFF112233u);
    EXPECT_EQ(item.color(), 0xFF112233u);
    const int written = locks();
    EXPECT_GT(written, before) << "the label's vertices are written";
    // The colour it already has must cost no further lock.
    item.setColor(0xFF112233u);
    EXPECT_EQ(locks(), written);
}

TEST_F(MenuItems, UnknownIdentifiersAndMissingItemsAreReported)
{
    // Taken before the failing constructors so that a label or transform left behind by one of
    // them shows as a higher count.
    const std::size_t streams = graphicsLibrary()->streams().size();
    const std::size_t transforms = graphicsLibrary()->transforms().size();
    for (const int deviceID : {1, 5})
    {
        const Failure failure = failureOf([&] { MKWResolutionMenuItem item(deviceID); });
        EXPECT_EQ(failure.text, "Unknoen device ID.");
        EXPECT_EQ(failure.fileName, "mkwmenu.cpp");
    }
    for (const int velocityID : {0, 4})
        EXPECT_EQ(failureOf([&] { MKWVelocityMenuItem item(velocityID); }).text, "Unknoen velocity.");
    EXPECT_EQ(graphicsLibrary()->streams().size(), streams) << "a failed item gives its label back";
    EXPECT_EQ(graphicsLibrary()->transforms().size(), transforms);

    MKWMenuPage page;
    // The report carries the name of the refused argument, and the page must stay as it was.
    EXPECT_EQ(failureOf([&] { page.addItem(nullptr); }).text, "menuItem");
    EXPECT_TRUE(page.items().empty());

    EXPECT_EQ(MKWResolutionMenuItem(4).label()->text(), "HIGH RESOLUTION");
    EXPECT_EQ(MKWVelocityMenuItem(LOW_MOUSE_VELOCITY).label()->text(), "LOW SENSITIVITY");
}

class MenuOpening : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        openModules(false);
    }

    // What openMenu reports when its nth checked allocation fails, in a process of its own.
    static std::string failureAtAllocation(int nth)
    {
        int channel[2];
        if (pipe(channel) != 0)
            return "no pipe";
        const pid_t child = fork();
        if (child == 0)
        {
            close(channel[0]);
            std::string text;
            {
                // Allocations are counted from here, and the block ends the failing before the
                // text is sent.
                FailingNextAllocation failing(nth);
                text = failureOf([] { openMenu(); }).text;
            }
            const ssize_t written = write(channel[1], text.data(), text.size());
            // Leaves without the exit handlers and the test teardown that the child inherited. A
            // short write gives status 1, which the parent reads as a crash.
            _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        // While the parent held this end open, its own read would never see the end of the pipe.
        close(channel[1]);
        std::string text;
        char buffer[256];
        // The text may come in pieces. Reading before waiting keeps the child from blocking on a
        // full pipe.
        for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(count));
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A signal or a non-zero status hides whatever text had already arrived.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "crashed";
    }
};

TEST_F(MenuOpening, EveryFailedAllocationIsReportedUnderItsName)
{
    // The order is that of creation, and the same twelve words serve for the items and for each
    // kind of action.
    const std::vector<std::string> words{"Graphics", "Sound",       "Input",          "Exit",
                                         "Lores",    "Meres",       "Hires",          "Samples",
                                         "Music",    "LowVelocity", "MediumVelocity", "HighVelocity"};
    // Adds up to 76 names: 12 items, 4 pages, 3 messages, 4 draw actions, 36 item actions, the
    // process, 14 states, the machine type and its clone.
    std::vector<std::string> expected;
    for (const std::string& word : words)
        expected.push_back("f" + word + "MenuItem");
    for (const char* page : {"Main", "Graphics", "Sound", "Input"})
        expected.push_back(std::string("f") + page + "MenuPage");
    expected.insert(expected.end(), 3, "messageAction");
    for (const char* page : {"Main", "Graphics", "Sound", "Input"})
        expected.push_back(std::string("fDraw") + page + "MenuAction");
    // The kind is the outer loop: all twelve Activate actions come before the first Deactivate.
    for (const char* kind : {"Activate", "Deactivate", "Select"})
        for (const std::string& word : words)
            expected.push_back(std::string("f") + kind + word + "Action");
    expected.push_back("fMenuProcess");
    expected.insert(expected.end(), 14, "state");
    expected.push_back("machineType");
    expected.push_back("clone");

    std::vector<std::string> reported;
    std::string text;
    // Goes on until openMenu makes fewer than nth checked allocations and so succeeds. The bound
    // stops a run that never does, and the check after the loop then fails.
    for (int nth = 1; nth < 5000 && (text = failureAtAllocation(nth)) != "no failure"; ++nth)
    {
        ASSERT_NE(text, "crashed") << "allocation " << nth;
        // Allocations reported under other names are passed over; order and repeats of the listed
        // ones still count.
        if (std::find(expected.begin(), expected.end(), text) != expected.end())
            reported.push_back(text);
    }
    EXPECT_EQ(text, "no failure");
    EXPECT_EQ(reported, expected);
}
} // namespace
