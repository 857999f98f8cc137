/*
 * Checks how scripted mouse reads become a position and button states, and how window messages
 * become text. The Input tests go through the module's functions, so a scripted read or posted
 * message takes effect only once updateCore() has run. The CharacterBuffer tests call a buffer's
 * window handlers directly and also check the returned flag, which tells whether the buffer took
 * the message. An Input test must leave the input open at its end, because TearDown closes it and
 * closing twice is a failure.
 */
#include "game/mkwinput.h"
#include "input/npt.h"
#include "tests/game/gamefixture.h"

#include <gmock/gmock.h>

namespace
{
using testing::Contains;

class Input : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        openInput();
        // A new buffer starts with one space, which would precede the typed text in every
        // comparison.
        emptyCharacterBuffer();
    }
    void TearDown() override
    {
        closeInput();
        GameFixture::TearDown();
    }

    // One read of the mouse that moved by (dx, dy), with the given button bytes.
    static void moveMouse(LONG dx, LONG dy, BYTE button1 = 0)
    {
        // Queued before updateCore(), which does the read. DirectInput marks a pressed button by
        // the 0x80 bit of its byte.
        fake::input().mouseStates.push_back(DIMOUSESTATE{dx, dy, 0, {button1, 0, 0, 0}});
        updateCore();
    }

    static void type(const std::string& characters)
    {
        // Without the cast, a character above 127 would be sign-extended into a huge WPARAM
        // wherever char is signed.
        for (const char c : characters)
            fake::post(windowHandle(), WM_CHAR, static_cast<unsigned char>(c), 1);
        updateCore();
    }
};

TEST_F(Input, OpensTheExclusiveMouseAtTheCentreWithMediumVelocityAndTheSharedKeyboard)
{
    EXPECT_EQ(inputLibrary()->mice().size(), 1u);
    EXPECT_EQ(inputLibrary()->keyboards().size(), 1u);
    const auto& calls = fake::input().script.calls;
    EXPECT_THAT(calls, Contains("Mouse.SetCooperativeLevel(0x15)"));
    EXPECT_THAT(calls, Contains("Keyboard.SetCooperativeLevel(0x16)"));
    EXPECT_FLOAT_EQ(mousePosition().x(), 0.0f);
    EXPECT_FLOAT_EQ(mousePosition().y(), 0.0f);
    // At the medium factor 4, dx = 3 gives x = 12 and dy = 2 gives y = -8: the device counts y
    // downwards, the position upwards.
    moveMouse(3, 2, 0x80);
    EXPECT_FLOAT_EQ(mousePosition().x(), 12.0f);
    EXPECT_FLOAT_EQ(mousePosition().y(), -8.0f);
    EXPECT_TRUE(mouseButtonIsDown(1));
    EXPECT_FALSE(mouseButtonIsDown(2));
    moveMouse(0, 0);
    EXPECT_FALSE(mouseButtonIsDown(1));

    // Later motion adds to the position set here: -100 + 4 = -96 and 50 - 4 = 46.
    setMousePosition(PXTVector(-100.0f, 50.0f));
    moveMouse(1, 1);
    EXPECT_FLOAT_EQ(mousePosition().x(), -96.0f);
    EXPECT_FLOAT_EQ(mousePosition().y(), 46.0f);
}

TEST_F(Input, TheVelocityScalesTheMotion)
{
    const struct
    {
        int id;
        float factor;
    } cases[] = {{LOW_MOUSE_VELOCITY, 2.0f}, {MEDIUM_MOUSE_VELOCITY, 4.0f}, {HIGH_MOUSE_VELOCITY, 6.0f}};
    for (const auto& c : cases)
    {
        setMousePosition(PXTVector(0.0f, 0.0f));
        setMouseVelocity(c.id);
        moveMouse(5, 3);
        EXPECT_FLOAT_EQ(mousePosition().x(), 5 * c.factor) << c.id;
        EXPECT_FLOAT_EQ(mousePosition().y(), -3 * c.factor) << c.id;
    }
    for (const int id : {0, 4})
    {
        const Failure failure = failureOf([id] { setMouseVelocity(id); });
        EXPECT_EQ(failure.text, "Unknown mouse velocity.");
        EXPECT_EQ(failure.fileName, "mkwinput.cpp");
    }
}

TEST_F(Input, OpeningAndClosingCheckTheState)
{
    // The failure's text is the condition that did not hold. It is raised before a second mouse is
    // made, so the count stays 1.
    const Failure again = failureOf([] { openInput(); });
    EXPECT_EQ(again.text, "!mouseIsOpen()");
    EXPECT_EQ(again.fileName, "mkwinput.cpp");
    EXPECT_EQ(inputLibrary()->mice().size(), 1u);

    closeInput();
    EXPECT_TRUE(inputLibrary()->mice().empty());
    EXPECT_TRUE(inputLibrary()->keyboards().empty());
    // Both devices are closed by now; the keyboard's condition is the one reported.
    EXPECT_EQ(failureOf([] { closeInput(); }).text, "keyboardIsOpen()");
    // The unary plus turns each lambda into a plain function pointer, which gives the list a
    // single element type.
    for (const auto& call : {+[] { mousePosition(); }, +[] { mouseButtonIsDown(1); },
                             +[] { setMousePosition(PXTVector()); }, +[] { setMouseVelocity(1); }})
        EXPECT_EQ(failureOf(call).text, "mouseIsOpen()");
    // TearDown closes the input, which would fail if it stayed closed.
    openInput();
}

