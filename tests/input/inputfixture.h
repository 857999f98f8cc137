/*
 * Opens an NPTLibrary on the fake DirectInput before each test, and afterwards closes the
 * keyboards and mice still listed before the library itself. Scripted results, device states and
 * the call log live in the global fake::input(), so it is reset on both sides of a test. The calls
 * made by opening the library are cleared, so calls() starts out empty.
 */
#pragma once

// An input library on the scripted DirectInput, for a window handle that stands for a window.

#include "input/nptboot.h"
#include "platform/fake/fakeinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class InputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::resetInput();
        library = openNPT(DIRECT_INPUT_IMPLEMENTATION, &window);
        fake::input().script.calls.clear();
    }

    void TearDown() override
    {
        // Still null if openNPT failed in SetUp, in which case there is nothing to close.
        if (library)
        {
            for (NPTKeyboard* keyboard : library->keyboards())
                library->closeKeyboard(keyboard);
            for (NPTMouse* mouse : library->mice())
                library->closeMouse(mouse);
            closeNPT(library);
        }
        fake::resetInput();
    }

    static DIMOUSESTATE motion(LONG x, LONG y, BYTE b0 = 0, BYTE b1 = 0, BYTE b2 = 0, BYTE b3 = 0)
    {
        return DIMOUSESTATE{x, y, 0, {b0, b1, b2, b3}};
    }

    // Appends, so several results scripted for one call queue up in order.
    static void script(const std::string& call, HRESULT result) { fake::input().script.results[call].push_back(result); }
    static const std::vector<std::string>& calls() { return fake::input().script.calls; }

    HWND window = reinterpret_cast<HWND>(0x10);
    NPTLibrary* library = nullptr;
};
