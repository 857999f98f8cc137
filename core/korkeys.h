#pragma once

// Window key identifiers, 1 to 80, independent of the platform's key codes.

using KORKeyID = int;

constexpr KORKeyID KEY_UNKNOWN = 1;
constexpr KORKeyID KEY_BACKSPACE = 2;
constexpr KORKeyID KEY_RETURN = 4;
constexpr KORKeyID KEY_ESCAPE = 8;
constexpr KORKeyID KEY_UP = 15;
constexpr KORKeyID KEY_DOWN = 17;
constexpr KORKeyID KEY_F1 = 69;
constexpr KORKeyID KEY_F2 = 70;
