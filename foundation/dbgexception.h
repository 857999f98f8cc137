#pragma once

#include <cstdint>
#include <exception>

// The one report exception. It keeps pointers to texts that live for the
// whole run (literals, or static platform descriptions) and allocates nothing.
class DBGException : public std::exception
{
public:
    DBGException(const char* title, const char* expression, const char* fileName, std::int32_t line) noexcept;
    DBGException(const DBGException& other) noexcept;
    ~DBGException() override;

    const char* what() const noexcept override;
    const char* fileName() const noexcept;
    std::int32_t lineNumber() const noexcept;

private:
    const char* mTitle;
    const char* mExpression;
    const char* mFileName;
    std::int32_t mLine;
};

namespace dbg
{
// The part of a path after its last '/', pointing into the same text.
constexpr const char* baseName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
    {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    return name;
}
} // namespace dbg

// The name of the current source file without its directory, computed while compiling.
#define DBG_FILE_NAME_                                       \
    ([]() noexcept {                                         \
        constexpr const char* name = ::dbg::baseName(__FILE__); \
        return name;                                         \
    }())

#define DBG_ASSERT(expression)                                                                \
    do                                                                                        \
    {                                                                                         \
        if (!(expression))                                                                    \
            throw DBGException("Assertion failure", #expression, DBG_FILE_NAME_, __LINE__);  \
    } while (false)

#define DBG_ERROR(message) throw DBGException("Error", (message), DBG_FILE_NAME_, __LINE__)
