#pragma once

// For display tests: holds a device lost as a lost window would, until released.

#include "platform/d3d8.h"

void holdDeviceLoss(IDirect3DDevice8* device, bool hold);
