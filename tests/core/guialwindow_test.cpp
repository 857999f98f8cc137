/*
 * Checks the window class, its window procedure and the key translation against a fake window
 * system that logs native calls as text. Tests open a window through one fixture, which goes by
 * the two names Window and Procedure, and drive it by its methods or by messages. They then
 * compare two logs: calls() for native calls and handler.calls for what reached the handler. Both
 * logs keep growing, so a test clears them just before the step it measures.
 */
#include "tests/core/windowfixture.h"

#include "platform/fake/fakescript.h"

#include <gmock/gmock.h>

#include <map>

namespace
{
using testing::ElementsAre;

using Window = WindowFixture;
using Procedure = WindowFixture;

TEST_F(Window, IsCreatedMovedAttachedAndShownInThisOrder)
{
    open(0x210);
    const WNDCLASSEXA& c = fake::windowSystem().classes.at(0);
    const std::string className = native().className;
    // Just the start of the class name is fixed, so the expected log below is built from the name
    // actually registered.
    EXPECT_EQ(className.rfind("GUIALWINDOW(", 0), 0u);
    // 0x8 is WS_EX_TOPMOST and 0x80c00000 is WS_POPUP | WS_CAPTION. The window is created at 100
    // by 100 and then moved, so WM_MOVE (0x3) and WM_SIZE (0x5) arrive while no object is stored
    // yet. Showing it brings WM_SIZE again and UpdateWindow brings WM_PAINT (0xf); these reach the
    // handler first and the default procedure after it.
    EXPECT_THAT(calls(), ElementsAre("RegisterClassExA(" + className + ")",
                                     "CreateWindowExA(0x8, " + className + ", Murkwell 1.0, 0x80c00000, 0, 0, 100, 100)",
                                     "MoveWindow(0, 0, 320, 200, 1)",
                                     // Before the object is attached, the default procedure answers.
                                     "DefWindowProcA(0x3, 0, 0)", "DefWindowProcA(0x5, 0, 0)",
                                     // After, the handler (which handles nothing).
                                     "SetWindowLongPtrA(0, object)", "ShowWindow(1)", "DefWindowProcA(0x5, 0, 0)",
                                     "UpdateWindow", "DefWindowProcA(0xf, 0, 0)"));
    // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS. Without the last, Windows sends no double-click
    // messages to the window.
    EXPECT_EQ(c.style, 0xBu);
    EXPECT_EQ(c.lpfnWndProc, &windowProcedure);
    EXPECT_EQ(c.cbClsExtra, 0);
    // Room for one pointer per window: the slot at index 0 where SetWindowLongPtrA stores the
    // object.
    EXPECT_EQ(c.cbWndExtra, static_cast<int>(sizeof(LONG_PTR)));
    EXPECT_EQ(c.hInstance, GetModuleHandleA(nullptr));
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(c.hbrBackground), 5);
    EXPECT_EQ(c.lpszMenuName, nullptr);
    // The messages of showing reach the handler.
    EXPECT_THAT(handler.calls, ElementsAre("onSize(320, 200)", "onPaint"));
    EXPECT_STREQ(window->title(), "Murkwell 1.0");
    EXPECT_TRUE(native().visible);
}

TEST_F(Window, StyleFollowsTheFlags)
{
    // Bit 0x10 makes the window topmost and 0x200 adds the caption; 0x1, 0x2 and 0x4 add the
    // maximise box, the minimise box and the thick frame. 0x100 gives WS_SYSMENU in place of
    // WS_POPUP, so 0x317 has each of the extras but no WS_POPUP. 0x20 changes neither style.
    const struct
    {
        int flags;
        DWORD exStyle;
        DWORD style;
    } cases[] = {
        {0x210, WS_EX_TOPMOST, WS_POPUP | WS_CAPTION},
        {0x0, 0, WS_POPUP},
        {0x20, 0, WS_POPUP},
        {0x30, WS_EX_TOPMOST, WS_POPUP},
        {0x1, 0, WS_POPUP | WS_MAXIMIZEBOX},
        {0x2, 0, WS_POPUP | WS_MINIMIZEBOX},
        {0x4, 0, WS_POPUP | WS_THICKFRAME},
        {0x100, 0, WS_SYSMENU},
        {0x317, WS_EX_TOPMOST, WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_SYSMENU | WS_CAPTION},
    };
    for (const auto& c : cases)
    {
        fake::resetWindowSystem();
        open(c.flags);
        EXPECT_EQ(native().exStyle, c.exStyle) << c.flags;
        EXPECT_EQ(native().style, c.style) << c.flags;
        // Destroying the window still writes to its native window, so it must go before the next
        // round resets the window system.
        window.reset();
    }
}

