/*
 * Keeps one event object per identifier in a map and turns the window's key messages into posted
 * messages built from those events. openEvents fills the map before it registers the handler and
 * closeEvents removes the handler first, so no key message looks up an event that is not there.
 */
#include "game/mkwevent.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "machines/eca.h"

#include <map>

namespace
{
std::map<int, ECAEvent*> fEventMap;

MKWKeyEventHandler& keyEventHandler()
{
    static MKWKeyEventHandler handler;
    return handler;
}

bool isWindowKey(KORKeyID key)
{
    return 1 <= key && key <= 80;
}

void broadcast(int eventID)
{
    postMessage(ECAMessage(eventByID(eventID)));
}
} // namespace

bool MKWKeyEventHandler::onKeyDown(KORWindow&, KORKeyID key)
{
    if (!isWindowKey(key))
        DBG_ERROR("Unknown key ID.");
    // Key 1 gives event 27 and key 80 gives 106, one below the first key-up event.
    broadcast(KEY_DOWN_EVENT_BASE + key);
    return true;
}

bool MKWKeyEventHandler::onKeyUp(KORWindow&, KORKeyID key)
{
    if (!isWindowKey(key))
        DBG_ERROR("Unknown key ID.");
    broadcast(KEY_UP_EVENT_BASE + key);
    return true;
}

void openEvents()
{
    for (int id = 1; id <= EVENT_COUNT; ++id)
        fEventMap[id] = createEvent();
    coreWindow()->addMessageHandler(&keyEventHandler());
}

void closeEvents()
{
    coreWindow()->removeMessageHandler(&keyEventHandler());
    // Queued messages were built from event pointers, so the queue is emptied before those events
    // are destroyed.
    clearMessages();
    while (!fEventMap.empty())
    {
        destroyEvent(fEventMap.begin()->second);
        fEventMap.erase(fEventMap.begin());
    }
}

ECAEvent* eventByID(int id)
{
    const auto entry = fEventMap.find(id);
    DBG_ASSERT(entry != fEventMap.end());
    return entry->second;
}
