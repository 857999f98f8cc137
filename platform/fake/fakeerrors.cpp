/*
 * Describes a result by its hexadecimal code, made unsigned first so that negative codes keep
 * eight digits.
 */
#include "platform/dxerr8.h"

#include "platform/fake/fakescript.h"
#include "platform/shared/runtext.h"

const char* DXGetErrorDescription8A(HRESULT result)
{
    return runtext::keep("fake error " + fake::hex(static_cast<std::uint32_t>(result)));
}
