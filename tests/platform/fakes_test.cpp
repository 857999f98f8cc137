/*
 * Pins down how the fakes of the window system, DirectInput, DirectMusic with COM, and the kernel
 * behave. Each test calls the ordinary API functions and then reads what the fake recorded, or
 * sets in advance how it shall answer. The fakes log calls as text, hand out scripted results
 * first and otherwise answer from a small model of their state. That state is shared by the whole
 * program, so the fixture resets it before each test.
 */
#include "platform/dxerr8.h"
#include "platform/fake/fakeinput.h"
#include "platform/fake/fakekernel.h"
#include "platform/fake/fakemusic.h"
#include "platform/fake/fakewindow.h"

#include <gmock/gmock.h>

#include <cstring>

namespace
{
using testing::ElementsAre;

class Fakes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting before the test rather than after it means that a test cut short by a failed
        // assertion leaves nothing behind for the next.
        fake::resetWindowSystem();
        fake::resetInput();
        fake::resetMusic();
        fake::resetKernel();
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        seen.push_back(message);
        // Key presses are handled here and do not reach DefWindowProcA, so the call log can tell a
        // handled message from one passed on.
        return message == WM_KEYDOWN ? 0 : DefWindowProcA(window, message, wParam, lParam);
    }

    HWND createWindow()
    {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = "C";
        RegisterClassExA(&windowClass);
        return CreateWindowExA(WS_EX_TOPMOST, "C", "T", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }

    // Static because the window procedure has no object. SetUp does not clear it, so a test that
    // reads it must do so first.
    static std::vector<UINT> seen;
};
std::vector<UINT> Fakes::seen;

TEST_F(Fakes, WindowSystemRecordsCallsAndModelsPlacementAndState)
{
    seen.clear();
    // The frame takes 2 pixels at the left, right and bottom and 20 at the top. A 320 x 200 window
    // therefore has a client area of 316 x 178.
    fake::windowSystem().frame = RECT{2, 20, 2, 2};
    HWND window = createWindow();
    ASSERT_NE(window, nullptr);
    MoveWindow(window, 10, 5, 320, 200, TRUE);
    // Messages sent inside the calls reach the procedure at once.
    EXPECT_THAT(seen, ElementsAre(WM_MOVE, WM_SIZE));
    RECT r{};
    GetWindowRect(window, &r);
    // A RECT holds edges, not sizes: 10 + 320 = 330 and 5 + 200 = 205.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{10, 5, 330, 205}));
    GetClientRect(window, &r);
    EXPECT_EQ((std::vector<LONG>{r.right, r.bottom}), (std::vector<LONG>{316, 178}));

    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    ShowWindow(window, SW_MAXIMIZE);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsZoomed(window));
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(window));
    // The call returns the value it replaces, which is 0 for a new window.
    EXPECT_EQ(SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(this)), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, 0), reinterpret_cast<LONG_PTR>(this));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);

    // An outer call is logged before the messages it sends, so each DefWindowProcA entry follows
    // its cause. WM_SIZE, 0x5, carries 1 for minimised, 2 for maximised and 0 for restored.
    // Queries such as IsIconic and GetWindowRect leave no entry, and the stored pointer appears as
    // "object" because its address changes between runs.
    EXPECT_THAT(fake::windowSystem().calls,
                ElementsAre("RegisterClassExA(C)", "CreateWindowExA(0x8, C, T, 0x80c00000, 0, 0, 100, 100)",
                            "MoveWindow(10, 5, 320, 200, 1)", "DefWindowProcA(0x3, 0, 0)", "DefWindowProcA(0x5, 0, 0)",
                            "ShowWindow(6)", "DefWindowProcA(0x5, 1, 0)", "ShowWindow(3)", "DefWindowProcA(0x5, 2, 0)",
                            "ShowWindow(9)", "DefWindowProcA(0x5, 0, 0)", "SetWindowLongPtrA(0, object)"));
}

TEST_F(Fakes, WindowSystemPumpsTheScriptedQueueAndCanFailCreation)
{
    HWND window = createWindow();
    fake::post(window, WM_KEYDOWN, VK_BACK, 3);
    fake::post(window, WM_CHAR, 8, 1);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Two messages were posted and two translated. If TranslateMessage queued a WM_CHAR for the
    // key press, the loop would have counted a third.
    EXPECT_EQ(fake::windowSystem().translations, 2);
    // WM_CHAR, 0x102, went through the procedure to the default handling; WM_KEYDOWN, 0x100,
    // stopped in the procedure.
    EXPECT_THAT(fake::windowSystem().calls, testing::Contains("DefWindowProcA(0x102, 8, 1)"));
    EXPECT_THAT(fake::windowSystem().calls, testing::Not(testing::Contains("DefWindowProcA(0x100, 8, 3)")));

    // Set only now, because the same helper had to succeed at the start of the test.
    fake::windowSystem().createFails = true;
    EXPECT_EQ(createWindow(), nullptr);
}

