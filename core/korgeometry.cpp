/*
 * Stores points and rectangles exactly as given and reads them back. A rectangle keeps only its
 * corner and size; its far edges are worked out on each call, so they follow every change without
 * being updated. Nothing is range-checked on the way in, and isValid is there for callers that
 * need to know.
 */
#include "core/korgeometry.h"

KORPoint::KORPoint(std::int32_t x, std::int32_t y) : mX(x), mY(y) {}

std::int32_t KORPoint::x() const
{
    return mX;
}

std::int32_t KORPoint::y() const
{
    return mY;
}

void KORPoint::coordinates(std::int32_t& x, std::int32_t& y) const
{
    x = mX;
    y = mY;
}

void KORPoint::setX(std::int32_t x)
{
    mX = x;
}

void KORPoint::setY(std::int32_t y)
{
    mY = y;
}

void KORPoint::setCoordinates(std::int32_t x, std::int32_t y)
{
    mX = x;
    mY = y;
}

KORRectangle::KORRectangle(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
    : mLeft(left), mTop(top), mWidth(width), mHeight(height)
{
}

std::int32_t KORRectangle::left() const
{
    return mLeft;
}

std::int32_t KORRectangle::top() const
{
    return mTop;
}

std::int32_t KORRectangle::width() const
{
    return mWidth;
}

std::int32_t KORRectangle::height() const
{
    return mHeight;
}

// Left 10 and width 5 cover columns 10 to 14. Width 0 gives left - 1.
std::int32_t KORRectangle::right() const
{
    return mLeft + mWidth - 1;
}

std::int32_t KORRectangle::bottom() const
{
    return mTop + mHeight - 1;
}

// A zero width or height counts as valid, although right or bottom then lies one before the
// corner.
bool KORRectangle::isValid() const
{
    return mWidth >= 0 && mHeight >= 0;
}

void KORRectangle::position(std::int32_t& left, std::int32_t& top) const
{
    left = mLeft;
    top = mTop;
}

void KORRectangle::size(std::int32_t& width, std::int32_t& height) const
{
    width = mWidth;
    height = mHeight;
}

void KORRectangle::rectangle(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) const
{
    position(left, top);
    size(width, height);
}

// Moves the rectangle instead of stretching it: with width 5, going from left 10 to 20 takes right
// from 14 to 24.
void KORRectangle::setLeft(std::int32_t left)
{
    mLeft = left;
}

void KORRectangle::setTop(std::int32_t top)
{
    mTop = top;
}

void KORRectangle::setWidth(std::int32_t width)
{
    mWidth = width;
}

void KORRectangle::setHeight(std::int32_t height)
{
    mHeight = height;
}

void KORRectangle::setPosition(std::int32_t left, std::int32_t top)
{
    mLeft = left;
    mTop = top;
}

void KORRectangle::setRectangle(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    setPosition(left, top);
    mWidth = width;
    mHeight = height;
}
