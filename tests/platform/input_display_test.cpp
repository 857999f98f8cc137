/*
 * Drives a shown window with keystrokes, pointer motion and clicks from xdotool, with pushed SDL
 * events and with focus changes, and checks what comes out as window messages and as DirectInput
 * reads. SetUp opens the window, waits for its activation and empties the shared message list, so
 * a test starts from a clean record and opens just the device it needs. Tests send input, pump
 * until a condition holds and then compare, since input shows only as events are pumped. Where
 * focus leaves and returns, the list is cleared in between, or an older message would meet the
 * second wait.
 */
#include "platform/dinput8.h"
#include "platform/sdl/sdlwindow.h"
#include "tests/platform/displayfixture.h"
#include "tests/platform/otherclient.h"

#include <gmock/gmock.h>

#include <memory>
#include <type_traits>

namespace
{
using testing::Each;
using testing::ElementsAre;
using testsupport::DisplayTest;
using testsupport::Message;
using testsupport::OtherClient;
using testsupport::xdotool;

class InputTest : public DisplayTest
{
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, which is why it checks
    // each pointer for null before releasing it.
    void SetUp() override
    {
        window = openWindow("Input", 0, 0, 320, 200);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(received(WM_ACTIVATE)) << "the shown window never got the input focus";
        // Emptied only once the activation has been seen, so that a later wait for WM_ACTIVATE
        // cannot be met by this first one.
        messages.clear();
        void* created = nullptr;
        ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr), DI_OK);
        input = static_cast<IDirectInput8A*>(created);
    }

    // The devices go before the interface that made them, and the base class comes last. Each
    // Release must return 0: the fixture holds the one reference, so a test or device that keeps
    // another fails here.
    void TearDown() override
    {
        if (mouse)
        {
            EXPECT_EQ(mouse->Release(), 0u);
        }
        if (keyboard)
        {
            EXPECT_EQ(keyboard->Release(), 0u);
        }
        if (input)
        {
            EXPECT_EQ(input->Release(), 0u);
        }
        DisplayTest::TearDown();
    }

    // Gives back a device that is configured but not yet acquired; DirectInput acquires none
    // without a data format. The cooperative level ties it to the fixture's window, so foreground
    // access follows that window's focus. The caller keeps the pointer in mouse or keyboard, where
    // TearDown finds it to release.
    IDirectInputDevice8A* openDevice(REFGUID kind, const DIDATAFORMAT& format, DWORD flags)
    {
        IDirectInputDevice8A* device = nullptr;
        EXPECT_EQ(input->CreateDevice(kind, &device, nullptr), DI_OK);
        EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(window, flags), DI_OK);
        return device;
    }

    void openMouse()
    {
        mouse = openDevice(GUID_SysMouse, c_dfDIMouse, DISCL_FOREGROUND | DISCL_EXCLUSIVE | DISCL_NOWINKEY);
        // DIPH_DEVICE with object 0 addresses the whole device, not one axis. In relative mode lX
        // and lY hold the motion since the previous read, which is what the tests add up.
        DIPROPDWORD axes{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAXISMODE_REL};
        EXPECT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &axes.diph), DI_OK);
    }

    // Reads the mouse until the condition holds of a read; false after 5 s or a failed read.
    bool readUntil(DIMOUSESTATE& state, const std::function<bool()>& condition)
    {
        // The && keeps the condition from running on a failed read, so it runs once for each good
        // one. A condition may therefore sum the relative motion in state without counting any of
        // it twice.
        return pumpUntil([&] { return mouse->GetDeviceState(sizeof state, &state) == DI_OK && condition(); });
    }

    IDirectInput8A* input = nullptr;
    IDirectInputDevice8A* mouse = nullptr;
    IDirectInputDevice8A* keyboard = nullptr;
};

