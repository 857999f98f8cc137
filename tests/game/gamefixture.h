#pragma once

// The application core open on the platform fakes, and helpers to drive its window.

#include "core/guialwindow.h"
#include "core/kor.h"
#include "platform/fake/faked3d8.h"
#include "platform/fake/fakeinput.h"
#include "platform/fake/fakekernel.h"
#include "platform/fake/fakemusic.h"
#include "platform/fake/fakewindow.h"
#include "tests/graphics/failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

inline void resetFakes()
{
    fake::resetWindowSystem();
    fake::resetInput();
    fake::resetMusic();
    fake::resetD3D8();
    fake::resetKernel();
}

class GameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetFakes();
        scriptPlatform();
        openCore("Murkwell 1.0", 0x210);
    }

    void TearDown() override
    {
        closeCore();
        resetFakes();
    }

    // Runs between the reset of the fakes and the opening of the core.
    virtual void scriptPlatform() {}

    static HWND windowHandle() { return static_cast<GUIALWindow*>(coreWindow())->handle(); }

    // Queues the message for the core's window and pumps it with the core's update.
    static void send(UINT message, WPARAM wParam, LPARAM lParam = 1)
    {
        fake::post(windowHandle(), message, wParam, lParam);
        updateCore();
    }

    // How many default processings the window system saw.
    static int defaultProcessings()
    {
        const auto& calls = fake::windowSystem().calls;
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("DefWindowProcA", 0) == 0;
        }));
    }
};

// How many of the calls begin with the text.
inline int countStartingWith(const std::vector<std::string>& calls, const std::string& start)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& call) { return call.rfind(start, 0) == 0; }));
}
