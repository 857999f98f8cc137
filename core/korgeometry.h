/*
 * Plain value classes over signed 32-bit fields: a point is a pair, a rectangle a corner plus a
 * size. Getters for several values write through reference parameters, and setters replace fields
 * without checking them.
 */
#pragma once

// Integer points (also sizes) and rectangles of the window.

#include <cstdint>

class KORPoint
{
public:
    // There is no default constructor, so both coordinates must be given.
    KORPoint(std::int32_t x, std::int32_t y);

    std::int32_t x() const;
    std::int32_t y() const;
    void coordinates(std::int32_t& x, std::int32_t& y) const;
    void setX(std::int32_t x);
    void setY(std::int32_t y);
    void setCoordinates(std::int32_t x, std::int32_t y);

private:
    std::int32_t mX;
    std::int32_t mY;
};

// Right and bottom are inclusive: (0, 0, 800, 600) ends at 799, 599.
class KORRectangle
{
public:
    KORRectangle(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    std::int32_t left() const;
    std::int32_t top() const;
    std::int32_t width() const;
    std::int32_t height() const;
    // Derived from left and width, so there is no setter; change the width to move this edge
    // alone.
    std::int32_t right() const;
    std::int32_t bottom() const;
    // False only when the width or the height is negative.
    bool isValid() const;
    void position(std::int32_t& left, std::int32_t& top) const;
    void size(std::int32_t& width, std::int32_t& height) const;
    void rectangle(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) const;

    void setLeft(std::int32_t left);
    void setTop(std::int32_t top);
    void setWidth(std::int32_t width);
    void setHeight(std::int32_t height);
    void setPosition(std::int32_t left, std::int32_t top);
    void setRectangle(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

private:
    std::int32_t mLeft;
    std::int32_t mTop;
    std::int32_t mWidth;
    std::int32_t mHeight;
};