TEST_F(InputTest, TypedKeysArriveAsKeyAndCharacterMessages)
{
    ASSERT_TRUE(xdotool("key --delay 20 Return a BackSpace shift+b ctrl+c"));
    ASSERT_TRUE(pumpUntil([] { return keyMessages().size() >= 18; }));

    std::vector<Message> seen;
    // The low word of lParam is the repeat count. The scan code and the state bits above it are
    // dropped, as they differ from key to key and between down and up.
    for (const Message& m : keyMessages())
        seen.push_back({m.message, m.wParam, LOWORD(m.lParam)});
    // The key messages carry the virtual key and WM_CHAR the character: the a key gives 'A' (65)
    // down and up with 'a' (97) between them. Under Ctrl the C key's character is 3, its place in
    // the alphabet.
    EXPECT_THAT(seen, ElementsAre(Message{WM_KEYDOWN, VK_RETURN, 1}, Message{WM_CHAR, 13, 1}, Message{WM_KEYUP, VK_RETURN, 1},
                                  Message{WM_KEYDOWN, 'A', 1}, Message{WM_CHAR, 'a', 1}, Message{WM_KEYUP, 'A', 1},
                                  Message{WM_KEYDOWN, VK_BACK, 1}, Message{WM_CHAR, 8, 1}, Message{WM_KEYUP, VK_BACK, 1},
                                  // xdotool lets go of the modifier first.
                                  Message{WM_KEYDOWN, VK_SHIFT, 1}, Message{WM_KEYDOWN, 'B', 1}, Message{WM_CHAR, 'B', 1},
                                  Message{WM_KEYUP, VK_SHIFT, 1}, Message{WM_KEYUP, 'B', 1},
                                  Message{WM_KEYDOWN, VK_CONTROL, 1}, Message{WM_KEYDOWN, 'C', 1}, Message{WM_CHAR, 3, 1},
                                  Message{WM_KEYUP, VK_CONTROL, 1}, Message{WM_KEYUP, 'C', 1}));
}

TEST_F(InputTest, TypedTextArrivesInCodePage1252)
{
    ASSERT_TRUE(xdotool("type --delay 30 'x!'"));
    // The server's US keymap has no key for these; they come as the input method would give them.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // UTF-8 for é, € and Ж. Code page 1252 has the first two at 0xE9 and 0x80; the Cyrillic letter
    // has no place in it and must come as '?'.
    SDL_strlcpy(text.text.text, "\xC3\xA9\xE2\x82\xAC\xD0\x96", sizeof text.text.text);
    std::vector<WPARAM> characters;
    // The list is rebuilt on each pass, so its size counts all the WM_CHAR messages so far. The
    // push waits for both typed characters, which puts the injected text after them. A timeout is
    // not checked here: it shows in the comparison below, which prints the characters that did
    // come.
    pumpUntil([&] {
        characters.clear();
        for (const Message& m : messages)
            if (m.message == WM_CHAR)
                characters.push_back(m.wParam);
        if (characters.size() == 2)
            SDL_PushEvent(&text);
        return characters.size() >= 5;
    });
    EXPECT_THAT(characters, ElementsAre('x', '!', 0xE9, 0x80, '?'));
}