TEST_F(Window, DestructionDetachesButLeavesTheNativeWindow)
{
    open();
    // Taken now, because the native window outlives the object that knows its handle.
    const HWND handle = window->handle();
    window.reset();
    // The stored pointer is zeroed. Otherwise the message posted below would make the window
    // procedure use a deleted object.
    EXPECT_EQ(calls().back(), "SetWindowLongPtrA(0, 0)");
    ASSERT_NE(fake::windowOf(handle), nullptr);
    EXPECT_FALSE(fake::windowOf(handle)->destroyed);
    handler.calls.clear();
    fake::post(handle, WM_KEYDOWN, VK_ESCAPE, 1);
    pumpMessages();
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(calls().back(), "DefWindowProcA(0x100, 27, 1)");
}

TEST_F(Window, PlacementKeepsWhatItShould)
{
    open(0x210, KORRectangle(10, 20, 320, 200));
    calls().clear();
    window->setPosition(KORPoint(5, 6));
    EXPECT_EQ(window->size().x(), 320);
    EXPECT_EQ(window->size().y(), 200);
    window->setSize(KORPoint(640, 480));
    EXPECT_EQ(window->position().x(), 5);
    EXPECT_EQ(window->position().y(), 6);
    window->setRectangle(KORRectangle(1, 2, 3, 4));
    // Moving also sends messages that log calls of their own, so just the MoveWindow entries are
    // picked out. The second one shows both halves kept: position (5, 6) from setPosition and the
    // new size 640 by 480.
    std::vector<std::string> moves;
    for (const std::string& call : calls())
        if (call.rfind("MoveWindow", 0) == 0)
            moves.push_back(call);
    EXPECT_THAT(moves, ElementsAre("MoveWindow(5, 6, 320, 200, 1)", "MoveWindow(5, 6, 640, 480, 1)",
                                   "MoveWindow(1, 2, 3, 4, 1)"));
    const KORRectangle r = window->rectangle();
    EXPECT_EQ(r.left(), 1);
    EXPECT_EQ(r.top(), 2);
    EXPECT_EQ(r.width(), 3);
    EXPECT_EQ(r.height(), 4);
}

TEST_F(Window, ClientAreaIsTheOuterLessTheFrame)
{
    // The four numbers are the frame's thickness at the left, top, right and bottom. The client
    // area is then 320 - 3 - 3 = 314 wide and 200 - 20 - 3 = 177 high. Its position is (0, 0)
    // because it is measured from the client area itself, not from the screen.
    fake::windowSystem().frame = RECT{3, 20, 3, 3};
    open(0x210, KORRectangle(10, 20, 320, 200));
    EXPECT_EQ(window->clientPosition().x(), 0);
    EXPECT_EQ(window->clientPosition().y(), 0);
    EXPECT_EQ(window->clientSize().x(), 314);
    EXPECT_EQ(window->clientSize().y(), 177);
    EXPECT_EQ(window->clientRectangle().width(), 314);
}

TEST_F(Window, TitleIsCopiedAndSet)
{
    open();
    std::string title = "Paused";
    window->setTitle(title.c_str());
    // Had the window kept the caller's pointer, title() would now follow this change.
    title = "changed";
    EXPECT_STREQ(window->title(), "Paused");
    EXPECT_EQ(native().title, "Paused");
}

TEST_F(Window, SetStateShowsMovesOrDoesNothing)
{
    open();
    // ShowWindow gets SW_MINIMIZE (6), SW_RESTORE (9) or SW_MAXIMIZE (3). State 4 has no show
    // command: the window is moved to cover the fake screen of 800 by 600. Any other value tried
    // here makes no native call at all.
    const struct
    {
        int state;
        const char* call;
    } cases[] = {
        {1, "ShowWindow(6)"}, {2, "ShowWindow(9)"}, {3, "ShowWindow(3)"}, {4, "MoveWindow(0, 0, 800, 600, 1)"},
        {0, nullptr},         {5, nullptr},         {-1, nullptr},
    };
    for (const auto& c : cases)
    {
        calls().clear();
        window->setState(c.state);
        if (c.call)
            EXPECT_EQ(calls().at(0), c.call);
        else
            EXPECT_TRUE(calls().empty()) << c.state;
    }
}

