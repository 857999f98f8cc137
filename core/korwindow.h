#pragma once

// The program's window as the rest of the program sees it.

#include "core/korgeometry.h"
#include "core/kormessagehandler.h"

constexpr int WINDOW_STATE_MINIMIZED = 1;
constexpr int WINDOW_STATE_NORMAL = 2;
constexpr int WINDOW_STATE_MAXIMIZED = 3;
constexpr int WINDOW_STATE_FULL_SCREEN = 4;

class KORWindow
{
public:
    virtual ~KORWindow() = default;

    // Forwarded to the held handler.
    virtual void addMessageHandler(KORMessageHandler* handler) = 0;
    virtual void removeMessageHandler(KORMessageHandler* handler) = 0;
    // Replaces the held handler without deleting it; null detaches.
    virtual void setMessageHandler(KORMessageHandler* handler) = 0;
    virtual void setTitle(const char* title) = 0;
    // Keeps the size.
    virtual void setPosition(const KORPoint& position) = 0;
    // Keeps the top-left corner.
    virtual void setSize(const KORPoint& size) = 0;
    virtual void setRectangle(const KORRectangle& rectangle) = 0;
    // One of the window states; any other value does nothing.
    virtual void setState(int state) = 0;
    virtual KORMessageHandler* messageHandler() const = 0;
    virtual const char* title() const = 0;
    // The outer rectangle, in screen coordinates.
    virtual KORPoint position() const = 0;
    virtual KORPoint size() const = 0;
    virtual KORRectangle rectangle() const = 0;
    virtual int state() const = 0;
    // The client area; its position is always (0, 0).
    virtual KORPoint clientPosition() const = 0;
    virtual KORPoint clientSize() const = 0;
    virtual KORRectangle clientRectangle() const = 0;
};

// Holds the window's one message handler, which it does not own.
class KORWindowBase : public KORWindow
{
public:
    explicit KORWindowBase(KORMessageHandler* handler);

    // Without a handler these do nothing.
    void addMessageHandler(KORMessageHandler* handler) override;
    void removeMessageHandler(KORMessageHandler* handler) override;
    void setMessageHandler(KORMessageHandler* handler) override;
    KORMessageHandler* messageHandler() const override;

private:
    KORMessageHandler* mMessageHandler;
};
