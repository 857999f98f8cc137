/*
 * Tests mice of the input library: opening, motion, buttons, device results and closing. Each
 * update consumes scripted results and a DIMOUSESTATE from the global fake, and the mouse turns
 * them into a position and button states. Results fall into three groups: harmless ones are
 * ignored, soft ones void a single frame, and all others are raised as failures. The same code can
 * belong to different groups depending on the call that returns it, so the tests pair every result
 * with its call.
 */
#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"
#include "tests/input/inputfixture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;

using Mouse = InputFixture;

TEST_F(Mouse, OpensTheSystemMouseInRelativeModeWithoutAcquiringIt)
{
    library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(4, -4));
    library->openMouse(SHARED_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    // The property is a 20-byte DIPROPDWORD with a 16-byte header, and its final value 1 selects
    // relative axes. No Mouse.Acquire appears, as acquiring is left to update.
    EXPECT_THAT(calls(), ElementsAre("CreateDevice(Mouse)", "Mouse.SetDataFormat(c_dfDIMouse)",
                                     "Mouse.SetCooperativeLevel(0x15)", "Mouse.SetProperty(AXISMODE, 20, 16, 0, 0, 1)",
                                     "CreateDevice(Mouse)", "Mouse.SetDataFormat(c_dfDIMouse)",
                                     "Mouse.SetCooperativeLevel(0x16)", "Mouse.SetProperty(AXISMODE, 20, 16, 0, 0, 1)"));
    EXPECT_EQ(library->mice().size(), 2u);
}

TEST_F(Mouse, AddsVelocityTimesMotionToItsPosition)
{
    NPTMouse* mouse = library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(4, -4));
    // One state for each of the three updates below. With velocity (4, -4) the first gives 3 * 4 =
    // 12 and 2 * -4 = -8, so a negative velocity turns an axis round.
    fake::input().mouseStates = {motion(3, 2), motion(0, 0), motion(-1, 5)};
    library->update();
    EXPECT_FLOAT_EQ(mouse->position().x(), 12);
    EXPECT_FLOAT_EQ(mouse->position().y(), -8);
    // No motion this frame: the position has to stay, which shows that the previous motion is not
    // added again.
    library->update();
    EXPECT_FLOAT_EQ(mouse->position().x(), 12);
    // Replaces the accumulated position, and the new velocity applies from the next update on: 100
    // + -1 * 0.5 = 99.5 and 50 + 5 * 2 = 60.
    mouse->setPosition(PXTVector(100, 50));
    mouse->setVelocity(PXTVector(0.5f, 2));
    library->update();
    EXPECT_FLOAT_EQ(mouse->position().x(), 99.5f);
    EXPECT_FLOAT_EQ(mouse->position().y(), 60);
}

TEST_F(Mouse, MapsTheDirectInputButtons)
{
    NPTMouse* mouse = library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    // DirectInput's button bytes run left, right, middle, so the second byte must set right and
    // the third middle. The fourth byte maps to no button. As with keys only the high bit counts:
    // 0x7F is up, 0xFF is down.
    struct Case
    {
        DIMOUSESTATE state;
        bool left, middle, right;
    } cases[] = {
        {motion(0, 0, 0x80), true, false, false},
        {motion(0, 0, 0, 0x80), false, false, true},
        {motion(0, 0, 0, 0, 0x80), false, true, false},
        {motion(0, 0, 0, 0, 0, 0x80), false, false, false},
        {motion(0, 0, 0x7F, 0x7F, 0x7F), false, false, false},
        {motion(0, 0, 0xFF, 0x80, 0x80), true, true, true},
    };
    for (const Case& c : cases)
    {
        fake::input().mouseStates = {c.state};
        library->update();
        EXPECT_EQ(mouse->buttonIsDown(LEFT_BUTTON), c.left);
        EXPECT_EQ(mouse->buttonIsDown(MIDDLE_BUTTON), c.middle);
        EXPECT_EQ(mouse->buttonIsDown(RIGHT_BUTTON), c.right);
    }
}