TEST_F(InputTest, LeftAltIsJudgedAtTheKeyThatMadeTheCharacter)
{
    // Everything is typed before the pump runs, so the keyboard's state then is the state after
    // the last key, not the state when a character was typed.
    struct Case
    {
        const char* typed;
        Message last; // the last key message the typing makes
        // The WM_CHAR values of the whole case in order; empty when the letter was typed under
        // Alt.
        std::vector<WPARAM> characters;
    };
    // The second case types a before Alt goes down, so 'a' must come although Alt is held by the
    // time the pump runs. The third types x under Alt, so no character may come although Alt is up
    // again by then. The fourth adds a z after the release, and only that one counts.
    const Case cases[] = {
        {"key y", {WM_KEYUP, 'Y', 0}, {'y'}},
        {"key a keydown Alt_L", {WM_SYSKEYDOWN, VK_MENU, 0}, {'a'}},
        {"keydown Alt_L key x keyup Alt_L", {WM_SYSKEYUP, VK_MENU, 0}, {}},
        {"keydown Alt_L key x keyup Alt_L key z", {WM_KEYUP, 'Z', 0}, {'z'}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        messages.clear();
        ASSERT_TRUE(xdotool(c.typed));
        ASSERT_TRUE(pumpUntil([&] {
            const std::vector<Message> keys = keyMessages();
            // Only the message and the key are compared; the 0 in the table's third place says
            // nothing about lParam.
            return !keys.empty() && keys.back().message == c.last.message && keys.back().wParam == c.last.wParam;
        }));
        std::vector<WPARAM> characters;
        for (const Message& m : messages)
            if (m.message == WM_CHAR)
                characters.push_back(m.wParam);
        EXPECT_EQ(characters, c.characters);
        // The second case leaves Alt down at the server, where it would turn the next case's keys
        // into Alt combinations.
        ASSERT_TRUE(xdotool("keyup Alt_L"));
    }
}

TEST_F(InputTest, AltLetGoInAnotherProgramHoldsNoCharacterBack)
{
    // Alt+Tab: Alt goes down here, the focus goes to another program, Alt comes up there.
    ASSERT_TRUE(xdotool("keydown Alt_L"));
    // The press has to reach this window before the focus moves, or there would be no held Alt to
    // forget.
    ASSERT_TRUE(pumpUntil([] { return received(WM_SYSKEYDOWN); }));
    OtherClient other;
    other.openWindow(400, 300, 200, 100);
    other.takeFocus();
    const Message deactivated{WM_ACTIVATEAPP, 0, 0};
    ASSERT_TRUE(pumpUntil([&] { return testing::Value(messages, testing::Contains(deactivated)); }));
    // Sent only after the deactivation was seen, so the release goes to the other program and this
    // window is never told of it.
    ASSERT_TRUE(xdotool("keyup Alt_L"));

    messages.clear();
    ShowWindow(window, SW_SHOWNORMAL);
    ASSERT_TRUE(pumpUntil([] { return received(WM_ACTIVATE); }));
    ASSERT_TRUE(xdotool("key q"));
    // A plain WM_KEYUP is waited for: with Alt still taken as held, the key would come up as
    // WM_SYSKEYUP.
    ASSERT_TRUE(pumpUntil([] { return received(WM_KEYUP); }));
    std::vector<WPARAM> characters;
    for (const Message& m : messages)
        if (m.message == WM_CHAR)
            characters.push_back(m.wParam);
    EXPECT_THAT(characters, ElementsAre('q'));
}

TEST_F(InputTest, HeldKeyRepeatsOneMessageAtATime)
{
    // Held for 0.8 s so that the server's auto-repeat can start. How many repeats come depends on
    // the server's rate, hence only a lower bound below: the first press and at least one repeat.
    ASSERT_TRUE(xdotool("keydown Escape sleep 0.8 keyup Escape"));
    ASSERT_TRUE(pumpUntil([] { return received(WM_KEYUP); }));
    std::vector<Message> downs;
    for (const Message& m : keyMessages())
        if (m.message == WM_KEYDOWN)
            downs.push_back(m);
    ASSERT_GE(downs.size(), 2u) << "the server's auto-repeat gave no repeats";
    for (std::size_t i = 0; i < downs.size(); ++i)
    {
        EXPECT_EQ(downs[i].wParam, VK_ESCAPE);
        // Each repeat is a message of its own with a count of 1, not several folded into one with
        // a higher count.
        EXPECT_EQ(LOWORD(downs[i].lParam), 1);
        // Bit 30: the key was down before (every repeat).
        EXPECT_EQ((downs[i].lParam >> 30) & 1, i == 0 ? 0 : 1);
    }
}

TEST_F(InputTest, KeyboardStateHoldsTheHeldKeys)
{
    keyboard = openDevice(GUID_SysKeyboard, c_dfDIKeyboard, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE | DISCL_NOWINKEY);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // Acquiring a device already held changes nothing and says so with DI_NOEFFECT, which is a
    // success code but not DI_OK.
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    ASSERT_TRUE(xdotool("keydown Escape keydown Right"));
    ASSERT_TRUE(pumpUntil([] { return keyMessages().size() >= 2; }));
    BYTE keys[256];
    // DI_NOEFFECT here means that the device needs no polling; the state can be read without it.
    ASSERT_EQ(keyboard->Poll(), DI_NOEFFECT);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    // A held key is the high bit of its byte, at the index of its DIK code.
    EXPECT_EQ(keys[DIK_ESCAPE], 0x80);
    EXPECT_EQ(keys[DIK_RIGHT], 0x80);
    EXPECT_EQ(keys[DIK_A], 0);
    ASSERT_TRUE(xdotool("keyup Escape keyup Right"));
    ASSERT_TRUE(pumpUntil([] { return keyMessages().size() >= 4; }));
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(keys[DIK_ESCAPE], 0);
    // The keyboard format takes 256 bytes, one for each code, so a buffer of 255 is refused.
    EXPECT_EQ(keyboard->GetDeviceState(255, keys), DIERR_INVALIDPARAM);
}

TEST_F(InputTest, ExclusiveMouseReportsRelativeMotionAndButtons)
{
    openMouse();
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    // Relative mouse mode is how the exclusive hold shows on the SDL side; it must begin with
    // Acquire and end with Unacquire.
    EXPECT_TRUE(SDL_GetRelativeMouseMode());

    // The "--" keeps xdotool from taking -8 for an option. The two moves add up to 30 + 5 = 35
    // across and 20 - 8 = 12 down.
    ASSERT_TRUE(xdotool("mousemove_relative -- 30 20 mousemove_relative -- 5 -8 mousedown 1 mousedown 3"));
    DIMOUSESTATE state{};
    LONG x = 0, y = 0;
    HRESULT read = DI_OK;
    ASSERT_TRUE(pumpUntil([&] {
        // The motion may be spread over several reads, each giving only what is new, so it is
        // summed. The result is kept outside the lambda for the failure text to show the last one.
        if ((read = mouse->GetDeviceState(sizeof state, &state)) != DI_OK)
            return false;
        x += state.lX;
        y += state.lY;
        return x == 35 && y == 12 && state.rgbButtons[0] == 0x80 && state.rgbButtons[1] == 0x80;
    })) << "motion (" << x << ", " << y << "), buttons " << int{state.rgbButtons[0]} << " "
        << int{state.rgbButtons[1]} << ", last read 0x" << std::hex << read;
    // X counts left, middle, right as 1, 2, 3, while DirectInput's order is left, right, middle.
    // Button 3 thus lands in rgbButtons[1], and the untouched middle one is rgbButtons[2].
    EXPECT_EQ(state.rgbButtons[2], 0);

    // Read again without motion: nothing moved since.
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);

    ASSERT_TRUE(xdotool("mouseup 1 mouseup 3"));
    ASSERT_TRUE(pumpUntil([&] {
        return mouse->GetDeviceState(sizeof state, &state) == DI_OK && state.rgbButtons[0] == 0 && state.rgbButtons[1] == 0;
    }));
    EXPECT_EQ(mouse->Unacquire(), DI_OK);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(mouse->Unacquire(), DI_NOEFFECT);
}

