/*
 * Keeps one handler pointer for a window and passes registrations on to it while there is one.
 */
#include "core/korwindow.h"

KORWindowBase::KORWindowBase(KORMessageHandler* handler) : mMessageHandler(handler) {}

void KORWindowBase::addMessageHandler(KORMessageHandler* handler)
{
    if (mMessageHandler)
        mMessageHandler->addHandler(handler);
}

void KORWindowBase::removeMessageHandler(KORMessageHandler* handler)
{
    if (mMessageHandler)
        mMessageHandler->removeHandler(handler);
}

void KORWindowBase::setMessageHandler(KORMessageHandler* handler)
{
    // A caller that must delete the old handler fetches it first, as closeWindow does.
    mMessageHandler = handler;
}

KORMessageHandler* KORWindowBase::messageHandler() const
{
    return mMessageHandler;
}
