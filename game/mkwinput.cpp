/*
 * Wraps the input library's mouse and keyboard behind free functions and gathers typed text in one
 * buffer. openInput registers the buffer with the core's window, which then passes characters and
 * key presses to it, while the rest of the game reads the text through characterBuffer. The mouse
 * functions assert that the mouse is open.
 */
#include "game/mkwinput.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "input/npt.h"

namespace
{
constexpr std::size_t MAX_CHARACTER_COUNT = 20;

NPTMouse* fMouse = nullptr;
NPTKeyboard* fKeyboard = nullptr;
const PXTVector fStartPosition(0.0f, 0.0f);
const PXTVector fStartVelocity(4.0f, -4.0f);

MKWCharacterBuffer& buffer()
{
    // Created at the first call and alive until the program ends, so the text survives closing and
    // reopening the input.
    static MKWCharacterBuffer characterBuffer;
    return characterBuffer;
}

bool mouseIsOpen()
{
    return fMouse != nullptr;
}

bool keyboardIsOpen()
{
    return fKeyboard != nullptr;
}
} // namespace

MKWCharacterBuffer::MKWCharacterBuffer() : mText(" ")
{
}

bool MKWCharacterBuffer::onCharacter(KORWindow&, char character)
{
    // Goes through unsigned char, since a signed char would turn code 128 into a negative number
    // and then into a huge unsigned one.
    const unsigned code = static_cast<unsigned char>(character);
    // The space set by the constructor counts too: it leaves room for 19 more characters until the
    // buffer is emptied.
    if (32 <= code && code <= 128 && mText.size() < MAX_CHARACTER_COUNT)
    {
        mText += character;
        return true;
    }
    return false;
}

bool MKWCharacterBuffer::onKeyDown(KORWindow&, KORKeyID key)
{
    if (key != KEY_BACKSPACE)
        return false;
    // pop_back on an empty string is undefined. The key counts as handled either way.
    if (!mText.empty())
        mText.pop_back();
    return true;
}

const std::string& MKWCharacterBuffer::text() const
{
    return mText;
}

void MKWCharacterBuffer::empty()
{
    mText.clear();
}

void openInput()
{
    DBG_ASSERT(!mouseIsOpen());
    fMouse = inputLibrary()->openMouse(EXCLUSIVE_COOPERATIVE_MODE, fStartPosition, fStartVelocity);
    DBG_ASSERT(mouseIsOpen());
    DBG_ASSERT(!keyboardIsOpen());
    fKeyboard = inputLibrary()->openKeyboard(SHARED_COOPERATIVE_MODE);
    DBG_ASSERT(keyboardIsOpen());
    coreWindow()->addMessageHandler(&buffer());
}

void closeInput()
{
    // The handler goes first, so no more typing arrives during the close.
    coreWindow()->removeMessageHandler(&buffer());
    DBG_ASSERT(keyboardIsOpen());
    inputLibrary()->closeKeyboard(fKeyboard);
    fKeyboard = nullptr;
    DBG_ASSERT(mouseIsOpen());
    inputLibrary()->closeMouse(fMouse);
    fMouse = nullptr;
}

bool mouseButtonIsDown(int button)
{
    DBG_ASSERT(mouseIsOpen());
    return fMouse->buttonIsDown(button);
}

PXTVector mousePosition()
{
    DBG_ASSERT(mouseIsOpen());
    return fMouse->position();
}

void setMousePosition(const PXTVector& position)
{
    DBG_ASSERT(mouseIsOpen());
    fMouse->setPosition(position);
}

void setMouseVelocity(int velocityID)
{
    DBG_ASSERT(mouseIsOpen());
    switch (velocityID)
    {
    case LOW_MOUSE_VELOCITY:
        fMouse->setVelocity(PXTVector(2.0f, -2.0f));
        break;
    case MEDIUM_MOUSE_VELOCITY:
        fMouse->setVelocity(PXTVector(4.0f, -4.0f));
        break;
    case HIGH_MOUSE_VELOCITY:
        fMouse->setVelocity(PXTVector(6.0f, -6.0f));
        break;
    default:
        DBG_ERROR("Unknown mouse velocity.");
    }
}

const std::string& characterBuffer()
{
    // A reference to the live text, which later typing changes; copy it to keep its present state.
    return buffer().text();
}

void emptyCharacterBuffer()
{
    buffer().empty();
}
