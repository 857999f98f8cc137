#pragma once

// The capabilities of the hardware device both back ends report.

#include "platform/d3d8.h"

D3DCAPS8 d3d8HalCaps();
