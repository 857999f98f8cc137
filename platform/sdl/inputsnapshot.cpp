/*
 * Folds the SDL event stream into one process-wide state: held keys, held buttons and running
 * totals. record() writes it one event at a time, and readers reach the same object through
 * snapshot().
 */
#include "platform/sdl/inputsnapshot.h"

namespace sdlinput
{
Snapshot& snapshot()
{
    static Snapshot state;
    return state;
}

void record(const SDL_Event& event)
{
    Snapshot& s = snapshot();
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.keysym.scancode >= 0 && event.key.keysym.scancode < SDL_NUM_SCANCODES)
            s.keys[event.key.keysym.scancode] = event.type == SDL_KEYDOWN;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL numbers buttons up to 255; the mask holds the first 32.
        if (event.button.button >= 1 && event.button.button <= 32)
        {
            if (event.type == SDL_MOUSEBUTTONDOWN)
            {
                s.buttons |= SDL_BUTTON(event.button.button);
                // A running count beside the held mask lets a reader notice a press that was
                // released again before it looked. Button 1 counts in presses[0].
                ++s.presses[event.button.button - 1];
            }
            else
                s.buttons &= ~SDL_BUTTON(event.button.button);
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion is summed, not replaced, so a reader gets the movement between two looks by
        // subtracting the totals.
        s.motionX += event.motion.xrel;
        s.motionY += event.motion.yrel;
        ++s.motions;
        break;
    case SDL_MOUSEWHEEL: s.wheel += event.wheel.y; break;
    default: break;
    }
}
} // namespace sdlinput