// A frame in which the device cannot be had or read keeps the position and reports no button.
TEST_F(Mouse, SoftFailuresLeaveThePositionAndReleaseTheButtons)
{
    NPTMouse* mouse = library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(4, -4));
    // DIERR_INPUTLOST is soft only when reading the state. From Acquire it is raised, and from
    // Poll it is ignored, as the next two tests show.
    const struct
    {
        const char* call;
        HRESULT result;
    } cases[] = {
        {"Mouse.Acquire", DIERR_OTHERAPPHASPRIO},
        {"Mouse.GetDeviceState", DIERR_INPUTLOST},
        {"Mouse.GetDeviceState", E_PENDING},
    };
    for (const auto& c : cases)
    {
        // A good frame comes first, so that there are pressed buttons to release. It also proves
        // that the mouse works again after the previous round's failure.
        fake::input().mouseStates = {motion(1, 1, 0x80, 0x80, 0x80)};
        library->update();
        ASSERT_TRUE(mouse->buttonIsDown(LEFT_BUTTON));
        // Taken after the good frame, which adds (4, -4) each round, so it is (4, -4), then (8,
        // -8), then (12, -12).
        const PXTVector before = mouse->position();
        script(c.call, c.result);
        // Motion and buttons are both set, so a frame processed in spite of the failure would move
        // the position by (12, -8) and show buttons as down.
        fake::input().mouseStates = {motion(3, 2, 0x80, 0x80, 0x80)};
        library->update();
        EXPECT_FLOAT_EQ(mouse->position().x(), before.x()) << c.call;
        EXPECT_FLOAT_EQ(mouse->position().y(), before.y()) << c.call;
        // Relies on the button constants being consecutive, from LEFT_BUTTON through MIDDLE_BUTTON
        // to RIGHT_BUTTON.
        for (int button = LEFT_BUTTON; button <= RIGHT_BUTTON; ++button)
            EXPECT_FALSE(mouse->buttonIsDown(button)) << c.call << " button " << button;
    }
}

TEST_F(Mouse, AcceptsTheHarmlessResults)
{
    NPTMouse* mouse = library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    // Results queue up per call: the first update gets DI_NOEFFECT from Acquire and
    // DIERR_INPUTLOST from Poll, the second gets DI_OK from both. A final x of 2 shows that both
    // frames were read and counted.
    script("Mouse.Acquire", DI_NOEFFECT);
    script("Mouse.Poll", DIERR_INPUTLOST);
    script("Mouse.Acquire", DI_OK);
    script("Mouse.Poll", DI_OK);
    fake::input().mouseStates = {motion(1, 0), motion(1, 0)};
    library->update();
    library->update();
    EXPECT_FLOAT_EQ(mouse->position().x(), 2);
}

