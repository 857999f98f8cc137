#include "game/mkwsavefile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// As many links as the system follows in one path.
constexpr int MAX_LINK_COUNT = 40;

// The file the name stands for; a relative link target counts from the link's folder.
std::filesystem::path linkedFile(const std::filesystem::path& name)
{
    std::filesystem::path path = name;
    for (int links = 0; links < MAX_LINK_COUNT; ++links)
    {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool writeFromStart(int descriptor, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t count =
            pwrite(descriptor, text.data() + written, text.size() - written, static_cast<off_t>(written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The file holds the text and nothing after it, on the disk.
bool overwrite(int descriptor, const std::string& text)
{
    return writeFromStart(descriptor, text) && ftruncate(descriptor, static_cast<off_t>(text.size())) == 0 &&
           fsync(descriptor) == 0;
}

void syncFolderOf(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

// The text of a regular file from its start; nothing is read from anything else.
bool readWhole(int descriptor, std::string& text)
{
    struct stat status{};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(descriptor, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR))
    {
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
    }
    return count == 0;
}

// Only a file whose old text is read is written, so that a failed write can be undone.
MKWSaveResult overwriteKeepingTheOldText(int descriptor, const std::string& text)
{
    std::string oldText;
    if (!readWhole(descriptor, oldText))
        return MKWSaveResult::NOT_OPENED;
    // The new text is written over the old one, not after a truncation, so the old text still fits
    // where it was when it has to be put back.
    if (overwrite(descriptor, text))
        return MKWSaveResult::SAVED;
    return overwrite(descriptor, oldText) ? MKWSaveResult::NOT_WRITTEN : MKWSaveResult::NOT_RESTORED;
}

MKWSaveResult saveInPlace(const std::filesystem::path& file, const std::string& text)
{
    const int descriptor = open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return MKWSaveResult::NOT_OPENED;
    const MKWSaveResult result = overwriteKeepingTheOldText(descriptor, text);
    // fsync has told whether the text reached the disk.
    close(descriptor);
    return result;
}
} // namespace

MKWSaveResult saveTextFile(const std::string& fileName, const std::string& text)
{
    const std::filesystem::path file = linkedFile(fileName);
    struct stat status{};
    const bool exists = stat(file.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
        return MKWSaveResult::NOT_OPENED;

    const std::filesystem::path temporary = file.string() + ".tmp";
    // Left by a save that was cut short.
    unlink(temporary.c_str());
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return saveInPlace(file, text);
    if (exists)
        fchmod(descriptor, status.st_mode & 07777);
    bool written = writeFromStart(descriptor, text) && fsync(descriptor) == 0;
    written = close(descriptor) == 0 && written;
    if (!written)
    {
        unlink(temporary.c_str());
        return MKWSaveResult::NOT_WRITTEN;
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return MKWSaveResult::NOT_RENAMED;
    }
    syncFolderOf(file);
    return MKWSaveResult::SAVED;
}