TEST_F(Fakes, ClassNamesAreKeptAfterTheRegisteringTextIsGone)
{
    {
        char name[] = "Transient";
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = name;
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        // If the fake kept only the pointer, the class would now go by the changed name. The two
        // creations below check that the old name is found and the new one is not.
        name[0] = 'X';
    }
    EXPECT_NE(CreateWindowExA(0, "Transient", "T", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowExA(0, "Xransient", "T", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Fakes, MessageBoxRecordsAndReturnsAtOnce)
{
    // The fake prints the box to stderr, so the capture must begin before the call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Line 1\nLine 2", "Caption", MB_ICONHAND | MB_TOPMOST), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption\nLine 1\nLine 2\n");
    ASSERT_EQ(fake::windowSystem().boxes.size(), 1u);
    // MB_ICONHAND is 0x10 and MB_TOPMOST is 0x40000.
    EXPECT_EQ(fake::windowSystem().boxes[0].type, 0x40010u);
}

TEST_F(Fakes, InputScriptsResultsStatesAndReferenceCounts)
{
    void* created = nullptr;
    ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr), DI_OK);
    auto* input = static_cast<IDirectInput8A*>(created);
    IDirectInputDevice8A* mouse = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    mouse->SetDataFormat(&c_dfDIMouse);
    // The window handle is a made-up value; the log shows only the flags.
    mouse->SetCooperativeLevel(reinterpret_cast<HWND>(1), 0x15);
    // The header gives the size of the whole structure, 20 bytes, and its own, 16. The log repeats
    // these, then the object, the way it is addressed and the value, which is 1 for relative axes.
    DIPROPDWORD axes{{20, 16, 0, DIPH_DEVICE}, DIPROPAXISMODE_REL};
    mouse->SetProperty(DIPROP_AXISMODE, &axes.diph);

    // A scripted result serves one call. The first Acquire takes it, the second succeeds by the
    // fake's own rules, and the third finds the device already acquired.
    fake::input().script.results["Mouse.Acquire"] = {DIERR_OTHERAPPHASPRIO};
    fake::input().mouseStates.push_back(DIMOUSESTATE{3, 2, 0, {0x80, 0, 0, 0}});
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_EQ(mouse->Acquire(), DI_NOEFFECT);
    DIMOUSESTATE state{};
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 3);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    // The only queued state was used up by the first read, so this one reports no movement.
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(mouse->Unacquire(), DI_OK);
    EXPECT_EQ(mouse->Release(), 0u);
    // Makes the final Release report a reference still held, so that code which checks the count
    // can be tested. The number of live devices is kept apart and still falls to 0.
    fake::input().leakedInputReferences = 1;
    EXPECT_EQ(input->Release(), 1u);
    EXPECT_EQ(fake::input().liveDevices, 0);

    EXPECT_THAT(fake::input().script.calls,
                ElementsAre("DirectInput8Create(0x800)", "CreateDevice(Mouse)", "Mouse.SetDataFormat(c_dfDIMouse)",
                            "Mouse.SetCooperativeLevel(0x15)", "Mouse.SetProperty(AXISMODE, 20, 16, 0, 0, 1)",
                            "Mouse.Acquire", "Mouse.Acquire", "Mouse.Acquire", "Mouse.GetDeviceState(16)",
                            "Mouse.GetDeviceState(16)", "Mouse.Unacquire", "Mouse.Release(0)", "Input.Release(1)"));
}

TEST_F(Fakes, KeyboardReadsTheScriptedKeys)
{
    void* created = nullptr;
    DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr);
    auto* input = static_cast<IDirectInput8A*>(created);
    IDirectInputDevice8A* keyboard = nullptr;
    input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr);
    // DirectInput marks a pressed key by the high bit of its byte.
    fake::input().keys[DIK_ESCAPE] = 0x80;
    fake::input().script.results["Keyboard.GetDeviceState"] = {E_PENDING};
    BYTE keys[256] = {};
    // The scripted failure comes first; the second read then delivers the keys.
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), E_PENDING);
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
    EXPECT_EQ(keys[DIK_ESCAPE], 0x80);
    // The size must be that of the whole keyboard state, 256 bytes.
    EXPECT_EQ(keyboard->GetDeviceState(16, keys), DIERR_INVALIDPARAM);
    keyboard->Release();
    input->Release();

    // Creation can report success and still give no object, so a caller that checks only the
    // result would go on with null. The variable still holds the old pointer here, which shows
    // that the fake overwrites it.
    fake::input().createGivesNull = true;
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr), DI_OK);
    EXPECT_EQ(created, nullptr);
}

