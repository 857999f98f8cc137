// The message box of the real back end on a display of its own, as the error report shows it: it
// lies inside the display with the keyboard focus, over a window that had the focus too, and the
// keys a box answers close it.

#include "platform/win32.h"
#include "tests/platform/displayfixture.h"
#include "tests/platform/namedwindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <string>

namespace
{
using testsupport::NamedWindow;
using testsupport::NamedWindows;

const char* const CAPTION = "Murkwell unrecoverable error";
// One long paragraph, as the report's apology is, and short lines after it.
const char* const TEXT =
    "Unfortunately Murkwell has encountered an unrecoverable error. If this problem persists please contact our "
    "support at available from the start menu. In your mail try to specify as closely as possible under which "
    "circumstance(s) this error message shows up. Also please include the error information provided below. "
    "Thanks in advance for helping us to improve this game.\n\nProduct: Murkwell 1.0\nFilename: pxttypes.cpp\n"
    "Line: 82\nDescription: \"Image file open successfully.\" && inputFile.is_open()";

struct BoxCase
{
    const char* name;
    bool overAFocusedWindow;
    const char* key;
};
void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBoxDisplay : public testsupport::DisplayTest, public testing::WithParamInterface<BoxCase>
{
protected:
    // The box is left out under CI, where no one could answer it.
    void SetUp() override { unsetenv("CI"); }

    // Shows the text in a box, as the error report does, and presses the key once the box has the
    // focus (or after 20 s): the box as it was then, none when none showed. The box answers on the
    // thread that shows it, as in the game; the key comes from beside it, over a connection made
    // before the box.
    static std::optional<NamedWindow> showAndPress(const char* text, const char* key)
    {
        NamedWindows windows;
        auto seen = std::async(std::launch::async, [&windows, key] {
            const std::optional<NamedWindow> box =
                windows.waitFor(CAPTION, 20, [](const NamedWindow& w) { return w.focused; });
            if (box)
            {
                testsupport::xdotool(std::string("key ") + key);
                // A box the key left open goes with its client.
                if (!windows.waitUntilNone(CAPTION, 5))
                    windows.killClientOf(box->id);
            }
            return box;
        });
        EXPECT_EQ(MessageBoxA(nullptr, text, CAPTION, MB_ICONHAND | MB_TOPMOST), IDOK);
        const std::optional<NamedWindow> box = seen.get();
        EXPECT_TRUE(windows.waitUntilNone(CAPTION, 0)) << key << " left the box open";
        return box;
    }
};

TEST_P(MessageBoxDisplay, LiesInsideTheDisplayWithTheFocusAndTheKeyClosesIt)
{
    if (GetParam().overAFocusedWindow)
    {
        window = openWindow("Murkwell 1.0", 0, 0, 1024, 768);
        ASSERT_NE(window, nullptr);
    }
    const std::optional<NamedWindow> box = showAndPress(TEXT, GetParam().key);
    ASSERT_TRUE(box) << "no box showed";
    EXPECT_TRUE(box->focused) << "the box has not the keyboard focus";
    EXPECT_GE(box->x, 0);
    EXPECT_GE(box->y, 0);
    EXPECT_LE(box->x + box->width, 1024) << "the box is " << box->width << " wide";
    EXPECT_LE(box->y + box->height, 768) << "the box is " << box->height << " high";
}

TEST_F(MessageBoxDisplay, ALineWiderThanTheDisplayStartsAtItsLeftEdge)
{
    const std::string text = "Filename: " + std::string(300, 'x') + ".cpp";
    const std::optional<NamedWindow> box = showAndPress(text.c_str(), "Return");
    ASSERT_TRUE(box) << "no box showed";
    ASSERT_GT(box->width, 1024);
    EXPECT_EQ(box->x, 0);
    EXPECT_GE(box->y, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxDisplay,
                         testing::Values(BoxCase{"ReturnAlone", false, "Return"},
                                         BoxCase{"EscapeAlone", false, "Escape"},
                                         BoxCase{"ReturnOverAFocusedWindow", true, "Return"},
                                         BoxCase{"EscapeOverAFocusedWindow", true, "Escape"}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });
} // namespace
