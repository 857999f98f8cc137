#pragma once

// Makes and frees sound libraries.

#include "sound/aud.h"

constexpr int DIRECT_AUDIO_IMPLEMENTATION = 1;

AUDLibrary* openAUD(int implementation);
// Its samples and tracks must be closed first.
void closeAUD(AUDLibrary* aud);
