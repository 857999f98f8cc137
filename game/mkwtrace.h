#pragma once

// Trace lines: a first-in first-out queue of at most 1000 text lines that any module may post.

#include <string>

// Appends a copy; dropped when 1000 lines are queued.
void postTraceLine(const std::string& line);
bool traceLinesAreEmpty();
// The oldest line; only while a line is queued.
const std::string& frontTraceLine();
// Removes the oldest line; only while a line is queued.
void popTraceLine();
