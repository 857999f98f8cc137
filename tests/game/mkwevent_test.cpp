/*
 * Checks the table that maps ids 1 to 186 to events, and the handler that turns key messages of
 * the window into posted events. The window translates a virtual key into a key from 1 to 80, and
 * the handler adds it to a base: 26 for a key going down, giving 27 to 106, and 106 for a key
 * going up, giving 107 to 186. Recorders stand in for the machines that receive the events.
 * Opening creates the events and attaches the handler; closing removes both, along with the queued
 * messages.
 */
#include "game/mkwevent.h"
#include "machines/eca.h"
#include "tests/game/eventrecorder.h"
#include "tests/game/gamefixture.h"

#include <gmock/gmock.h>

#include <set>

namespace
{
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class Events : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        openEvents();
    }
    void TearDown() override
    {
        closeEvents();
        GameFixture::TearDown();
    }
};

TEST_F(Events, EveryIdentifierHasItsOwnEvent)
{
    // A set drops duplicates, so a size of 186 proves that no two ids share an event. A null would
    // count as one member, hence the separate check.
    std::set<ECAEvent*> events;
    for (int id = 1; id <= EVENT_COUNT; ++id)
        events.insert(eventByID(id));
    EXPECT_EQ(events.size(), 186u);
    EXPECT_FALSE(events.count(nullptr));
    for (ECAEvent* event : events)
        EXPECT_TRUE(createdEvents().count(event));
    EXPECT_EQ(eventByID(KEY_UP_EVENT_BASE + 80), eventByID(186)) << "the key-up event of F12";

    // The neighbours of the valid range fail an assertion; they do not return null.
    for (const int id : {0, 187})
    {
        const Failure failure = failureOf([id] { eventByID(id); });
        EXPECT_EQ(failure.text, "entry != fEventMap.end()");
        EXPECT_EQ(failure.fileName, "mkwevent.cpp");
    }
}

TEST_F(Events, KeyMessagesBecomeKeyEventsForEveryMachine)
{
    const struct
    {
        UINT message;
        WPARAM virtualKey;
        // The low word of a key message's LPARAM is its repeat count, and a key-down event is
        // posted for each repeat: 2 gives {41, 41}.
        LPARAM repeats;
        std::vector<int> events;
    } cases[] = {
        {WM_KEYDOWN, VK_RETURN, 1, {30}},
        {WM_KEYUP, VK_RETURN, 1, {110}},
        {WM_KEYDOWN, VK_ESCAPE, 1, {34}},
        {WM_KEYDOWN, VK_F1, 1, {95}},
        {WM_KEYDOWN, VK_F1 + 1, 1, {96}},
        {WM_KEYUP, VK_F12, 1, {186}},
        {WM_KEYDOWN, 0xE5, 1, {27}}, // outside the window's key table: key 1
        {WM_KEYUP, 0xE5, 1, {107}},
        {WM_KEYDOWN, VK_UP, 2, {41, 41}},
    };
    EventRecorder first;
    EventRecorder second;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.events.front());
        const int before = defaultProcessings();
        send(c.message, c.virtualKey, c.repeats);
        EXPECT_EQ(defaultProcessings(), before) << "a key message went on to the default processing";
        // Both machines receive the events; deliver runs the update that empties the queue.
        const std::vector<int> received = first.deliver();
        EXPECT_THAT(received, ElementsAreArray(c.events));
        EXPECT_THAT(second.deliver(), ElementsAreArray(c.events));
    }
}

TEST_F(Events, AnUnknownKeyIsAnError)
{
    // Called directly, since the window replaces a key outside its table with key 1 and would not
    // pass on these ids.
    MKWKeyEventHandler handler;
    EventRecorder recorder;
    for (const KORKeyID key : {0, 81, -1})
    {
        for (const bool down : {true, false})
        {
            const Failure failure = failureOf([&] {
                down ? handler.onKeyDown(*coreWindow(), key) : handler.onKeyUp(*coreWindow(), key);
            });
            EXPECT_EQ(failure.text, "Unknown key ID.");
            EXPECT_EQ(failure.fileName, "mkwevent.cpp");
        }
    }
    EXPECT_THAT(recorder.deliver(), IsEmpty());
    // Both ends of the key range are accepted: 26 + 80 is 106 and 106 + 1 is 107.
    EXPECT_TRUE(handler.onKeyDown(*coreWindow(), 80));
    EXPECT_TRUE(handler.onKeyUp(*coreWindow(), 1));
    EXPECT_THAT(recorder.deliver(), ElementsAre(106, 107));
}

TEST_F(Events, OtherMessagesAreNotHandled)
{
    MKWKeyEventHandler handler;
    EXPECT_FALSE(handler.onCharacter(*coreWindow(), 'a'));
    EXPECT_FALSE(handler.onPaint(*coreWindow()));
    EXPECT_FALSE(handler.onLeftButtonDown(*coreWindow()));
}

using EventModule = GameFixture;

// Uses the plain fixture, which leaves the events closed, because the test opens and closes them
// itself.
TEST_F(EventModule, CloseDropsQueuedMessagesAndTheHandler)
{
    const std::size_t eventsBefore = createdEvents().size();
    openEvents();
    EXPECT_EQ(createdEvents().size(), eventsBefore + 186);
    send(WM_KEYDOWN, VK_RETURN);
    postMessage(ECAMessage(eventByID(TICK_EVENT)));
    closeEvents();
    EXPECT_EQ(createdEvents().size(), eventsBefore);

    // A key after the close goes on to the default processing.
    const int before = defaultProcessings();
    send(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(defaultProcessings(), before + 1);

    // Opened again, nothing of before is delivered (a message left behind would name a destroyed event).
    openEvents();
    {
        // The inner scope destroys the recorder before the events are closed.
        EventRecorder recorder;
        EXPECT_THAT(recorder.deliver(), IsEmpty());
    }
    closeEvents();
}
} // namespace
