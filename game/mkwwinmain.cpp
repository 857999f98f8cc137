#include "foundation/dbgexception.h"
#include "game/mkwapplication.h"
#include "game/mkwerrorreport.h"
#include "platform/win32.h"

#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try
    {
        // A screen of no size is no display: the game would run where no one sees it.
        if (GetSystemMetrics(SM_CXSCREEN) == 0)
            DBG_ERROR("No display could be opened.");
        openApplication();
        runApplication();
        closeApplication();
    }
    catch (DBGException& exception)
    {
        reportUnrecoverableError(exception);
    }
    catch (const std::exception& exception)
    {
        reportUnrecoverableError(exception);
    }
    return 0;
}
