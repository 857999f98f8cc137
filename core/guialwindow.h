#pragma once

// The window on the Win32 window system: its class, placement and state, its procedure, the
// key translation and the message pump.

#include "core/korwindow.h"
#include "platform/win32.h"

#include <string>

// Style flags of the constructor.
constexpr int WINDOW_STYLE_MAXIMIZE_BOX = 0x1;
constexpr int WINDOW_STYLE_MINIMIZE_BOX = 0x2;
constexpr int WINDOW_STYLE_RESIZABLE = 0x4;
constexpr int WINDOW_STYLE_TOPMOST = 0x10;
constexpr int WINDOW_STYLE_NOT_TOPMOST = 0x20;
constexpr int WINDOW_STYLE_SYSTEM_MENU = 0x100;
constexpr int WINDOW_STYLE_CAPTION = 0x200;

class GUIALWindow : public KORWindowBase
{
public:
    // Creates and shows the native window at the rectangle.
    GUIALWindow(KORMessageHandler* handler, const char* title, int flags, const KORRectangle& rectangle);
    // Detaches from the native window, which stays until the process ends.
    ~GUIALWindow() override;

    void setTitle(const char* title) override;
    void setPosition(const KORPoint& position) override;
    void setSize(const KORPoint& size) override;
    void setRectangle(const KORRectangle& rectangle) override;
    void setState(int state) override;
    const char* title() const override;
    KORPoint position() const override;
    KORPoint size() const override;
    KORRectangle rectangle() const override;
    int state() const override;
    KORPoint clientPosition() const override;
    KORPoint clientSize() const override;
    KORRectangle clientRectangle() const override;

    HWND handle() const;

private:
    std::string mTitle;
    HWND mWindowHandle;
};

// The window class's procedure: messages to the attached window's handler.
LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

KORKeyID translateVirtualKey(WPARAM virtualKey);

// Dispatches every pending message of the thread; never blocks.
void pumpMessages();
