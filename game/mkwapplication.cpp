/*
 * Opens the subsystems one by one, hands control to the coordinator and closes them in reverse.
 * The order carries dependencies: the console looks up events and creates graphics objects while
 * it opens, and the coordinator adds a handler to the core's window, so both must open after those
 * and close before them.
 */
#include "game/mkwapplication.h"

#include "core/kor.h"
#include "game/mkwconsole.h"
#include "game/mkwcoordinator.h"
#include "game/mkwevent.h"
#include "game/mkwgame.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwintro.h"
#include "game/mkwmenu.h"
#include "game/mkwscore.h"
#include "game/mkwsound.h"

#include <string>

namespace
{
// Caption and topmost, no system menu.
constexpr int WINDOW_FLAGS = 0x210;
} // namespace

void openApplication()
{
    openCore(std::string("Murkwell 1.0"), WINDOW_FLAGS);
    openEvents();
    openInput();
    openGraphics();
    openSound();
    openConsole();
    openIntro();
    openMenu();
    openGame();
    openScore();
    openCoordinator();
}

void runApplication()
{
    runCoordinator();
}

void closeApplication()
{
    closeCoordinator();
    closeScore();
    closeGame();
    closeMenu();
    closeIntro();
    closeConsole();
    closeSound();
    closeGraphics();
    closeInput();
    closeEvents();
    closeCore();
}
