#include "game/mkwmainloop.h"

#include "core/kor.h"
#include "foundation/tmesampler.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwsound.h"
#include "game/mkwtimer.h"
#include "graphics/pxt.h"
#include "machines/eca.h"

namespace
{
constexpr double PAUSE_WAIT = 0.1;
constexpr double DEFAULT_REFRESH_RATE = 60.0;

// The frame's events, in the order of posting: the menu draws last, over everything.
constexpr int FRAME_EVENTS[] = {TICK_EVENT,       TRIGGER_EVENT,      DRAW_GAME_EVENT, DRAW_SCORE_EVENT,
                                DRAW_INTRO_EVENT, DRAW_CONSOLE_EVENT, DRAW_MENU_EVENT};

// Mouse button 1 as the previous frame saw it.
bool fLastButtonState = false;

void broadcast(int eventID)
{
    postMessage(ECAMessage(eventByID(eventID)));
}

// Pumps and polls until the window shows and the device is usable; the music stops meanwhile
// and plays again after a device reset.
void waitForDevice(PXTLibrary* library, KORWindow* window, TMEClock* clock, TMEWaiter* waiter)
{
    for (;;)
    {
        updateCore();
        const int windowState = window->state();
        const std::int32_t deviceState = library->updateState();
        if (WINDOW_STATE_MINIMIZED != windowState && PXTLibrary::OPEN == deviceState)
            return;
        stopCurrentTrack();
        if (WINDOW_STATE_MINIMIZED != windowState && PXTLibrary::DOWN == deviceState)
        {
            closeDevice();
            reopenDevice();
            playTrackByID(1);
        }
        waiter->waitUntil(clock->currentTime() + PAUSE_WAIT);
    }
}

void postButtonEvent()
{
    const bool buttonState = mouseButtonIsDown(1);
    if (buttonState == fLastButtonState)
        return;
    broadcast(buttonState ? MOUSE_BUTTON_DOWN_EVENT : MOUSE_BUTTON_UP_EVENT);
    fLastButtonState = buttonState;
}

double refreshPeriod()
{
    const double rate = currentDevice()->refreshRate();
    return 1.0 / (rate > 0.0 ? rate : DEFAULT_REFRESH_RATE);
}
} // namespace

void runMainLoop()
{
    PXTLibrary* const library = graphicsLibrary();
    KORWindow* const window = coreWindow();
    TMEClock* const clock = performanceClock();
    TMEWaiter* const waiter = preciseWaiter(clock);
    // Opened with the first frame and never closed: it stays in the console's list for the run.
    static MKWTimer* const frameTimer = openTimer("Total timer");

    while (!runningMachines().empty())
    {
        frameTimer->begin();
        waitForDevice(library, window, clock, waiter);
        for (const int eventID : FRAME_EVENTS)
            broadcast(eventID);
        postButtonEvent();
        updateMachines(refreshPeriod());
        library->present();
        frameTimer->end();
    }
    clearMessages();
}