TEST_F(Mouse, ReportsEveryOtherResultWithItsDescription)
{
    // whileOpening tells whether the result strikes inside openMouse or later in update.
    // DI_NOEFFECT from GetDeviceState is a success code by its sign bit and must still be
    // reported, so a check with FAILED would not be enough.
    const struct
    {
        const char* call;
        HRESULT result;
        bool whileOpening;
        const char* text;
    } cases[] = {
        {"CreateDevice", E_FAIL, true, "fake error 0x80004005"},
        {"Mouse.SetDataFormat", DIERR_INVALIDPARAM, true, "fake error 0x80070057"},
        {"Mouse.SetCooperativeLevel", E_HANDLE, true, "fake error 0x80070006"},
        {"Mouse.SetProperty", DIERR_UNSUPPORTED, true, "fake error 0x80004001"},
        {"Mouse.Acquire", DIERR_INPUTLOST, false, "fake error 0x8007001e"},
        {"Mouse.Acquire", E_FAIL, false, "fake error 0x80004005"},
        {"Mouse.Poll", DIERR_NOTACQUIRED, false, "fake error 0x8007000c"},
        {"Mouse.GetDeviceState", DIERR_NOTACQUIRED, false, "fake error 0x8007000c"},
        {"Mouse.GetDeviceState", DI_NOEFFECT, false, "fake error 0x1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        script(c.call, c.result);
        // Runs a mouse's whole life, and the scripted result decides where it breaks off. The
        // steps after that point are skipped.
        const Failure failure = failureOf([&] {
            NPTMouse* mouse = library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
            library->update();
            library->closeMouse(mouse);
        });
        EXPECT_EQ(failure.text, c.text);
        EXPECT_EQ(failure.fileName, "nptimp.cpp");
        // A mouse whose opening fails is never listed, while one that fails in update stays open
        // and listed.
        EXPECT_EQ(library->mice().size(), c.whileOpening ? 0u : 1u);
        // The pointer was local to the lambda, so the mouse left open is found through the
        // library. Closing it lets the next case start from an empty list.
        for (NPTMouse* mouse : library->mice())
            library->closeMouse(mouse);
    }
}

TEST_F(Mouse, CloseUnacquiresAndReleasesTheDevice)
{
    NPTMouse* mouse = library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    // The device is acquired by an update first, so the close is tested on a mouse that has been
    // in use.
    library->update();
    fake::input().script.calls.clear();
    library->closeMouse(mouse);
    EXPECT_THAT(calls(), ElementsAre("Mouse.Unacquire", "Mouse.Release(0)"));
    EXPECT_TRUE(library->mice().empty());
    EXPECT_EQ(fake::input().liveDevices, 0);

    mouse = library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    // A failed Unacquire is reported with a fixed text, not with the description of its result.
    script("Mouse.Unacquire", E_FAIL);
    Failure failure = failureOf([&] { library->closeMouse(mouse); });
    EXPECT_EQ(failure.text, "Unknown direct input error.");

    mouse = library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    // Release now reports a remaining reference, so the check that the device is really destroyed
    // has to fail.
    fake::input().leakedDeviceReferences = 1;
    failure = failureOf([&] { library->closeMouse(mouse); });
    EXPECT_EQ(failure.text, "\"Reference count is zero, device is destroyed.\" && (deviceReferenceCount == 0)");
    EXPECT_EQ(failure.fileName, "nptimp.cpp");
    // TearDown closes any mouse still listed. With the leak still set, such a close would fail
    // there, outside failureOf.
    fake::input().leakedDeviceReferences = 0;
}

TEST_F(Mouse, ChecksItsArguments)
{
    const HWND otherWindow = reinterpret_cast<HWND>(0x20);
    NPTLibrary* other = openNPT(DIRECT_INPUT_IMPLEMENTATION, &otherWindow);
    NPTMouse* foreign = other->openMouse(SHARED_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    NPTMouse* mouse = library->openMouse(SHARED_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    // The two openings above made calls of their own. Clearing them lets the later check for an
    // empty log speak for the refused calls alone.
    fake::input().script.calls.clear();
    const char* mode = "\"Valid cooperative mode.\" && (MIN_COOPERATIVE_MODE < cooperativeMode) && (cooperativeMode < MAX_COOPERATIVE_MODE)";
    const char* button = "\"Valid mouse button.\" && (MIN_BUTTON < button) && (button < MAX_BUTTON)";
    // All calls are made during this initialisation, before any comparison. 0 and 4 are the values
    // next to the valid buttons 1 to 3.
    struct Case
    {
        Failure failure;
        const char* text;
    } cases[] = {
        {failureOf([&] { library->openMouse(0, PXTVector(0, 0), PXTVector(1, 1)); }), mode},
        {failureOf([&] { library->openMouse(3, PXTVector(0, 0), PXTVector(1, 1)); }), mode},
        {failureOf([&] { library->closeMouse(nullptr); }), "\"Valid mouse pointer.\" && mouse"},
        {failureOf([&] { library->closeMouse(foreign); }), "\"Open mouse.\" && isOpen(mouse)"},
        {failureOf([&] { mouse->buttonIsDown(0); }), button},
        {failureOf([&] { mouse->buttonIsDown(4); }), button},
        {failureOf([&] {
             FailingNextAllocation failing;
             library->openMouse(SHARED_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
         }),
         "\"Direct input mouse created successfully.\" && mouse"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.failure.text, c.text);
        EXPECT_EQ(c.failure.fileName, "nptimp.cpp");
    }
    // Covers the failed allocation too, so the mouse object must be allocated before DirectInput
    // is asked for a device.
    EXPECT_TRUE(calls().empty()) << "a refused call made a device";

    // Creation reports success but yields no device, so the result code alone does not reveal the
    // failure. The flag may stay set, as nothing is opened after this and TearDown resets the
    // fake.
    fake::input().createDeviceGivesNull = true;
    EXPECT_EQ(failureOf([&] { library->openMouse(SHARED_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1)); }).text,
              "\"Valid direct inpuput mouse device pointer.\" && *device");
    // The foreign mouse and its library are unknown to TearDown. The fixture's own mouse is left
    // for it to close.
    other->closeMouse(foreign);
    closeNPT(other);
}
} // namespace
