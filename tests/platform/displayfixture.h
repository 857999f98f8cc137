#pragma once

// A window of the real back end on a private display, with a procedure that records every
// message it gets.

#include "platform/win32.h"
#include "tests/platform/privatedisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace testsupport
{
struct Message
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};
void PrintTo(const Message& m, std::ostream* out);

class DisplayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // A shown topmost pop-up with a caption at the rectangle, once it has the input focus.
    HWND openWindow(const char* title, int x, int y, int width, int height);
    // Pumps as the game does until the condition holds or 5 s have passed.
    static bool pumpUntil(const std::function<bool()>& condition);
    // Minimises or restores the window as a window manager would: the request, and the event the
    // manager answers with (Xvfb has none: the event goes to SDL directly). Pumps until IsIconic agrees.
    static bool minimise(HWND window);
    static bool restore(HWND window);
    static bool received(UINT message);
    // The key and character messages received so far.
    static std::vector<Message> keyMessages();

    static std::vector<Message> messages;
    HWND window = nullptr;

private:
    static LRESULT CALLBACK record(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static PrivateDisplay* display;
};
} // namespace testsupport
