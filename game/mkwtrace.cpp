/*
 * One static queue joins posters and reader: the reader checks traceLinesAreEmpty, reads the front
 * line, then pops it.
 */
#include "game/mkwtrace.h"

#include "foundation/dbgexception.h"

#include <deque>

namespace
{
constexpr std::size_t MAX_TRACE_LINE_COUNT = 1000;

std::deque<std::string>& traceLines()
{
    static std::deque<std::string> lines;
    return lines;
}
} // namespace

void postTraceLine(const std::string& line)
{
    // A full queue keeps its older lines and turns the new one away.
    if (traceLines().size() < MAX_TRACE_LINE_COUNT)
        traceLines().push_back(line);
}

bool traceLinesAreEmpty()
{
    return traceLines().empty();
}

const std::string& frontTraceLine()
{
    DBG_ASSERT(!traceLinesAreEmpty());
    return traceLines().front();
}

void popTraceLine()
{
    DBG_ASSERT(!traceLinesAreEmpty());
    // Ends the reference frontTraceLine gave, so the line must be used or copied before.
    traceLines().pop_front();
}
