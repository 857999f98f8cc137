#pragma once

// A scope that must end in time: when it has not after the seconds, the test program says what
// did not return and ends with exit code 1, as a blocked thread can be neither joined nor left.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport
{
class Deadline
{
public:
    Deadline(std::chrono::seconds limit, std::string what);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mGuard;
    std::condition_variable mEnded;
    bool mDone = false;
    std::thread mWatch;
};
} // namespace testsupport
