#include "foundation/dbgexception.h"
#include "game/mkwapplication.h"
#include "game/mkwerrorreport.h"
#include "platform/win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try
    {
        openApplication();
        runApplication();
        closeApplication();
    }
    catch (DBGException& exception)
    {
        reportUnrecoverableError(exception);
    }
    return 0;
}
