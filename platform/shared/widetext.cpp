/*
 * Converts between UTF-8 and UTF-16 units, strictly in one direction and leniently in the other:
 * decoding gives up at the first malformed sequence, while encoding substitutes a replacement
 * character. multiByteToWide puts the Win32 habit of asking for the size and then filling a buffer
 * on top of the decoder, and converts the whole text on either call.
 */
#include "platform/shared/widetext.h"

#include <cstring>

namespace widetext
{
std::optional<std::basic_string<WCHAR>> fromUtf8(const char* text, std::size_t bytes)
{
    std::basic_string<WCHAR> units;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + bytes;
    while (p < end)
    {
        const unsigned char lead = *p;
        int length = 0;
        char32_t codePoint = 0;
        // The high bits of the lead byte give the sequence length and its low bits the first part
        // of the code point. A stray continuation byte (0x80 to 0xBF) matches no branch and is
        // refused.
        if (lead < 0x80)
            length = 1, codePoint = lead;
        else if ((lead & 0xE0) == 0xC0)
            length = 2, codePoint = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, codePoint = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, codePoint = lead & 0x07;
        else
            return std::nullopt;
        // Tested before the continuation bytes are read, so a sequence cut off at the end is not
        // read past it.
        if (end - p < length)
            return std::nullopt;
        for (int i = 1; i < length; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return std::nullopt;
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        // Indexed by length: the bytes C0 80 decode to 0 with length 2, which is below 0x80 and so
        // refused.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return std::nullopt; // overlong form, out of range or a surrogate
        // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten,
        // 0x200, give 0xDE00.
        if (codePoint >= 0x10000)
        {
            units += static_cast<WCHAR>(0xD800 + ((codePoint - 0x10000) >> 10));
            units += static_cast<WCHAR>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        else
            units += static_cast<WCHAR>(codePoint);
        p += length;
    }
    return units;
}

std::string toUtf8(const WCHAR* text)
{
    std::string bytes;
    for (const WCHAR* p = text; *p; ++p)
    {
        char32_t c = static_cast<char32_t>(*p) & 0xFFFF;
        // Looking at p[1] stays inside the text: at worst it is the terminating zero, which is no
        // low surrogate. The ++p consumes the second half of the pair.
        if (c >= 0xD800 && c <= 0xDBFF && (p[1] & 0xFC00) == 0xDC00)
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(*++p) - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80)
            bytes += static_cast<char>(c);
        else if (c < 0x800)
            bytes += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            bytes += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                      static_cast<char>(0x80 | (c & 0x3F))};
        else
            bytes += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                      static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return bytes;
}

int multiByteToWide(UINT codePage, LPCSTR text, int bytes, LPWSTR wide, int units)
{
    if (codePage != CP_ACP || !text || bytes == 0 || bytes < -1 || units < 0)
        return 0;
    // -1: the text with its terminating zero.
    const std::size_t length = bytes == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(bytes);
    // With -1 the zero is converted too, so "ab" needs 3 units.
    const auto converted = fromUtf8(text, length);
    if (!converted)
        return 0;
    const int needed = static_cast<int>(converted->size());
    if (units == 0)
        return needed;
    if (!wide || units < needed)
        return 0;
    // Adds no terminator: the result ends in a zero only if the converted bytes did.
    converted->copy(wide, converted->size());
    return needed;
}
} // namespace widetext
