/*
 * Opens the window and the libraries that depend on it, keeps each in a file-local pointer and
 * hands those pointers out through accessors. The window comes first because the graphics and
 * input libraries are opened on its handle, and it goes last for the same reason. updateCore keeps
 * the message queue and the input library current in between.
 */
#include "core/kor.h"

#include "core/guialwindow.h"
#include "foundation/dbgexception.h"
#include "foundation/rndfactory.h"
#include "foundation/rndgenerator.h"
#include "graphics/pxtboot.h"
#include "input/nptboot.h"
#include "sound/audboot.h"

#include <new>

namespace
{
GUIALWindow* fWindow = NULL;
PXTLibrary* fGraphicsLibrary = NULL;
NPTLibrary* fInputLibrary = NULL;
RNDTool* fRandomTool = NULL;
AUDLibrary* fSoundLibrary = NULL;

bool windowIsOpen()
{
    return fWindow != NULL;
}

bool soundLibraryIsOpen()
{
    return fSoundLibrary != NULL;
}
} // namespace

void openCore(const std::string& title, int flags)
{
    openWindow(title, flags);

    HWND windowHandle = fWindow->handle();
    DBG_ASSERT(NULL != windowHandle);
    fGraphicsLibrary = openPXT(1, &windowHandle);

    // openPXT received the address of this local, so the handle is fetched afresh for the input
    // library.
    windowHandle = fWindow->handle();
    DBG_ASSERT(NULL != windowHandle);
    fInputLibrary = openNPT(1, &windowHandle);

    // Park-Miller is the only initializer openTool accepts for a register256 generator.
    RNDTool* randomTool = openTool(REGISTER256_GENERATOR, 0x2FF, PARK_MILLER_GENERATOR);
    DBG_ASSERT(randomTool);
    fRandomTool = randomTool;

    DBG_ASSERT(!soundLibraryIsOpen());
    fSoundLibrary = openAUD(1);
    DBG_ASSERT(soundLibraryIsOpen());
}

void closeCore()
{
    // Needs a completed openCore: closeTool and closeWindow throw when there is nothing to close.
    closeAUD(fSoundLibrary);
    fSoundLibrary = NULL;
    closeTool(fRandomTool);
    fRandomTool = NULL;
    closeNPT(fInputLibrary);
    fInputLibrary = NULL;
    closePXT(fGraphicsLibrary);
    fGraphicsLibrary = NULL;
    closeWindow();
}

void openWindow(const std::string& title, int flags)
{
    DBG_ASSERT(!windowIsOpen());
    // The nothrow form yields null on failure, which the assertion then reports.
    KORMessageHandlerList* messageHandlers = new (std::nothrow) KORMessageHandlerList;
    DBG_ASSERT(messageHandlers);
    GUIALWindow* window =
        new (std::nothrow) GUIALWindow(messageHandlers, title.c_str(), flags, KORRectangle(0, 0, 320, 200));
    DBG_ASSERT(window);
    fWindow = window;
    // fWindow is already set, so a handler called from here can use coreWindow().
    pumpMessages();
    DBG_ASSERT(windowIsOpen());
}

void closeWindow()
{
    DBG_ASSERT(windowIsOpen());
    KORMessageHandler* messageHandler = fWindow->messageHandler();
    DBG_ASSERT(messageHandler);
    // Detached before the delete, so the window holds no dangling handler while it is destroyed.
    fWindow->setMessageHandler(NULL);
    delete messageHandler;
    delete fWindow;
    fWindow = NULL;
}

PXTLibrary* graphicsLibrary()
{
    return fGraphicsLibrary;
}

NPTLibrary* inputLibrary()
{
    return fInputLibrary;
}

RNDTool* randomTool()
{
    return fRandomTool;
}

AUDLibrary* soundLibrary()
{
    return fSoundLibrary;
}

KORWindow* coreWindow()
{
    return fWindow;
}

void updateCore()
{
    pumpMessages();
    // Allows calls while no input library is open, as after openWindow alone.
    if (fInputLibrary)
        fInputLibrary->update();
}