TEST_F(Input, TheBufferTakesTypedCharactersThroughTheWindow)
{
    type("Ab1");
    EXPECT_EQ(characterBuffer(), "Ab1");

    // Backspace comes as a key and as character 8; only the key removes.
    fake::post(windowHandle(), WM_KEYDOWN, VK_BACK, 1);
    // If both messages removed a character, "Ab1" would end as "A".
    fake::post(windowHandle(), WM_CHAR, 8, 1);
    updateCore();
    EXPECT_EQ(characterBuffer(), "Ab");

    emptyCharacterBuffer();
    EXPECT_EQ(characterBuffer(), "");
}

TEST_F(Input, ACharacterBeyondTheTwentiethGoesToTheDefaultProcessing)
{
    type("abcdefghijklmnopqrst");
    EXPECT_EQ(characterBuffer().size(), 20u);
    // Read after the first twenty are in, so the difference counts only what "u" causes.
    const int before = defaultProcessings();
    type("u");
    EXPECT_EQ(characterBuffer(), "abcdefghijklmnopqrst");
    EXPECT_EQ(defaultProcessings(), before + 1);
}

TEST_F(Input, CloseRemovesTheBufferFromTheWindow)
{
    closeInput();
    type("x");
    EXPECT_EQ(characterBuffer(), "");
    // The result is "y" and not " y": reopening does not bring back the initial space.
    openInput();
    type("y");
    EXPECT_EQ(characterBuffer(), "y");
}

// Fresh buffers; the window is only passed through.
using CharacterBuffer = GameFixture;

TEST_F(CharacterBuffer, StartsWithOneSpace)
{
    KORWindow& window = *coreWindow();
    MKWCharacterBuffer buffer;
    EXPECT_EQ(buffer.text(), " ");
    EXPECT_TRUE(buffer.onCharacter(window, 'Z'));
    EXPECT_EQ(buffer.text(), " Z");
}

TEST_F(CharacterBuffer, TakesCodesFrom32To128)
{
    KORWindow& window = *coreWindow();
    const struct
    {
        unsigned code;
        bool taken;
    } cases[] = {{0, false}, {8, false}, {31, false}, {32, true}, {65, true},
                 {126, true}, {127, true}, {128, true}, {129, false}, {255, false}};
    for (const auto& c : cases)
    {
        MKWCharacterBuffer buffer;
        // Removes the initial space, so that a taken code leaves exactly one character and a
        // refused one leaves none.
        buffer.empty();
        EXPECT_EQ(buffer.onCharacter(window, static_cast<char>(c.code)), c.taken) << c.code;
        EXPECT_EQ(buffer.text(), c.taken ? std::string(1, static_cast<char>(c.code)) : "") << c.code;
    }
}

TEST_F(CharacterBuffer, HoldsAtMostTwentyCharacters)
{
    KORWindow& window = *coreWindow();
    MKWCharacterBuffer buffer;
    // Starts at 1 because the initial space counts towards the limit: 1 + 19 = 20.
    for (int i = 1; i < 20; ++i)
        EXPECT_TRUE(buffer.onCharacter(window, 'a'));
    EXPECT_EQ(buffer.text().size(), 20u);
    EXPECT_FALSE(buffer.onCharacter(window, 'b'));
    EXPECT_EQ(buffer.text(), " " + std::string(19, 'a'));
}

TEST_F(CharacterBuffer, BackspaceRemovesTheLastCharacter)
{
    KORWindow& window = *coreWindow();
    MKWCharacterBuffer buffer;
    buffer.onCharacter(window, 'a');
    EXPECT_TRUE(buffer.onKeyDown(window, KEY_BACKSPACE));
    EXPECT_EQ(buffer.text(), " ");
    EXPECT_TRUE(buffer.onKeyDown(window, KEY_BACKSPACE));
    EXPECT_EQ(buffer.text(), "");
    // The key counts as handled even with nothing to remove; the text just stays empty.
    EXPECT_TRUE(buffer.onKeyDown(window, KEY_BACKSPACE)) << "on an empty text";
    EXPECT_EQ(buffer.text(), "");
    buffer.onCharacter(window, 'a');
    EXPECT_FALSE(buffer.onKeyDown(window, KEY_RETURN));
    EXPECT_FALSE(buffer.onKeyUp(window, KEY_BACKSPACE));
    EXPECT_EQ(buffer.text(), "a");
}
} // namespace
