#include "platform/sdl/boxtext.h"

#include <algorithm>

namespace
{
void wrapLine(const std::string& text, std::size_t begin, std::size_t end, std::size_t columns, std::string& out)
{
    std::size_t length = 0; // of the output line so far
    bool wrapped = false;   // the output line began at a break of ours
    std::size_t i = begin;
    while (i < end)
    {
        const std::size_t wordBegin = std::min(text.find_first_not_of(' ', i), end);
        const std::size_t wordEnd = std::min(text.find(' ', wordBegin), end);
        const std::size_t spaces = wordBegin - i, word = wordEnd - wordBegin;
        if (word > 0 && length > 0 && length + spaces + word > columns)
        {
            out += '\n';
            length = 0;
            wrapped = true;
        }
        if (!(wrapped && length == 0))
        {
            out.append(text, i, spaces);
            length += spaces;
        }
        out.append(text, wordBegin, word);
        length += word;
        i = wordEnd;
    }
}
} // namespace

std::string wrapText(const std::string& text, std::size_t columns)
{
    std::string out;
    out.reserve(text.size());
    std::size_t begin = 0;
    for (;;)
    {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        wrapLine(text, begin, end, columns, out);
        if (end == text.size())
            return out;
        out += '\n';
        begin = end + 1;
    }
}

std::size_t boxColumns(int displayWidth)
{
    // The box draws in a 12-point X font, 6 to 9 pixels a character; 10 leaves room for its margins,
    // and a line of the box takes at most three quarters of the display.
    const int columns = displayWidth * 3 / 4 / 10;
    return static_cast<std::size_t>(std::clamp(columns, 20, 80));
}
