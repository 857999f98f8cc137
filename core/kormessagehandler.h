/*
 * Lets one window feed many handlers through a single interface. A concrete handler derives from
 * the adapter and is added to a list, which the window holds as its one handler. The answers
 * travel back the same way, with the list merging them into one. Handlers stay with whoever
 * created them, and must be removed from the list before they are deleted.
 */
#pragma once

// Window messages as calls: one operation per kind of message, each answering whether it
// handled the message.

#include "core/korgeometry.h"
#include "core/korkeys.h"

#include <set>

// A forward declaration is enough for references, and korwindow.h includes this header, so
// including it here would be circular.
class KORWindow;

// A new kind of message needs a pure virtual here, a false answer in the adapter and a forwarding
// override in the list; without the last two, both classes become abstract.
class KORMessageHandler
{
public:
    // closeWindow deletes the window's handler through a pointer to this base, which needs a
    // virtual destructor.
    virtual ~KORMessageHandler() = default;

    // Part of the interface so that a window can pass registrations on without knowing whether its
    // handler is a list.
    virtual void addHandler(KORMessageHandler* handler) = 0;
    virtual void removeHandler(KORMessageHandler* handler) = 0;
    virtual bool onActivate(KORWindow& window) = 0;
    virtual bool onActivateApp(KORWindow& window) = 0;
    // Carries a char, while onKeyDown and onKeyUp carry a KORKeyID.
    virtual bool onCharacter(KORWindow& window, char character) = 0;
    virtual bool onDestroy(KORWindow& window) = 0;
    virtual bool onDeactivate(KORWindow& window) = 0;
    virtual bool onDeactivateApp(KORWindow& window) = 0;
    // KORKeyID is an alias of int, so the compiler also accepts a raw platform key code here; pass
    // an identifier from korkeys.h.
    virtual bool onKeyDown(KORWindow& window, KORKeyID key) = 0;
    virtual bool onKeyUp(KORWindow& window, KORKeyID key) = 0;
    virtual bool onLeftButtonDoubleClick(KORWindow& window) = 0;
    virtual bool onLeftButtonDown(KORWindow& window) = 0;
    virtual bool onLeftButtonUp(KORWindow& window) = 0;
    virtual bool onMiddleButtonDoubleClick(KORWindow& window) = 0;
    virtual bool onMiddleButtonDown(KORWindow& window) = 0;
    virtual bool onMiddleButtonUp(KORWindow& window) = 0;
    // The cursor in client coordinates.
    virtual bool onMouseMove(KORWindow& window, const KORPoint& position) = 0;
    // The window's position.
    virtual bool onMove(KORWindow& window, const KORPoint& position) = 0;
    // No area is passed along; a handler can ask the window for its clientRectangle.
    virtual bool onPaint(KORWindow& window) = 0;
    virtual bool onRightButtonDoubleClick(KORWindow& window) = 0;
    virtual bool onRightButtonDown(KORWindow& window) = 0;
    virtual bool onRightButtonUp(KORWindow& window) = 0;
    // The window's outer size.
    virtual bool onSize(KORWindow& window, const KORPoint& size) = 0;
};

// Handles nothing; handlers derive from it and override what they need.
class KORMessageHandlerAdapter : public KORMessageHandler
{
public:
    void addHandler(KORMessageHandler* handler) override;
    void removeHandler(KORMessageHandler* handler) override;
    // With override, a signature that drifts from the interface fails to compile instead of
    // leaving a method that is never called.
    bool onActivate(KORWindow& window) override;
    bool onActivateApp(KORWindow& window) override;
    bool onCharacter(KORWindow& window, char character) override;
    bool onDestroy(KORWindow& window) override;
    bool onDeactivate(KORWindow& window) override;
    bool onDeactivateApp(KORWindow& window) override;
    bool onKeyDown(KORWindow& window, KORKeyID key) override;
    bool onKeyUp(KORWindow& window, KORKeyID key) override;
    bool onLeftButtonDoubleClick(KORWindow& window) override;
    bool onLeftButtonDown(KORWindow& window) override;
    bool onLeftButtonUp(KORWindow& window) override;
    bool onMiddleButtonDoubleClick(KORWindow& window) override;
    bool onMiddleButtonDown(KORWindow& window) override;
    bool onMiddleButtonUp(KORWindow& window) override;
    bool onMouseMove(KORWindow& window, const KORPoint& position) override;
    bool onMove(KORWindow& window, const KORPoint& position) override;
    bool onPaint(KORWindow& window) override;
    bool onRightButtonDoubleClick(KORWindow& window) override;
    bool onRightButtonDown(KORWindow& window) override;
    bool onRightButtonUp(KORWindow& window) override;
    bool onSize(KORWindow& window, const KORPoint& size) override;
};

// Hands every message to every registered handler, in address order, and answers true when any
// of them did. It does not own the handlers.
class KORMessageHandlerList : public KORMessageHandler
{
public:
    ~KORMessageHandlerList() override;

    // Null must not be added, because forward dereferences each stored pointer.
    void addHandler(KORMessageHandler* handler) override;
    // Call this before deleting a registered handler, but not from inside a forwarded message:
    // erasing the current element invalidates the iterator of the running loop.
    void removeHandler(KORMessageHandler* handler) override;
    // This and the operations below go through forward, so they share its rule of calling everyone
    // and merging the answers.
    bool onActivate(KORWindow& window) override;
    bool onActivateApp(KORWindow& window) override;
    bool onCharacter(KORWindow& window, char character) override;
    bool onDestroy(KORWindow& window) override;
    bool onDeactivate(KORWindow& window) override;
    bool onDeactivateApp(KORWindow& window) override;
    bool onKeyDown(KORWindow& window, KORKeyID key) override;
    bool onKeyUp(KORWindow& window, KORKeyID key) override;
    bool onLeftButtonDoubleClick(KORWindow& window) override;
    bool onLeftButtonDown(KORWindow& window) override;
    bool onLeftButtonUp(KORWindow& window) override;
    bool onMiddleButtonDoubleClick(KORWindow& window) override;
    bool onMiddleButtonDown(KORWindow& window) override;
    bool onMiddleButtonUp(KORWindow& window) override;
    bool onMouseMove(KORWindow& window, const KORPoint& position) override;
    bool onMove(KORWindow& window, const KORPoint& position) override;
    bool onPaint(KORWindow& window) override;
    bool onRightButtonDoubleClick(KORWindow& window) override;
    bool onRightButtonDown(KORWindow& window) override;
    bool onRightButtonUp(KORWindow& window) override;
    bool onSize(KORWindow& window, const KORPoint& size) override;

private:
    // Calls the operation on every handler; true when any answered true.
    template <class Call>
    bool forward(Call call);

    // Ordered by pointer value and not by registration, so handlers must not depend on which of
    // them is called first.
    std::set<KORMessageHandler*> mHandlers;
};
