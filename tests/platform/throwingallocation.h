#pragma once

// While one lives, the nth allocation of the throwing form from its construction throws
// std::bad_alloc, as a string or a container does when memory runs out. The non-throwing form is
// not counted.
class ThrowingNextAllocation
{
public:
    explicit ThrowingNextAllocation(int nth = 1);
    ~ThrowingNextAllocation();
    ThrowingNextAllocation(const ThrowingNextAllocation&) = delete;
    ThrowingNextAllocation& operator=(const ThrowingNextAllocation&) = delete;
};

// While one lives, every allocation of the throwing form throws std::bad_alloc.
class ThrowingAllocations
{
public:
    ThrowingAllocations();
    ~ThrowingAllocations();
    ThrowingAllocations(const ThrowingAllocations&) = delete;
    ThrowingAllocations& operator=(const ThrowingAllocations&) = delete;
};
