#pragma once

// The COM subset: the reference-counted base of every platform object.

#include "platform/win32.h"

struct IUnknown
{
    // Gives up one reference and answers the count that is left; 0 frees the object.
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
