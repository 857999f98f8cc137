#include "tests/platform/notregularfiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport
{
namespace
{
void namedPipe(const std::filesystem::path& path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

void folder(const std::filesystem::path& path)
{
    ASSERT_TRUE(std::filesystem::create_directory(path)) << path;
}

void emptyDevice(const std::filesystem::path& path)
{
    std::filesystem::create_symlink("/dev/null", path);
}

void endlessDevice(const std::filesystem::path& path)
{
    std::filesystem::create_symlink("/dev/zero", path);
}

// The socket's file stays when the socket is closed.
void socketFile(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path) << path;
    std::strcpy(address.sun_path, path.c_str());
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(descriptor, 0);
    const int bound = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(descriptor);
    ASSERT_EQ(bound, 0) << path;
}
} // namespace

const std::vector<NotRegularFile>& notRegularFiles()
{
    static const std::vector<NotRegularFile> files{
        {"named pipe", namedPipe, "not a regular file"},
        {"folder", folder, "not a regular file"},
        {"/dev/null", emptyDevice, "not a regular file"},
        {"/dev/zero", endlessDevice, "not a regular file"},
        {"socket", socketFile, "No such device or address"},
    };
    return files;
}
} // namespace testsupport
