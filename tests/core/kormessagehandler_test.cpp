/*
 * Runs one table of handler calls against the adapter, which answers false to each, and against
 * the list, which passes a call on to its registered handlers and combines their answers. Each
 * table entry pairs the call with the text RecordingHandler notes for it, so the same string is
 * both the expected record and the failure message. The remaining tests cover registration: a
 * handler added twice, its removal, and handlers that outlive their list.
 */
#include "core/kormessagehandler.h"
#include "tests/core/recordinghandler.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace
{
using testing::ElementsAre;

// A window for the handlers to be called with; the list never looks at it.
class NoWindow : public KORWindowBase
{
public:
    NoWindow() : KORWindowBase(nullptr) {}
    void setTitle(const char*) override {}
    void setPosition(const KORPoint&) override {}
    void setSize(const KORPoint&) override {}
    void setRectangle(const KORRectangle&) override {}
    void setState(int) override {}
    const char* title() const override { return ""; }
    KORPoint position() const override { return KORPoint(0, 0); }
    KORPoint size() const override { return KORPoint(0, 0); }
    KORRectangle rectangle() const override { return KORRectangle(0, 0, 0, 0); }
    int state() const override { return WINDOW_STATE_NORMAL; }
    KORPoint clientPosition() const override { return KORPoint(0, 0); }
    KORPoint clientSize() const override { return KORPoint(0, 0); }
    KORRectangle clientRectangle() const override { return KORRectangle(0, 0, 0, 0); }
};

struct Operation
{
    // Must equal the text RecordingHandler builds for this invocation, character for character,
    // because the list test compares it with the recorded entry.
    const char* call;
    std::function<bool(KORMessageHandler&, KORWindow&)> invoke;
};

// Built on first use and then shared by the tests. The lambdas can name point without capturing it
// because it has static storage duration, so it is still there when they run after this function
// has returned.
const std::vector<Operation>& operations()
{
    // Two different coordinates, one of them negative, so that a swap or a lost sign shows in the
    // recorded "(7, -3)".
    static const KORPoint point(7, -3);
    // The character '\xE9' is negative where char is signed, but the recorder converts it through
    // unsigned char, so its entry reads 233 either way. Keys are recorded by number: renumbering
    // KEY_ESCAPE or KEY_RETURN breaks the entries with 8 and 4.
    static const std::vector<Operation> all = {
        {"onActivate", [](KORMessageHandler& h, KORWindow& w) { return h.onActivate(w); }},
        {"onActivateApp", [](KORMessageHandler& h, KORWindow& w) { return h.onActivateApp(w); }},
        {"onCharacter(233)", [](KORMessageHandler& h, KORWindow& w) { return h.onCharacter(w, '\xE9'); }},
        {"onDestroy", [](KORMessageHandler& h, KORWindow& w) { return h.onDestroy(w); }},
        {"onDeactivate", [](KORMessageHandler& h, KORWindow& w) { return h.onDeactivate(w); }},
        {"onDeactivateApp", [](KORMessageHandler& h, KORWindow& w) { return h.onDeactivateApp(w); }},
        {"onKeyDown(8)", [](KORMessageHandler& h, KORWindow& w) { return h.onKeyDown(w, KEY_ESCAPE); }},
        {"onKeyUp(4)", [](KORMessageHandler& h, KORWindow& w) { return h.onKeyUp(w, KEY_RETURN); }},
        {"onLeftButtonDoubleClick", [](KORMessageHandler& h, KORWindow& w) { return h.onLeftButtonDoubleClick(w); }},
        {"onLeftButtonDown", [](KORMessageHandler& h, KORWindow& w) { return h.onLeftButtonDown(w); }},
        {"onLeftButtonUp", [](KORMessageHandler& h, KORWindow& w) { return h.onLeftButtonUp(w); }},
        {"onMiddleButtonDoubleClick", [](KORMessageHandler& h, KORWindow& w) { return h.onMiddleButtonDoubleClick(w); }},
        {"onMiddleButtonDown", [](KORMessageHandler& h, KORWindow& w) { return h.onMiddleButtonDown(w); }},
        {"onMiddleButtonUp", [](KORMessageHandler& h, KORWindow& w) { return h.onMiddleButtonUp(w); }},
        {"onMouseMove(7, -3)", [](KORMessageHandler& h, KORWindow& w) { return h.onMouseMove(w, point); }},
        {"onMove(7, -3)", [](KORMessageHandler& h, KORWindow& w) { return h.onMove(w, point); }},
        {"onPaint", [](KORMessageHandler& h, KORWindow& w) { return h.onPaint(w); }},
        {"onRightButtonDoubleClick", [](KORMessageHandler& h, KORWindow& w) { return h.onRightButtonDoubleClick(w); }},
        {"onRightButtonDown", [](KORMessageHandler& h, KORWindow& w) { return h.onRightButtonDown(w); }},
        {"onRightButtonUp", [](KORMessageHandler& h, KORWindow& w) { return h.onRightButtonUp(w); }},
        {"onSize(7, -3)", [](KORMessageHandler& h, KORWindow& w) { return h.onSize(w, point); }},
    };
    return all;
}

TEST(MessageHandlerAdapter, HandlesNothing)
{
    KORMessageHandlerAdapter adapter;
    NoWindow window;
    for (const Operation& operation : operations())
        EXPECT_FALSE(operation.invoke(adapter, window)) << operation.call;
}

TEST(MessageHandlerList, WithoutHandlersAnswersFalse)
{
    KORMessageHandlerList list;
    NoWindow window;
    for (const Operation& operation : operations())
        EXPECT_FALSE(operation.invoke(list, window)) << operation.call;
}

// Every handler is called with the same arguments, whichever answers true.
TEST(MessageHandlerList, CallsEveryHandlerAndAnswersTrueIfAnyDid)
{
    NoWindow window;
    for (const Operation& operation : operations())
    {
        // Handlers and list are rebuilt for each round, so a record holds the calls of that round
        // alone. Whichever handler the list calls first, one round has it answer true; a list that
        // stopped there would leave the other handler's record empty.
        for (int handling = 0; handling < 3; ++handling)
        {
            // Two handlers in address order; handling 0: none answers true, 1: the first, 2: the second.
            auto handlers = std::make_unique<RecordingHandler[]>(2);
            handlers[0].answer = handling == 1;
            handlers[1].answer = handling == 2;
            KORMessageHandlerList list;
            // Added against their address order, so that the order of registration and the order
            // of addresses differ.
            list.addHandler(&handlers[1]);
            list.addHandler(&handlers[0]);
            EXPECT_EQ(operation.invoke(list, window), handling != 0) << operation.call;
            for (int i = 0; i < 2; ++i)
            {
                // ElementsAre with one argument also fixes the length, so a handler called twice
                // fails here too.
                EXPECT_THAT(handlers[i].calls, ElementsAre(operation.call));
                EXPECT_THAT(handlers[i].windows, ElementsAre(&window));
            }
        }
    }
}

TEST(MessageHandlerList, RegistersAHandlerOnce)
{
    NoWindow window;
    RecordingHandler handler(true);
    KORMessageHandlerList list;
    list.addHandler(&handler);
    // The answer would be true with one call or two, so the call count below is what shows that
    // the second registration added nothing.
    list.addHandler(&handler);
    EXPECT_TRUE(list.onPaint(window));
    EXPECT_EQ(handler.calls.size(), 1u);
    // One removal is enough after two registrations: the count stays at 1.
    list.removeHandler(&handler);
    EXPECT_FALSE(list.onPaint(window));
    EXPECT_EQ(handler.calls.size(), 1u);
    // Removing a handler that is no longer registered must pass without an exception.
    list.removeHandler(&handler);
}

TEST(MessageHandlerList, DeletingTheListLeavesTheHandlers)
{
    RecordingHandler handler;
    auto list = std::make_unique<KORMessageHandlerList>();
    list->addHandler(&handler);
    // The handler lives on the stack, so a list that deleted its handlers would free memory it
    // does not own. The call afterwards shows that the handler still works.
    list.reset();
    NoWindow window;
    EXPECT_FALSE(handler.onPaint(window));
    EXPECT_THAT(handler.calls, ElementsAre("onPaint"));
}
} // namespace
