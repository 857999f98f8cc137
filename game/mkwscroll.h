#pragma once

// Scroll texts: lines of text that move right to left across a band over a box of their size and
// come in again from the right once they have left on the left.

#include "graphics/pxt.h"

#include <string>

class PXTFont;
class MKWScrollText;

// A text in the band from left to right, centred at height y, that starts with its left end on
// the right edge and moves speed units left per update. The blender applies to the text; the box
// always blends by alpha. The caller closes it before the graphics module closes.
MKWScrollText* openScrollText(PXTFont* font, PXTBlender* blender, const PXTColor& boxColor,
                              const PXTColor& textColor, const std::string& text, float y, float left, float right,
                              float speed);
void closeScrollText(MKWScrollText* scrollText);
// Advances every open scroll text by one step.
void updateScrollTexts();
// Draws every open scroll text; only inside a frame.
void drawScrollTexts();
