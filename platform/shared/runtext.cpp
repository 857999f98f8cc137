#include "platform/shared/runtext.h"

#include <set>

namespace runtext
{
const char* keep(const std::string& text)
{
    // Nodes of a set never move, so their texts stay where they are.
    static std::set<std::string> texts;
    return texts.insert(text).first->c_str();
}
} // namespace runtext
