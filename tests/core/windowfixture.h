#pragma once

// A window on the scripted window system, with a recording handler attached.

#include "core/guialwindow.h"
#include "platform/fake/fakewindow.h"
#include "tests/core/recordinghandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override { fake::resetWindowSystem(); }
    void TearDown() override
    {
        window.reset();
        fake::resetWindowSystem();
    }

    GUIALWindow& open(int flags = 0x210, const KORRectangle& rectangle = KORRectangle(0, 0, 320, 200))
    {
        window = std::make_unique<GUIALWindow>(&handler, "Murkwell 1.0", flags, rectangle);
        return *window;
    }

    fake::Window& native() { return *fake::windowOf(window->handle()); }
    static std::vector<std::string>& calls() { return fake::windowSystem().calls; }

    // Hands the message to the window as the pump would; what the procedure answered.
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam)
    {
        fake::post(window->handle(), message, wParam, lParam);
        pumpMessages();
        return fake::windowSystem().dispatchResults.back();
    }

    RecordingHandler handler;
    std::unique_ptr<GUIALWindow> window;
};
