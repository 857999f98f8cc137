/*
 * Passes the printer through the on_exit argument, then flushes stderr by hand because _exit skips
 * the stdio flush.
 */
#include "tests/game/exitstatus.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void endWithExitStatus(void (*printer)())
{
    on_exit(
        [](int status, void* argument) {
            if (argument)
                reinterpret_cast<void (*)()>(argument)();
            std::fflush(stderr);
            _exit(status);
        },
        reinterpret_cast<void*>(printer));
}
