#include "platform/shared/regularfile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile
{
namespace
{
// The descriptor of the regular file, or -1 with the reason.
int openRegular(const std::string& name, std::uint64_t& size, std::string& reason)
{
    // A terminal in the file's place does not become the process's.
    const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
    {
        reason = std::strerror(errno);
        return -1;
    }
    struct stat status{};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        reason = NOT_REGULAR;
        close(descriptor);
        return -1;
    }
    // O_NONBLOCK has no effect on the reads of a regular file.
    size = static_cast<std::uint64_t>(status.st_size);
    return descriptor;
}
} // namespace

InputStream::InputStream(const std::string& name)
    : std::istream(nullptr), mDescriptor(openRegular(name, mSize, mReason)), mBuffer(mDescriptor)
{
    rdbuf(&mBuffer);
    if (!is_open())
        setstate(std::ios::failbit);
}

InputStream::~InputStream()
{
    if (is_open())
        close(mDescriptor);
}

InputStream::Buffer::int_type InputStream::Buffer::underflow()
{
    if (mDescriptor < 0)
        return traits_type::eof();
    ssize_t count = 0;
    do
        count = ::read(mDescriptor, mBytes, sizeof mBytes);
    while (count < 0 && errno == EINTR);
    // A read error ends the stream as its end does.
    if (count <= 0)
        return traits_type::eof();
    setg(mBytes, mBytes, mBytes + count);
    return traits_type::to_int_type(mBytes[0]);
}
} // namespace regularfile