TEST_F(Window, StateIsFullScreenThenMaximisedThenMinimisedElseNormal)
{
    open();
    // The first match wins: the rectangle equals the screen (4), zoomed (3), iconic (1), else
    // normal (2). So a window covering the screen is full screen even when zoomed or iconic, and
    // one both zoomed and iconic is maximised. {1, 0, 801, 600} has the screen's size but sits one
    // pixel to the right, so it is not full screen.
    const struct
    {
        RECT rectangle;
        bool zoomed;
        bool iconic;
        int state;
    } cases[] = {
        {{0, 0, 800, 600}, false, false, 4}, {{0, 0, 800, 600}, true, false, 4}, {{0, 0, 800, 600}, false, true, 4},
        {{0, 0, 801, 600}, true, false, 3},  {{1, 0, 801, 600}, false, true, 1}, {{0, 0, 320, 200}, true, true, 3},
        {{0, 0, 320, 200}, false, false, 2}, {{0, 0, 800, 599}, false, false, 2},
    };
    for (const auto& c : cases)
    {
        native().rectangle = c.rectangle;
        native().zoomed = c.zoomed;
        native().iconic = c.iconic;
        EXPECT_EQ(window->state(), c.state) << c.rectangle.right << "x" << c.rectangle.bottom;
    }
    // setState and state() must agree on the screen size after it changes. If just one followed
    // the change to 1024 by 768, the window would not read back as full screen.
    fake::windowSystem().screenWidth = 1024;
    fake::windowSystem().screenHeight = 768;
    window->setState(WINDOW_STATE_FULL_SCREEN);
    native().zoomed = native().iconic = false;
    EXPECT_EQ(window->state(), WINDOW_STATE_FULL_SCREEN);
}

