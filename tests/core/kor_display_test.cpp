#include "core/guialwindow.h"
#include "core/kor.h"
#include "input/npt.h"
#include "platform/sdl/sdlwindow.h"
#include "tests/core/recordinghandler.h"
#include "tests/platform/privatedisplay.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>

namespace
{
using testing::ElementsAre;
using testsupport::xdotool;

// The game's core on a display of its own: one window for the whole program, as in the game.
class CoreDisplay : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display = new testsupport::PrivateDisplay;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        openCore("Murkwell 1.0", 0x210);
        // Typing and pointing need the input focus.
        focused = updateUntil([] {
            return SDL_GetWindowFlags(sdlWindowOf(handle())) & SDL_WINDOW_INPUT_FOCUS;
        });
    }

    static void TearDownTestSuite()
    {
        if (coreWindow())
            closeCore();
        SDL_Quit();
        delete display;
        display = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(focused) << "the window never got the input focus"; }

    static HWND handle() { return static_cast<GUIALWindow*>(coreWindow())->handle(); }

    // Runs frames as the game does until the condition holds or 5 s have passed.
    static bool updateUntil(const std::function<bool()>& condition)
    {
        for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 5000; SDL_Delay(5))
        {
            updateCore();
            if (condition())
                return true;
        }
        return false;
    }

    static testsupport::PrivateDisplay* display;
    static bool focused;
};

testsupport::PrivateDisplay* CoreDisplay::display = nullptr;
bool CoreDisplay::focused = false;

TEST_F(CoreDisplay, ShowsANormalWindowWithTheCaptionAtItsPlace)
{
    EXPECT_TRUE(xdotool("search --name '^Murkwell 1.0$'"));
    const KORRectangle r = coreWindow()->rectangle();
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.top(), 0);
    EXPECT_EQ(r.width(), 320);
    EXPECT_EQ(r.height(), 200);
    EXPECT_EQ(coreWindow()->state(), WINDOW_STATE_NORMAL);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindowOf(handle())), "Murkwell 1.0");
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindowOf(handle())) & SDL_WINDOW_ALWAYS_ON_TOP);
}

TEST_F(CoreDisplay, TypedKeysAndCharactersReachARegisteredHandler)
{
    RecordingHandler handler(true);
    coreWindow()->addMessageHandler(&handler);
    auto typed = [&] {
        std::vector<std::string> calls;
        for (const std::string& call : handler.calls)
            if (call.rfind("onKey", 0) == 0 || call.rfind("onCharacter", 0) == 0)
                calls.push_back(call);
        return calls;
    };
    ASSERT_TRUE(xdotool("key --delay 20 Return a Escape F1 Up 7 shift+b"));
    EXPECT_TRUE(updateUntil([&] { return typed().size() >= 21; }));
    coreWindow()->removeMessageHandler(&handler);
    EXPECT_THAT(typed(), ElementsAre("onKeyDown(4)", "onCharacter(13)", "onKeyUp(4)",
                                     "onKeyDown(29)", "onCharacter(97)", "onKeyUp(29)",
                                     "onKeyDown(8)", "onCharacter(27)", "onKeyUp(8)",
                                     "onKeyDown(69)", "onKeyUp(69)",
                                     "onKeyDown(15)", "onKeyUp(15)",
                                     "onKeyDown(26)", "onCharacter(55)", "onKeyUp(26)",
                                     // xdotool lets go of the modifier first.
                                     "onKeyDown(5)", "onKeyDown(30)", "onCharacter(66)", "onKeyUp(5)", "onKeyUp(30)"));
}

TEST_F(CoreDisplay, PointerMotionMovesAnExclusiveMouseByVelocityTimesMotion)
{
    // The stand-in may take the pointer a moment after the mouse is acquired; a press outside the
    // window before that would go to the desktop. So the pointer starts over the window.
    ASSERT_TRUE(xdotool("mousemove 160 100"));
    ASSERT_TRUE(updateUntil([] { return SDL_GetMouseFocus() == sdlWindowOf(handle()); }));
    NPTMouse* mouse = inputLibrary()->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(4, -4));
    // The first frame takes the mouse.
    updateCore();
    ASSERT_TRUE(xdotool("mousemove_relative -- 30 20 mousemove_relative -- -5 2 mousedown 1"));
    EXPECT_TRUE(updateUntil([&] {
        return mouse->buttonIsDown(LEFT_BUTTON) && mouse->position().x() == 100.0f && mouse->position().y() == -88.0f;
    }))
        << "at (" << mouse->position().x() << ", " << mouse->position().y() << ")";
    EXPECT_FLOAT_EQ(mouse->position().x(), 100);
    EXPECT_FLOAT_EQ(mouse->position().y(), -88);
    EXPECT_FALSE(mouse->buttonIsDown(MIDDLE_BUTTON));
    EXPECT_FALSE(mouse->buttonIsDown(RIGHT_BUTTON));
    // Held, it stays down from frame to frame.
    updateCore();
    updateCore();
    EXPECT_TRUE(mouse->buttonIsDown(LEFT_BUTTON));
    ASSERT_TRUE(xdotool("mouseup 1"));
    EXPECT_TRUE(updateUntil([&] { return !mouse->buttonIsDown(LEFT_BUTTON); }));
    EXPECT_FLOAT_EQ(mouse->position().x(), 100);
    inputLibrary()->closeMouse(mouse);
}

// Last: the suite's other tests need the core open.
TEST_F(CoreDisplay, CloseLeavesEveryAccessorNull)
{
    closeCore();
    EXPECT_EQ(coreWindow(), nullptr);
    EXPECT_EQ(graphicsLibrary(), nullptr);
    EXPECT_EQ(inputLibrary(), nullptr);
    EXPECT_EQ(randomTool(), nullptr);
    EXPECT_EQ(soundLibrary(), nullptr);
}
} // namespace
