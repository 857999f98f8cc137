/*
 * Carries the text and place of a failed check; copying it copies just pointers and a number.
 */
#include "foundation/dbgexception.h"

DBGException::DBGException(const char* title, const char* expression, const char* fileName, std::int32_t line) noexcept
    : std::exception(), mTitle(title), mExpression(expression), mFileName(fileName), mLine(line)
{
}

DBGException::DBGException(const DBGException& other) noexcept
    : std::exception(other), mTitle(other.mTitle), mExpression(other.mExpression), mFileName(other.mFileName),
      mLine(other.mLine)
{
}

DBGException::~DBGException() = default;

const char* DBGException::what() const noexcept
{
    // For DBG_ASSERT this is the source text of the condition, for DBG_ERROR the message.
    return mExpression;
}

const char* DBGException::fileName() const noexcept
{
    return mFileName;
}

std::int32_t DBGException::lineNumber() const noexcept
{
    return mLine;
}
