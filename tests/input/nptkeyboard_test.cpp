/*
 * Tests keyboards of the input library against the fake DirectInput, which supplies the 256 key
 * state bytes and records each device call. A test typically opens a keyboard, sets bytes in
 * fake::input().keys, calls update and then asks keyIsDown, since key state is read from the
 * device during update. The table of expected codes is written out here, independently of the
 * library's own mapping, so that a wrong entry there shows up.
 */
#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"
#include "tests/input/inputfixture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;

using Keyboard = InputFixture;

// The DirectInput code that every key identifier from 2 to 95 reads.
constexpr int expectedCodes[96] = {
    0, 0,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    0x0E, 0x3A, 0x0D, 0x0C, 0x1D, 0x38, 0x2A, 0x9D, 0xB8, 0x36, 0x1C, 0x39, 0x0F, 0x34,
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58,
    0xC5, 0x46, 0xB7, 0x4E, 0x4A, 0x37, 0xB5, 0x53, 0x45,
    0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x9C, 0x8D,
    0xC8, 0xD0, 0xCB, 0xCD, 0xD3, 0xCF, 0xC7, 0xD2, 0xD1, 0xC9, 0x01,
};

TEST_F(Keyboard, OpensTheSystemKeyboardWithTheModesFlags)
{
    library->openKeyboard(SHARED_COOPERATIVE_MODE);
    library->openKeyboard(EXCLUSIVE_COOPERATIVE_MODE);
    // Both levels combine foreground access with the disabled Windows key (0x04 and 0x10). They
    // differ in the lowest bits: 0x02 for non-exclusive gives 0x16, 0x01 for exclusive gives 0x15.
    EXPECT_THAT(calls(), ElementsAre("CreateDevice(Keyboard)", "Keyboard.SetDataFormat(c_dfDIKeyboard)",
                                     "Keyboard.SetCooperativeLevel(0x16)", "CreateDevice(Keyboard)",
                                     "Keyboard.SetDataFormat(c_dfDIKeyboard)", "Keyboard.SetCooperativeLevel(0x15)"));
    EXPECT_EQ(library->keyboards().size(), 2u);
}

TEST_F(Keyboard, EveryKeyReadsItsOwnStateByte)
{
    NPTKeyboard* keyboard = library->openKeyboard(SHARED_COOPERATIVE_MODE);
    // Starts at 2 because the table's first two entries are only fillers. Id 2, for example, sets
    // byte 0x0B, and then id 2 alone may read as down.
    for (int id = 2; id < 96; ++id)
    {
        fake::input().keys.fill(0);
        fake::input().keys[expectedCodes[id]] = 0x80;
        library->update();
        // Asking every valid id, not just the one pressed, also catches two ids that share a byte.
        // Id 0 is left out because it fails its invariant.
        for (int other = 1; other < 96; ++other)
            EXPECT_EQ(keyboard->keyIsDown(other), other == id) << "code " << expectedCodes[id] << " read by id " << other;
    }
}

TEST_F(Keyboard, OnlyTheHighBitMeansDownAndKeyOneNeverIs)
{
    NPTKeyboard* keyboard = library->openKeyboard(SHARED_COOPERATIVE_MODE);
    // Every bit except the high one is set, so a test for a nonzero byte would wrongly report the
    // key as down.
    fake::input().keys.fill(0x7F);
    library->update();
    EXPECT_FALSE(keyboard->keyIsDown(95));
    fake::input().keys.fill(0xFF);
    library->update();
    EXPECT_TRUE(keyboard->keyIsDown(95));
    // With every byte at 0xFF no mapped key could read as up, so id 1 is valid to ask for but
    // follows no state byte.
    EXPECT_FALSE(keyboard->keyIsDown(1));
}

TEST_F(Keyboard, KeyIdentifiersOutsideTheTableFailTheirInvariant)
{
    NPTKeyboard* keyboard = library->openKeyboard(SHARED_COOPERATIVE_MODE);
    // 0 and 96 lie just outside the valid range of 1 to 95. The failure comes from npt.cpp, so it
    // is the identifier that refuses the value, not the DirectInput code.
    for (int id : {0, 96, -1})
    {
        const Failure failure = failureOf([&] { keyboard->keyIsDown(id); });
        EXPECT_EQ(failure.text, "invariant()");
        EXPECT_EQ(failure.fileName, "npt.cpp");
    }
    EXPECT_EQ(NPTKeyID(95).value(), 95);
}