TEST_F(InputTest, ExclusiveMouseFollowsAPointerThatReportsWhereItIs)
{
    openMouse();
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    OtherClient watcher;
    // xdotool's mousemove puts the pointer at a place, as a tablet or a remote desktop does; its
    // mousemove_relative moves it by an amount, as a mouse does (the pointer may go further).
    struct Step
    {
        const char* command;
        // Decides how x and y are read: as the expected motion itself, or as a place from which
        // the pointer's earlier place is subtracted.
        bool relative;
        LONG x, y; // the place, or the amount
    };
    const Step steps[] = {
        {"mousemove 100 100", false, 100, 100},
        {"mousemove 130 90", false, 130, 90},
        {"mousemove 120 150 mousemove 60 40", false, 60, 40},
        {"mousemove_relative -- 7 -3", true, 7, -3},
        {"mousemove 250 170", false, 250, 170},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.command);
        // Asked anew before each command, because a relative move may carry the pointer further
        // than its amount. From (130, 90) the step to (60, 40) by way of (120, 150) wants -70 and
        // -50, the same as the sum of its two moves: -10 - 60 and 60 - 110.
        const XPoint before = watcher.pointer();
        const LONG wantX = step.relative ? step.x : step.x - before.x;
        const LONG wantY = step.relative ? step.y : step.y - before.y;
        ASSERT_TRUE(xdotool(step.command));
        DIMOUSESTATE state{};
        LONG x = 0, y = 0;
        EXPECT_TRUE(readUntil(state, [&] {
            x += state.lX;
            y += state.lY;
            return x == wantX && y == wantY;
        })) << "motion (" << x << ", " << y << "), wanted (" << wantX << ", " << wantY << ")";
        // Nothing more comes of the same motion.
        ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
        EXPECT_EQ(state.lX, 0);
        EXPECT_EQ(state.lY, 0);
    }
}

TEST_F(InputTest, ClickBetweenTwoReadsIsSeenByOneRead)
{
    openMouse();
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    ASSERT_TRUE(xdotool("click 1"));
    DIMOUSESTATE state{};
    // The button is up again before the first read, yet that read must still show the press; the
    // release is left for the next one.
    ASSERT_TRUE(readUntil(state, [&] { return state.rgbButtons[0] == 0x80; }));
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.rgbButtons[0], 0);
}

