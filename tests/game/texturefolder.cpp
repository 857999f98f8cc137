/*
 * Builds a temporary folder of small one-colour texture files and makes it the current directory
 * while a TextureFolder lives. The constructor remembers the previous directory, creates the
 * folder and fills it through writeImageFile; the destructor goes back and deletes it. Since the
 * current directory belongs to the process, two such objects must end in the reverse order of
 * their creation.
 */
#include "tests/game/texturefolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace
{
// The position sets the colour: font.pxt is number 1 and gets 0xFF000001, so reordering changes
// what tests see.
const char* const TEXTURE_FILES[] = {"font.pxt",      "blobs.pxt", "pills.pxt", "bullets.pxt",
                                     "gun.pxt",       "murkwell.pxt", "tarnholt.pxt", "particles.pxt",
                                     "stars.pxt",     "plate.pxt", "scenery.pxt"};

void putWord(std::vector<char>& bytes, std::uint32_t word)
{
    // Highest byte first: 32 becomes 00 00 00 20.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
}
} // namespace

void writeImageFile(const std::string& fileName, std::int32_t columns, std::int32_t rows, std::uint32_t color)
{
    std::vector<char> bytes = {'P', 'X', 'T', 'I', 'm', 'a', 'g', 'e'};
    putWord(bytes, static_cast<std::uint32_t>(columns));
    putWord(bytes, static_cast<std::uint32_t>(rows));
    for (std::int32_t i = 0; i < columns * rows; ++i)
        putWord(bytes, color);
    std::ofstream file(fileName, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + fileName);
}

TextureFolder::TextureFolder() : mPrevious(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "murkwell-game-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    mPath = pattern;
    std::filesystem::current_path(mPath);
    int id = 1;
    for (const char* name : TEXTURE_FILES)
        writeImageFile(name, 32, 32, textureColor(id++));
}

TextureFolder::~TextureFolder()
{
    std::filesystem::current_path(mPrevious);
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}
