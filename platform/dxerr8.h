#pragma once

// The description of a DirectInput or DirectMusic result code.

#include "platform/win32.h"

// The text lives for the whole run; unknown codes get a text that names the code.
const char* DXGetErrorDescription8A(HRESULT result);
