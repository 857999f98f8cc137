/*
 * Checks the lookups that turn SDL keys and text into Windows virtual keys, control characters,
 * DirectInput codes and code page 1252 bytes. No window or device is needed: the tests hand inputs
 * to the functions and compare the answers. In the three key lookups 0 means that there is nothing
 * to report, so the tables also hold keys that must give 0.
 */
#include "platform/dinput8.h"
#include "platform/sdl/keytables.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// One call of virtualKey with its answer. The key is what the layout makes of it, the scancode its
// position on the keyboard; the modifiers matter for the keypad, whose keys change with Num Lock.
struct KeyCase
{
    SDL_Keycode key;
    SDL_Scancode scancode;
    Uint16 modifiers;
    WPARAM virtualKey;
};

TEST(KeyTables, VirtualKeysOfTheKeysTheSystemTellsApart)
{
    // Keypad 0 is 96 under KMOD_NUM and VK_INSERT without it; keypad 5 has no second meaning and
    // gives 0 then. Modifier keys lose their side: right Shift is 16, left Ctrl 17.
    const KeyCase cases[] = {
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 8},  {SDLK_TAB, SDL_SCANCODE_TAB, 0, 9},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13},       {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 13},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, 16},       {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, 17},
        {SDLK_RALT, SDL_SCANCODE_RALT, 0, 18},           {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 32},         {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, 33},
        {SDLK_HOME, SDL_SCANCODE_HOME, 0, 36},           {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 37},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 40},           {SDLK_INSERT, SDL_SCANCODE_INSERT, 0, 45},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 46},
        // Digits by position, whatever the layout makes of them (here a French layout's '&').
        {SDLK_AMPERSAND, SDL_SCANCODE_1, 0, '1'},        {SDLK_0, SDL_SCANCODE_0, 0, '0'},
        // Letters by the layout (a German Z sits where a US Y is).
        {SDLK_z, SDL_SCANCODE_Y, 0, 'Z'},                {SDLK_a, SDL_SCANCODE_A, KMOD_SHIFT, 'A'},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 96},    {SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NUM, 105},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0, VK_INSERT},    {SDLK_KP_1, SDL_SCANCODE_KP_1, 0, VK_END},
        {SDLK_KP_2, SDL_SCANCODE_KP_2, 0, VK_DOWN},      {SDLK_KP_5, SDL_SCANCODE_KP_5, 0, 0},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 0, VK_PRIOR},     {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 110},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 46}, {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, 106},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 107},    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, 109},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, 111}, {SDLK_F1, SDL_SCANCODE_F1, 0, 112},
        {SDLK_F12, SDL_SCANCODE_F12, 0, 123},            {SDLK_F13, SDL_SCANCODE_F13, 0, 0},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0, 0},    {SDLK_COMMA, SDL_SCANCODE_COMMA, 0, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(sdlkeys::virtualKey(c.key, c.scancode, c.modifiers), c.virtualKey)
            << SDL_GetKeyName(c.key) << " modifiers " << c.modifiers;
}

TEST(KeyTables, ControlCharactersOfKeyDowns)
{
    EXPECT_EQ(sdlkeys::controlCharacter(VK_BACK, 0), 8u);
    EXPECT_EQ(sdlkeys::controlCharacter(VK_TAB, 0), 9u);
    EXPECT_EQ(sdlkeys::controlCharacter(VK_RETURN, 0), 13u);
    EXPECT_EQ(sdlkeys::controlCharacter(VK_ESCAPE, KMOD_SHIFT), 27u);
    // Ctrl with a letter gives the letter's place in the alphabet: 'A' is 65, and 65 - 64 = 1; 'Z'
    // is 90 and gives 26. Either Ctrl key will do.
    EXPECT_EQ(sdlkeys::controlCharacter('A', KMOD_LCTRL), 1u);
    EXPECT_EQ(sdlkeys::controlCharacter('Z', KMOD_RCTRL), 26u);
    EXPECT_EQ(sdlkeys::controlCharacter('A', 0), 0u);                        // text input makes 'a'
    // With right Alt held as well the key types a character, so a control character here would
    // come on top of the text.
    EXPECT_EQ(sdlkeys::controlCharacter('A', KMOD_LCTRL | KMOD_RALT), 0u);   // AltGr
    EXPECT_EQ(sdlkeys::controlCharacter(VK_F1, KMOD_LCTRL), 0u);
    EXPECT_EQ(sdlkeys::controlCharacter('5', KMOD_LCTRL), 0u);
}

TEST(KeyTables, EveryKeyOfTheKeyboardTableHasItsDirectInputCode)
{
    // The codes follow position, not the alphabet: the row from Q to P runs from 0x10 to 0x19.
    // Keys that double another have the high bit added: left Ctrl is 0x1D, right Ctrl 0x9D. The
    // grave key is not in the table and gives 0.
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_1, 0x02},          {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_Q, 0x10},            {SDL_SCANCODE_P, 0x19},          {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_L, 0x26},            {SDL_SCANCODE_Z, 0x2C},          {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_CAPSLOCK, 0x3A},     {SDL_SCANCODE_F10, 0x44},        {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_5, 0x4C},       {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_EQUALS, 0x8D},    {SDL_SCANCODE_RCTRL, 0x9D},      {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_PRINTSCREEN, 0xB7},  {SDL_SCANCODE_PAUSE, 0xC5},      {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},     {SDL_SCANCODE_DELETE, 0xD3},     {SDL_SCANCODE_GRAVE, 0},
    };
    for (const auto& [scancode, dik] : cases)
        EXPECT_EQ(sdlkeys::dikCode(scancode), dik) << SDL_GetScancodeName(scancode);

    // 94 keys, each with a code of its own.
    std::set<int> codes;
    // Goes through all scancodes, so that a code given to two keys shows as a failed insert. Zeros
    // are skipped as keys without a code. Adding or dropping a key changes the count expected
    // below.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    {
        if (const int dik = sdlkeys::dikCode(static_cast<SDL_Scancode>(s)))
        {
            EXPECT_TRUE(codes.insert(dik).second) << "code " << dik << " twice";
        }
    }
    EXPECT_EQ(codes.size(), 94u);
}

TEST(KeyTables, TextBecomesCodePage1252)
{
    // UTF-8 goes in and one byte a character comes out; plain ASCII stays as it is.
    EXPECT_EQ(sdlkeys::codePage1252("Az 9~"), "Az 9~");
    EXPECT_EQ(sdlkeys::codePage1252("\xE2\x82\xAC"), "\x80");                   // euro sign
    EXPECT_EQ(sdlkeys::codePage1252("\xC3\xA9\xC3\xBF\xC2\xA0"), "\xE9\xFF\xA0"); // é ÿ no-break space
    EXPECT_EQ(sdlkeys::codePage1252("\xC5\x92\xE2\x80\x9C"), "\x8C\x93");       // Œ “
    // One '?' stands for a whole character, whatever its length: two bytes and four bytes here
    // give two marks, not six.
    EXPECT_EQ(sdlkeys::codePage1252("\xD0\x96\xF0\x9F\x98\x80"), "??");          // Cyrillic, emoji
    EXPECT_EQ(sdlkeys::codePage1252("\xC2\x81"), "?");                           // a C1 control
    // The first two bytes of a three-byte character give a single '?', and the text before them is
    // kept.
    EXPECT_EQ(sdlkeys::codePage1252("a\xE2\x82"), "a?");                         // cut sequence
}
} // namespace
