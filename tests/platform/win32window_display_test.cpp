/*
 * Drives Win32 window calls on a real X screen and checks them twice: through Win32 queries and
 * through the SDL window behind the handle. Each test puts its window in the fixture's window
 * member and stops at once if none was opened.
 */
#include "platform/sdl/sdlwindow.h"
#include "tests/platform/displayfixture.h"
#include "tests/platform/screensize.h"

#include <gmock/gmock.h>

#include <utility>

namespace
{
using testsupport::DisplayTest;

class WindowTest : public DisplayTest
{
};

TEST_F(WindowTest, OpensWithItsCaptionAtItsRectangle)
{
    window = openWindow("Murkwell 1.0", 40, 30, 320, 200);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(received(WM_ACTIVATE)) << "the shown window never got the input focus";

    // A RECT holds edges, not sizes: 40 + 320 = 360 and 30 + 200 = 230 on the screen, while client
    // coordinates start at 0,0.
    RECT outer{}, client{};
    ASSERT_TRUE(GetWindowRect(window, &outer));
    ASSERT_TRUE(GetClientRect(window, &client));
    // Xvfb has no window manager, so no frame: outer and client areas agree.
    EXPECT_EQ((std::vector<LONG>{outer.left, outer.top, outer.right, outer.bottom}), (std::vector<LONG>{40, 30, 360, 230}));
    EXPECT_EQ((std::vector<LONG>{client.left, client.top, client.right, client.bottom}), (std::vector<LONG>{0, 0, 320, 200}));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);

    SDL_Window* sdl = sdlWindowOf(window);
    ASSERT_NE(sdl, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Murkwell 1.0");
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(flags & SDL_WINDOW_ALWAYS_ON_TOP);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    // The X server knows the window by its caption.
    EXPECT_TRUE(testsupport::xdotool("search --name '^Murkwell 1.0$'"));

    SetWindowTextA(window, "Other caption");
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Other caption");
}

// The screen's size as the server has it after a resolution change, not as SDL found it at start-up;
// at most half a second late.
TEST_F(WindowTest, TheScreenMetricsFollowAChangeOfTheScreenSize)
{
    window = openWindow("Murkwell", 0, 0, 320, 200);
    ASSERT_NE(window, nullptr);
    testsupport::ScreenSize screenSize;
    // The list ends at 1024x768, the size the first test expects of the screen.
    for (auto [width, height] : {std::pair{800, 600}, {640, 480}, {1024, 768}})
    {
        ASSERT_TRUE(screenSize.set(width, height)) << width << "x" << height;
        // The new size may arrive late, so the check is repeated while messages are pumped. The
        // captures copy width and height because C++17 lambdas cannot capture structured bindings.
        EXPECT_TRUE(pumpUntil([width = width, height = height] {
            return GetSystemMetrics(SM_CXSCREEN) == width && GetSystemMetrics(SM_CYSCREEN) == height;
        })) << width << "x" << height << ": still " << GetSystemMetrics(SM_CXSCREEN) << "x"
            << GetSystemMetrics(SM_CYSCREEN);
    }
}

TEST_F(WindowTest, DestroyedWindowSendsDestroyAndNamesNoWindow)
{
    window = openWindow("Gone", 0, 0, 64, 48);
    ASSERT_NE(window, nullptr);
    // Drops the messages from opening, since ElementsAre must match the whole list.
    messages.clear();
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_THAT(messages, testing::ElementsAre(testsupport::Message{WM_DESTROY, 0, 0}));
    // The handle value is still held here, but it must no longer lead to an SDL window.
    EXPECT_EQ(sdlWindowOf(window), nullptr);
    EXPECT_FALSE(IsIconic(window));
    window = nullptr;
}
} // namespace
