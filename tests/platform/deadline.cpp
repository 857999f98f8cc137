#include "tests/platform/deadline.h"

#include <cstdio>
#include <unistd.h>

namespace testsupport
{
namespace
{
// Standard error as the program started with it: a test may have captured it since.
const int TOLD = dup(2);
} // namespace

Deadline::Deadline(std::chrono::seconds limit, std::string what)
{
    mWatch = std::thread([this, limit, what = std::move(what)] {
        std::unique_lock<std::mutex> lock(mGuard);
        if (mEnded.wait_for(lock, limit, [this] { return mDone; }))
            return;
        dprintf(TOLD, "%s did not return within %lld s\n", what.c_str(), static_cast<long long>(limit.count()));
        _exit(1);
    });
}

Deadline::~Deadline()
{
    {
        const std::lock_guard<std::mutex> lock(mGuard);
        mDone = true;
    }
    mEnded.notify_one();
    mWatch.join();
}
} // namespace testsupport