TEST_F(Fakes, MusicScriptsResultsAndLogsSegmentsByName)
{
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE also means success: COM was already initialised, and this call needs its own
    // CoUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    void* loaderObject = nullptr;
    void* performanceObject = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8, &loaderObject), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                               &performanceObject),
              S_OK);
    auto* loader = static_cast<IDirectMusicLoader8*>(loaderObject);
    auto* performance = static_cast<IDirectMusicPerformance8*>(performanceObject);
    EXPECT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, 1, 64, 0x3F, nullptr), S_OK);

    // Files are matched by name and load by default; only the names listed here fail.
    fake::music().missingFiles.insert("missing.wav");
    fake::music().script.results["Download"] = {S_FALSE};
    void* segmentObject = nullptr;
    // The loader takes a pointer to writable characters, so the name needs an array rather than a
    // literal.
    WCHAR missing[] = L"missing.wav";
    EXPECT_EQ(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, missing, &segmentObject),
              DMUS_E_LOADER_FAILEDOPEN);
    EXPECT_EQ(segmentObject, nullptr);
    WCHAR track[] = L"gametrack.mid";
    ASSERT_EQ(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, track, &segmentObject), S_OK);
    auto* segment = static_cast<IDirectMusicSegment8*>(segmentObject);
    segment->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
    // S_FALSE passes the SUCCEEDED test, so a caller must compare with S_OK to notice it.
    EXPECT_EQ(segment->Download(performance), S_FALSE);
    performance->PlaySegmentEx(segment, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr);
    performance->Stop(segment, nullptr, 0, 0);
    segment->Unload(performance);
    EXPECT_EQ(segment->Release(), 0u);
    // Without a segment the call concerns the whole performance, and the log writes NULL in place
    // of a name.
    performance->Stop(nullptr, nullptr, 0, 0);
    performance->CloseDown();
    EXPECT_EQ(performance->Release(), 0u);
    fake::music().leakedLoaderReferences = 2;
    EXPECT_EQ(loader->Release(), 2u);
    CoUninitialize();

    // Segments appear under the file they were loaded from, which tells several apart. The
    // infinite repeat count is -1 held in an unsigned 32-bit value, hence 4294967295. Release
    // entries show the count that was left.
    EXPECT_THAT(fake::music().script.calls,
                ElementsAre("CoInitialize", "CoInitialize", "CoCreateInstance(Loader, 0x3)",
                            "CoCreateInstance(Performance, 0x3)", "InitAudio(1, 64, 0x3f)",
                            "LoadObjectFromFile(missing.wav)", "LoadObjectFromFile(gametrack.mid)",
                            "SetRepeats(gametrack.mid, 4294967295)", "Download(gametrack.mid)",
                            "PlaySegmentEx(gametrack.mid, 0x0)", "Stop(gametrack.mid)", "Unload(gametrack.mid)",
                            "Segment(gametrack.mid).Release(0)", "Stop(NULL)", "CloseDown", "Performance.Release(0)",
                            "Loader.Release(2)", "CoUninitialize"));
    // Two initialisations and one CoUninitialize leave one open.
    EXPECT_EQ(fake::music().comInitializations, 1);
}

TEST_F(Fakes, ComRefusesBeforeInitialisationAndFollowsTheScript)
{
    void* object = nullptr;
    // SetUp has reset the count of initialisations, so this holds whichever tests ran before.
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8, &object),
              CO_E_NOTINITIALIZED);
    fake::music().script.results["CoInitialize"] = {E_FAIL};
    EXPECT_EQ(CoInitialize(nullptr), E_FAIL);
    // A failed CoInitialize is not counted and so must not be paired with CoUninitialize.
    EXPECT_EQ(fake::music().comInitializations, 0);
}

TEST_F(Fakes, DescriptionsAndConversion)
{
    const char* text = DXGetErrorDescription8A(DIERR_OTHERAPPHASPRIO);
    EXPECT_STREQ(text, "fake error 0x80070005");
    // Asks for another code in between: with one shared buffer the first text would be
    // overwritten.
    DXGetErrorDescription8A(E_FAIL);
    EXPECT_EQ(DXGetErrorDescription8A(DIERR_OTHERAPPHASPRIO), text); // the same run-long text

    WCHAR wide[16];
    // A length of -1 converts up to and including the terminator. The two bytes C3 A9 become one
    // character, so six characters and the terminator make 7.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\xC3\xA9.wav", -1, wide, 16), 7);
    EXPECT_EQ(wide[1], 0xE9);
    EXPECT_EQ(wide[6], 0);
    // Two letters and the terminator need three places.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, wide, 2), 0);       // too small
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC3(", -1, wide, 16), 0);   // not UTF-8
    // With this set even well-formed text fails, which lets a test reach the failure path without
    // bad input.
    fake::kernel().conversionFails = true;
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a.wav", -1, wide, 16), 0);
}
} // namespace
