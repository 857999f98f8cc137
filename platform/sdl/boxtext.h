#pragma once

// The text of a message box, fitted to the display.

#include <cstddef>
#include <string>

// The text with its lines broken at spaces so that none is longer than the columns, where the
// words allow: a longer word stands alone on its line. The text's own line breaks stay, and the
// spaces at a new break go; nothing else changes.
std::string wrapText(const std::string& text, std::size_t columns);

// How many characters a line of the box may hold on a display of the width in pixels.
std::size_t boxColumns(int displayWidth);