TEST_F(Window, HandlersAreAddedToTheHeldHandlerAndNotWithoutOne)
{
    open();
    handler.calls.clear();
    RecordingHandler other;
    window->addMessageHandler(&other);
    window->removeMessageHandler(&other);
    // The window keeps no list of its own: it passes both requests on to the handler it holds.
    EXPECT_THAT(handler.calls, ElementsAre("addHandler", "removeHandler"));
    window->setMessageHandler(nullptr);
    EXPECT_EQ(window->messageHandler(), nullptr);
    // With no handler held there is nothing to pass the request to, and both calls must simply
    // return.
    window->addMessageHandler(&other);
    window->removeMessageHandler(&other);
    window->setMessageHandler(&other);
    EXPECT_EQ(window->messageHandler(), &other);
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(Procedure, TurnsEveryMessageIntoItsCall)
{
    open(0x210, KORRectangle(10, 20, 320, 200));
    // For activation just the low word of wParam counts, so 0x10000 | WA_CLICKACTIVE still
    // activates. For keys and characters the low 16 bits of lParam are the repeat count, with one
    // handler call per repeat: 3 gives three calls, 0x20000001 gives one. Mouse coordinates are
    // read unsigned, so 0xFFFF0005 is (5, 65535), not (5, -1). A key without an ID, such as
    // VK_INSERT, is still reported, as 1.
    const struct
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<std::string> calls;
    } cases[] = {
        {WM_ACTIVATE, WA_ACTIVE, 0, {"onActivate"}},
        {WM_ACTIVATE, 0x10000 | WA_CLICKACTIVE, 0, {"onActivate"}},
        {WM_ACTIVATE, WA_INACTIVE, 0, {"onDeactivate"}},
        {WM_ACTIVATEAPP, 1, 0, {"onActivateApp"}},
        {WM_ACTIVATEAPP, 0, 0, {"onDeactivateApp"}},
        {WM_CHAR, 'a', 1, {"onCharacter(97)"}},
        {WM_CHAR, 0xE9, 2, {"onCharacter(233)", "onCharacter(233)"}},
        {WM_DESTROY, 0, 0, {"onDestroy"}},
        {WM_KEYDOWN, VK_ESCAPE, 3, {"onKeyDown(8)", "onKeyDown(8)", "onKeyDown(8)"}},
        {WM_SYSKEYDOWN, VK_F1 + 3, 0x20000001, {"onKeyDown(72)"}},
        {WM_KEYUP, VK_RETURN, 1, {"onKeyUp(4)"}},
        {WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0000001u), {"onKeyUp(7)"}},
        {WM_KEYDOWN, VK_INSERT, 1, {"onKeyDown(1)"}},
        {WM_LBUTTONDBLCLK, 0, 0, {"onLeftButtonDoubleClick"}},
        {WM_LBUTTONDOWN, 0, 0, {"onLeftButtonDown"}},
        {WM_LBUTTONUP, 0, 0, {"onLeftButtonUp"}},
        {WM_MBUTTONDBLCLK, 0, 0, {"onMiddleButtonDoubleClick"}},
        {WM_MBUTTONDOWN, 0, 0, {"onMiddleButtonDown"}},
        {WM_MBUTTONUP, 0, 0, {"onMiddleButtonUp"}},
        {WM_MOUSEMOVE, 0, static_cast<LPARAM>(0xFFFF0005u), {"onMouseMove(5, 65535)"}},
        // Position and size come from the window, not from the message.
        {WM_MOVE, 0, 0x00070008, {"onMove(10, 20)"}},
        {WM_PAINT, 0, 0, {"onPaint"}},
        {WM_RBUTTONDBLCLK, 0, 0, {"onRightButtonDoubleClick"}},
        {WM_RBUTTONDOWN, 0, 0, {"onRightButtonDown"}},
        {WM_RBUTTONUP, 0, 0, {"onRightButtonUp"}},
        {WM_SIZE, SIZE_RESTORED, 0x00070008, {"onSize(320, 200)"}},
    };
    // Each message is sent once to a handler that accepts it and once to one that refuses. A
    // refused message goes to the default procedure a single time with its parameters unchanged,
    // even when its repeats made several handler calls.
    for (bool answer : {true, false})
    {
        handler.answer = answer;
        for (const auto& c : cases)
        {
            handler.calls.clear();
            handler.windows.clear();
            calls().clear();
            const std::string defaultCall = "DefWindowProcA(" + fake::hex(c.message) + ", " + std::to_string(c.wParam) +
                                            ", " + std::to_string(c.lParam) + ")";
            EXPECT_EQ(dispatch(c.message, c.wParam, c.lParam), 0);
            EXPECT_EQ(handler.calls, c.calls) << fake::hex(c.message);
            for (const KORWindow* seen : handler.windows)
                EXPECT_EQ(seen, window.get());
            if (answer)
                EXPECT_TRUE(calls().empty() || calls() == std::vector<std::string>{"ValidateRect(NULL)"}) << defaultCall;
            else
                EXPECT_THAT(calls(), ElementsAre(defaultCall));
        }
    }
}

TEST_F(Procedure, OnlyAHandledPaintIsValidated)
{
    open();
    handler.answer = true;
    calls().clear();
    dispatch(WM_PAINT, 0, 0);
    // Windows keeps sending WM_PAINT until the window is validated. A handled paint never reaches
    // the default procedure, which would do that, so the window procedure must do it itself.
    EXPECT_THAT(calls(), ElementsAre("ValidateRect(NULL)"));
    handler.answer = false;
    calls().clear();
    dispatch(WM_PAINT, 0, 0);
    EXPECT_THAT(calls(), ElementsAre("DefWindowProcA(0xf, 0, 0)"));
}

TEST_F(Procedure, TheLastRepeatDecides)
{
    open();
    // One answer is used up per repeat. Here the third is false, so the message goes on to the
    // default procedure although the first two repeats were handled.
    handler.answers = {true, true, false};
    calls().clear();
    dispatch(WM_KEYDOWN, 'A', 3);
    EXPECT_THAT(calls(), ElementsAre("DefWindowProcA(0x100, 65, 3)"));
    handler.answers = {false, false, true};
    calls().clear();
    // VK_F1 + 3 is F4. Alt+F4 is what the default procedure turns into closing the window, so a
    // handled one must stop here.
    dispatch(WM_SYSKEYDOWN, VK_F1 + 3, 3);
    EXPECT_TRUE(calls().empty()) << "a handled system key reached the default procedure";
}

