#pragma once

// Data files read without waiting. A file is opened with O_NONBLOCK, so that a named pipe does not
// wait for a writer, and is read only when fstat on the open descriptor finds a regular file: a
// pipe, a folder, a device or a socket fails to open as a missing file does.

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>

namespace regularfile
{
// The reason given for what is no regular file.
inline constexpr const char* NOT_REGULAR = "not a regular file";

// The file as a stream from its start, closed with the stream. One that is not open is failed.
class InputStream : public std::istream
{
public:
    explicit InputStream(const std::string& name);
    ~InputStream() override;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    bool is_open() const { return mDescriptor >= 0; }
    // Why it is not open: the system's text for a failed open, NOT_REGULAR for anything else.
    const std::string& reason() const { return mReason; }
    // The size fstat gave when it was opened.
    std::uint64_t size() const { return mSize; }

private:
    class Buffer final : public std::streambuf
    {
    public:
        explicit Buffer(int descriptor) : mDescriptor(descriptor) {}

    private:
        int_type underflow() override;

        int mDescriptor;
        char mBytes[4096];
    };

    // In this order: the open sets the size and the reason.
    std::uint64_t mSize = 0;
    std::string mReason;
    int mDescriptor = -1;
    Buffer mBuffer;
};
} // namespace regularfile
