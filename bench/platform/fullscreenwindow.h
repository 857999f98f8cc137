/*
 * Sets up a window, the Direct3D object and a device in that order, each step depending on the one
 * before, and takes them down in reverse. If the window or the Direct3D object cannot be made, the
 * later pointers stay null, so users test device first.
 */
#pragma once

// A shown window with a full-screen 800 x 600 device on it, as the game has; interval one waits a
// refresh period per present.

#include "platform/d3d8.h"
#include "platform/win32.h"
#include "tests/platform/fullscreenparameters.h"

class FullScreenWindow
{
public:
    explicit FullScreenWindow(UINT interval = D3DPRESENT_INTERVAL_DEFAULT) : interval(interval)
    {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "BENCHWINDOW";
        RegisterClassExA(&windowClass);
        window = CreateWindowExA(0, "BENCHWINDOW", "Murkwell", WS_POPUP | WS_CAPTION, 0, 0, 320, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!window)
            return;
        ShowWindow(window, SW_SHOWNORMAL);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        if (d3d)
            makeDevice();
    }

    ~FullScreenWindow()
    {
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
        if (window)
            DestroyWindow(window);
    }

    // Requires a non-null d3d. It overwrites device without releasing the old one, so release that
    // first; the window and interval are kept for the new device.
    bool makeDevice()
    {
        D3DPRESENT_PARAMETERS pp = testsupport::fullScreenParameters(window, interval);
        return d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, &device) == D3D_OK;
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;

private:
    UINT interval;
};
