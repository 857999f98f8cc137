/*
 * Implements the two stock handlers. The adapter answers false to everything, so a derived handler
 * overrides just the messages it wants. The list turns each message into a small lambda and passes
 * it to forward, which runs it on the registered handlers and combines their answers. As the list
 * is itself a handler, a window can hold one list and reach many handlers through it.
 */
#include "core/kormessagehandler.h"

// An adapter has nowhere to keep other handlers, so registering one with it has no effect.
void KORMessageHandlerAdapter::addHandler(KORMessageHandler*) {}
void KORMessageHandlerAdapter::removeHandler(KORMessageHandler*) {}
// False means not handled, so a message that a derived handler leaves alone cannot turn a list's
// combined answer true.
bool KORMessageHandlerAdapter::onActivate(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onActivateApp(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onCharacter(KORWindow&, char) { return false; }
bool KORMessageHandlerAdapter::onDestroy(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onDeactivate(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onDeactivateApp(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onKeyDown(KORWindow&, KORKeyID) { return false; }
bool KORMessageHandlerAdapter::onKeyUp(KORWindow&, KORKeyID) { return false; }
bool KORMessageHandlerAdapter::onLeftButtonDoubleClick(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onLeftButtonDown(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onLeftButtonUp(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onMiddleButtonDoubleClick(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onMiddleButtonDown(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onMiddleButtonUp(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onMouseMove(KORWindow&, const KORPoint&) { return false; }
bool KORMessageHandlerAdapter::onMove(KORWindow&, const KORPoint&) { return false; }
bool KORMessageHandlerAdapter::onPaint(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onRightButtonDoubleClick(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onRightButtonDown(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onRightButtonUp(KORWindow&) { return false; }
bool KORMessageHandlerAdapter::onSize(KORWindow&, const KORPoint&) { return false; }

// Drops the pointers only; the handlers live on with their owners.
KORMessageHandlerList::~KORMessageHandlerList()
{
    mHandlers.clear();
}

void KORMessageHandlerList::addHandler(KORMessageHandler* handler)
{
    // The set ignores a pointer it already holds, so a handler added twice is still called once
    // per message, and one removal is enough.
    mHandlers.insert(handler);
}

void KORMessageHandlerList::removeHandler(KORMessageHandler* handler)
{
    // Erasing a handler that was not registered does nothing.
    mHandlers.erase(handler);
}

// Defined in this source file because all its uses are here. Each lambda has its own type, so each
// message gets its own instance.
template <class Call>
bool KORMessageHandlerList::forward(Call call)
{
    bool handled = false;
    // There is no early exit: with answers false, true, false, all three handlers are called and
    // the result is true. An empty list answers false. The loop's iterator must stay valid, so a
    // handler must not remove itself from the list during a call.
    for (KORMessageHandler* handler : mHandlers)
        if (call(*handler))
            handled = true;
    return handled;
}

bool KORMessageHandlerList::onActivate(KORWindow& window)
{
    // Capturing by reference is enough, since forward finishes its calls before it returns.
    return forward([&](KORMessageHandler& h) { return h.onActivate(window); });
}

bool KORMessageHandlerList::onActivateApp(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onActivateApp(window); });
}

bool KORMessageHandlerList::onCharacter(KORWindow& window, char character)
{
    return forward([&](KORMessageHandler& h) { return h.onCharacter(window, character); });
}

bool KORMessageHandlerList::onDestroy(KORWindow& window)
{
    // The list keeps its handlers after this message; they leave it through removeHandler or when
    // the list is destroyed.
    return forward([&](KORMessageHandler& h) { return h.onDestroy(window); });
}

bool KORMessageHandlerList::onDeactivate(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onDeactivate(window); });
}

bool KORMessageHandlerList::onDeactivateApp(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onDeactivateApp(window); });
}

bool KORMessageHandlerList::onKeyDown(KORWindow& window, KORKeyID key)
{
    // A key that one handler has dealt with still reaches the others, so two handlers can react to
    // the same press.
    return forward([&](KORMessageHandler& h) { return h.onKeyDown(window, key); });
}

bool KORMessageHandlerList::onKeyUp(KORWindow& window, KORKeyID key)
{
    return forward([&](KORMessageHandler& h) { return h.onKeyUp(window, key); });
}

bool KORMessageHandlerList::onLeftButtonDoubleClick(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onLeftButtonDoubleClick(window); });
}

bool KORMessageHandlerList::onLeftButtonDown(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onLeftButtonDown(window); });
}

bool KORMessageHandlerList::onLeftButtonUp(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onLeftButtonUp(window); });
}

bool KORMessageHandlerList::onMiddleButtonDoubleClick(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onMiddleButtonDoubleClick(window); });
}

bool KORMessageHandlerList::onMiddleButtonDown(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onMiddleButtonDown(window); });
}

bool KORMessageHandlerList::onMiddleButtonUp(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onMiddleButtonUp(window); });
}

bool KORMessageHandlerList::onMouseMove(KORWindow& window, const KORPoint& position)
{
    // The position is passed on as a const reference, so the handlers all receive the same point.
    return forward([&](KORMessageHandler& h) { return h.onMouseMove(window, position); });
}

bool KORMessageHandlerList::onMove(KORWindow& window, const KORPoint& position)
{
    return forward([&](KORMessageHandler& h) { return h.onMove(window, position); });
}

bool KORMessageHandlerList::onPaint(KORWindow& window)
{
    // A handler that paints cannot keep the others from painting too; true only says that at least
    // one did.
    return forward([&](KORMessageHandler& h) { return h.onPaint(window); });
}

bool KORMessageHandlerList::onRightButtonDoubleClick(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onRightButtonDoubleClick(window); });
}

bool KORMessageHandlerList::onRightButtonDown(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onRightButtonDown(window); });
}

bool KORMessageHandlerList::onRightButtonUp(KORWindow& window)
{
    return forward([&](KORMessageHandler& h) { return h.onRightButtonUp(window); });
}

bool KORMessageHandlerList::onSize(KORWindow& window, const KORPoint& size)
{
    // As with onMove, the point belongs to the caller; a handler that needs it after the call
    // should copy it.
    return forward([&](KORMessageHandler& h) { return h.onSize(window, size); });
}