TEST_F(Keyboard, SoftFailuresLeaveEveryKeyUp)
{
    NPTKeyboard* keyboard = library->openKeyboard(SHARED_COOPERATIVE_MODE);
    for (const char* call : {"Keyboard.Acquire", "Keyboard.GetDeviceState"})
    {
        fake::input().keys.fill(0x80);
        library->update();
        // Shows that the key was down before the failure; otherwise the checks below would pass
        // without proving anything. In the second round it also shows that the keyboard recovers
        // from a failed frame.
        ASSERT_TRUE(keyboard->keyIsDown(95));
        // The names are compared as std::string, since comparing the const char pointers would
        // compare addresses. The key bytes stay at 0x80, so a key reading as up can only come from
        // the failure.
        script(call, std::string(call) == "Keyboard.Acquire" ? DIERR_OTHERAPPHASPRIO : DIERR_INPUTLOST);
        library->update();
        for (int id = 1; id < 96; ++id)
            EXPECT_FALSE(keyboard->keyIsDown(id)) << call << " id " << id;
    }
    // E_FAIL is not among the soft results, so it leaves update as a failure instead of just
    // clearing the keys.
    script("Keyboard.GetDeviceState", E_FAIL);
    EXPECT_EQ(failureOf([&] { library->update(); }).text, "fake error 0x80004005");
}

TEST_F(Keyboard, UpdateReadsTheKeyboardsBeforeTheMice)
{
    // The mouse is opened first on purpose: the keyboard calls still come first in the log, so the
    // order does not depend on which device was opened earlier.
    library->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(1, 1));
    library->openKeyboard(SHARED_COOPERATIVE_MODE);
    fake::input().script.calls.clear();
    library->update();
    EXPECT_THAT(calls(), ElementsAre("Keyboard.Acquire", "Keyboard.Poll", "Keyboard.GetDeviceState(256)", "Mouse.Acquire",
                                     "Mouse.Poll", "Mouse.GetDeviceState(16)"));
}

TEST_F(Keyboard, CloseChecksAndReleases)
{
    // A second library supplies a keyboard that is valid and open, but not in the library under
    // test. A null check alone would let it through.
    const HWND otherWindow = reinterpret_cast<HWND>(0x20);
    NPTLibrary* other = openNPT(DIRECT_INPUT_IMPLEMENTATION, &otherWindow);
    NPTKeyboard* foreign = other->openKeyboard(SHARED_COOPERATIVE_MODE);
    NPTKeyboard* keyboard = library->openKeyboard(SHARED_COOPERATIVE_MODE);
    const char* mode = "\"Valid cooperative mode.\" && (MIN_COOPERATIVE_MODE < cooperativeMode) && (cooperativeMode < MAX_COOPERATIVE_MODE)";
    // 0 and 3 are the values next to the two valid modes, 1 and 2.
    EXPECT_EQ(failureOf([&] { library->openKeyboard(0); }).text, mode);
    EXPECT_EQ(failureOf([&] { library->openKeyboard(3); }).text, mode);
    EXPECT_EQ(failureOf([&] { library->closeKeyboard(nullptr); }).text, "\"Valid keyboard pointer.\" && keyboard");
    EXPECT_EQ(failureOf([&] { library->closeKeyboard(foreign); }).text, "\"Open keyboard.\" && isOpen(keyboard)");
    EXPECT_EQ(failureOf([&] {
                  FailingNextAllocation failing;
                  library->openKeyboard(SHARED_COOPERATIVE_MODE);
              }).text,
              "\"Direct input keyboard created successfully.\" && keyboard");

    // Drops the calls made by the openings above, so the log shows just the close: unacquire
    // first, then release.
    fake::input().script.calls.clear();
    library->closeKeyboard(keyboard);
    EXPECT_THAT(calls(), ElementsAre("Keyboard.Unacquire", "Keyboard.Release(0)"));
    EXPECT_TRUE(library->keyboards().empty());
    // TearDown only knows the fixture's library, so the second one and its keyboard have to be
    // closed here.
    other->closeKeyboard(foreign);
    closeNPT(other);
}
} // namespace