TEST_F(InputTest, ButtonLetGoInAnotherProgramIsUpWhenTheFocusReturns)
{
    openMouse();
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    ASSERT_TRUE(xdotool("mousedown 1"));
    DIMOUSESTATE state{};
    ASSERT_TRUE(readUntil(state, [&] { return state.rgbButtons[0] == 0x80; }));

    // Another program takes the focus, and the button is let go over its window.
    OtherClient other;
    other.openWindow(400, 300, 200, 100);
    other.takeFocus();
    const Message deactivated{WM_ACTIVATEAPP, 0, 0};
    ASSERT_TRUE(pumpUntil([&] { return testing::Value(messages, testing::Contains(deactivated)); }));
    // (450, 320) lies inside the other window, which spans 400 to 600 across and 300 to 400 down,
    // so that window gets the release.
    ASSERT_TRUE(xdotool("mousemove 450 320 mouseup 1"));
    ASSERT_TRUE(pumpUntil([&] { return other.sawButtonRelease(); }));

    messages.clear();
    ShowWindow(window, SW_SHOWNORMAL);
    ASSERT_TRUE(pumpUntil([] { return received(WM_ACTIVATE); }));
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    // Several reads, since a press kept back could also surface after the first one.
    for (int read = 0; read < 3; ++read)
    {
        ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
        EXPECT_THAT(state.rgbButtons, Each(0)) << "read " << read;
    }

    // The next press is seen, and so is its release.
    ASSERT_TRUE(xdotool("mousedown 1"));
    EXPECT_TRUE(readUntil(state, [&] { return state.rgbButtons[0] == 0x80; }));
    ASSERT_TRUE(xdotool("mouseup 1"));
    EXPECT_TRUE(readUntil(state, [&] { return state.rgbButtons[0] == 0; }));
}

TEST_F(InputTest, ButtonsPastTheThirtySecondAreNotHeldAsOthers)
{
    openMouse();
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    // The event is made by hand, so it has to name the window it belongs to.
    press.button.windowID = SDL_GetWindowID(sdlWindowOf(window));
    press.button.state = SDL_PRESSED;
    press.button.clicks = 1;
    // Taken modulo 32, button 33 would fall on button 1 and show the left one as held.
    for (Uint8 button : {33, 255, SDL_BUTTON_MIDDLE}) // the middle one last: it shows the others were taken
    {
        press.button.button = button;
        SDL_PushEvent(&press);
    }
    DIMOUSESTATE state{};
    ASSERT_TRUE(pumpUntil([&] { return mouse->GetDeviceState(sizeof state, &state) == DI_OK && state.rgbButtons[2]; }));
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[1], 0);
    EXPECT_EQ(state.rgbButtons[3], 0);
}

TEST_F(InputTest, FocusLossUnacquiresAndRefusesUntilTheFocusReturns)
{
    openMouse();
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    // Another window takes the focus, as a desktop gives it away: ours stays mapped.
    const std::unique_ptr<std::remove_pointer_t<HWND>, BOOL (*)(HWND)> other(
        CreateWindowExA(0, "TESTWINDOW", "Other", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr,
                        GetModuleHandleA(nullptr), nullptr),
        DestroyWindow);
    ASSERT_NE(other, nullptr);
    MoveWindow(other.get(), 400, 300, 200, 100, TRUE);
    ShowWindow(other.get(), SW_SHOWNORMAL);
    const Message deactivated{WM_ACTIVATEAPP, 0, 0};
    ASSERT_TRUE(pumpUntil([&] { return testing::Value(messages, testing::Contains(deactivated)); }));
    EXPECT_THAT(messages, testing::Contains(Message{WM_ACTIVATE, WA_INACTIVE, 0}));
    DIMOUSESTATE state{};
    // The first read after the focus loss reports the lost hold; a new Acquire is then refused for
    // as long as the other window has the focus.
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());

    // The focus comes back: the mouse can be had again.
    messages.clear();
    ShowWindow(window, SW_SHOWNORMAL);
    ASSERT_TRUE(pumpUntil([] { return received(WM_ACTIVATE); }));
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
}

TEST_F(InputTest, MinimisedWindowIsIconicAndRefusesTheMouse)
{
    openMouse();
    // Minimised before any Acquire, so the refusal comes from the window's state and not from a
    // hold that was lost.
    ASSERT_TRUE(minimise(window));
    EXPECT_THAT(messages, testing::Contains(Message{WM_SIZE, SIZE_MINIMIZED, 0}));
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);

    ASSERT_TRUE(restore(window));
    EXPECT_EQ(mouse->Acquire(), DI_OK);
}
} // namespace
