#pragma once

// Identifiers and constants shared by the play field's units.

// The play field's value of pi.
constexpr double PI = 3.141592654;

// Sizes of blobs and explosions: valid strictly between MIN_SIZE_ID and MAX_SIZE_ID.
class MKWSizeIDs
{
public:
    static constexpr int MIN_SIZE_ID = 0;
    static constexpr int SMALL_SIZE = 1;
    static constexpr int MEDIUM_SIZE = 2;
    static constexpr int LARGE_SIZE = 3;
    static constexpr int MAX_SIZE_ID = 4;

    static constexpr bool isValidID(int id) { return MIN_SIZE_ID < id && id < MAX_SIZE_ID; }
};

// Colours of objects and explosions: valid strictly between MIN_COLOR_ID and MAX_COLOR_ID.
class MKWColorIDs
{
public:
    static constexpr int MIN_COLOR_ID = 0;
    static constexpr int RED = 1;
    static constexpr int GREEN = 2;
    static constexpr int BLUE = 3;
    static constexpr int PURPLE = 4;
    static constexpr int YELLOW = 5;
    static constexpr int WHITE = 6;
    static constexpr int MAX_COLOR_ID = 7;

    static constexpr bool isValidID(int id) { return MIN_COLOR_ID < id && id < MAX_COLOR_ID; }
};

// Kinds of the objects that own a physics shape.
constexpr int SHIELD_OBJECT = 1;
constexpr int BLOB_OBJECT = 2;
constexpr int BULLET_OBJECT = 3;
constexpr int PILL_OBJECT = 4;
