/*
 * Forks an Xvfb that picks a free display number and reports it through a pipe, then points
 * DISPLAY at it for everything started later. The destructor ends the server but leaves DISPLAY as
 * it is.
 */
#include "tests/platform/privatedisplay.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{
PrivateDisplay::PrivateDisplay()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    mServer = fork();
    if (mServer == 0)
    {
        // The server ends with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(pipeFds[0]);
        // Xvfb tells of every display number it finds taken; only the chosen one matters.
        freopen("/dev/null", "w", stderr);
        // The write end stays open across exec, so Xvfb can be given its number.
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a server that dies early gives end of file at once instead of
    // a 20 second wait.
    close(pipeFds[1]);
    std::string number;
    pollfd p{pipeFds[0], POLLIN, 0};
    char c = 0;
    // The limit holds for each character, up to the newline.
    while (poll(&p, 1, 20000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (number.empty())
    {
        kill(mServer, SIGKILL);
        waitpid(mServer, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    mName = ":" + number;
    setenv("DISPLAY", mName.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay()
{
    kill(mServer, SIGTERM);
    // Collects the child so that no zombie stays behind.
    waitpid(mServer, nullptr, 0);
}

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}
} // namespace testsupport