TEST_F(Procedure, ARepeatCountOfZeroCallsNothing)
{
    open();
    handler.answer = true;
    for (UINT message : {WM_CHAR, WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP})
    {
        handler.calls.clear();
        calls().clear();
        // 0x10000 sets a bit above the repeat count and leaves the count at 0. The handler would
        // accept, but it is never asked, so the message counts as unhandled and goes to the
        // default procedure.
        dispatch(message, 'A', 0x10000);
        EXPECT_TRUE(handler.calls.empty());
        EXPECT_EQ(calls().size(), 1u);
    }
}

TEST_F(Procedure, OtherMessagesAndADetachedWindowGoToTheDefault)
{
    open();
    // The handler would accept whatever it is given, so these messages can reach the default
    // procedure only by not being offered to it.
    handler.answer = true;
    handler.calls.clear();
    for (UINT message : {WM_CLOSE, WM_QUIT, 0x0400u})
    {
        calls().clear();
        dispatch(message, 1, 2);
        EXPECT_THAT(calls(), ElementsAre("DefWindowProcA(" + fake::hex(message) + ", 1, 2)"));
    }
    window->setMessageHandler(nullptr);
    calls().clear();
    dispatch(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_THAT(calls(), ElementsAre("DefWindowProcA(0x100, 27, 1)"));
    EXPECT_TRUE(handler.calls.empty());
}

TEST(TranslateVirtualKey, MapsTheTableAndNothingElse)
{
    std::map<WPARAM, KORKeyID> table = {{8, 2}, {9, 3}, {13, 4}, {16, 5}, {17, 6}, {18, 7}, {27, 8}, {32, 9},
                                        {46, 18}, {106, 65}, {107, 66}, {109, 67}, {111, 68}};
    // Codes 33 to 36 and the arrows 37 to 40 are two runs of four. Up is 38, so its ID is 14 + 1 =
    // 15.
    for (int i = 0; i < 4; ++i)
    {
        table[33 + i] = 10 + i;
        table[37 + i] = 14 + i;
    }
    for (int i = 0; i < 10; ++i)
    {
        table['0' + i] = 19 + i;
        table[96 + i] = 55 + i;
    }
    for (int i = 0; i < 26; ++i)
        table['A' + i] = 29 + i;
    for (int i = 0; i < 12; ++i)
        table[112 + i] = 69 + i;
    // 13 single keys + 8 + 20 + 26 + 12 = 79. Two entries on the same code would make the count
    // smaller, so this guards the table itself.
    ASSERT_EQ(table.size(), 79u);
    // Goes past 255 so that a code cut down to one byte is noticed: 321 is 'A' + 256 and must be
    // unknown, not 29.
    for (WPARAM code = 0; code < 0x200; ++code)
    {
        const auto it = table.find(code);
        EXPECT_EQ(translateVirtualKey(code), it == table.end() ? KEY_UNKNOWN : it->second) << "code " << code;
    }
    // Gaps and edges next to mapped codes: 124 follows F12, which is 123. The literal 1 also pins
    // the value of KEY_UNKNOWN.
    for (WPARAM code : {7, 45, 108, 110, 124})
        EXPECT_EQ(translateVirtualKey(code), 1);
    EXPECT_EQ(translateVirtualKey(123), 80);
    // The largest possible code, which would read far outside a table indexed without a range
    // check.
    EXPECT_EQ(translateVirtualKey(static_cast<WPARAM>(-1)), 1);
}

TEST_F(Procedure, ThePumpDispatchesEveryPendingMessage)
{
    open();
    handler.calls.clear();
    fake::windowSystem().translations = 0;
    fake::post(window->handle(), WM_KEYDOWN, 'A', 1);
    fake::post(window->handle(), WM_CHAR, 'a', 1);
    fake::post(window->handle(), WM_KEYUP, 'A', 1);
    pumpMessages();
    EXPECT_THAT(handler.calls, ElementsAre("onKeyDown(29)", "onCharacter(97)", "onKeyUp(29)"));
    // One translation per message. The single onCharacter comes from the posted WM_CHAR, as the
    // fake translation adds no character.
    EXPECT_EQ(fake::windowSystem().translations, 3);
    EXPECT_TRUE(fake::windowSystem().queue.empty());
    // On an empty queue the pump returns at once instead of waiting for a message.
    pumpMessages();
    EXPECT_EQ(handler.calls.size(), 3u);
}
} // namespace
