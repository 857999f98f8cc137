#pragma once

// While one lives, the nth non-throwing allocation of a single object from its construction yields null.
class FailingNextAllocation
{
public:
    explicit FailingNextAllocation(int nth = 1);
    ~FailingNextAllocation();
    FailingNextAllocation(const FailingNextAllocation&) = delete;
    FailingNextAllocation& operator=(const FailingNextAllocation&) = delete;
};
