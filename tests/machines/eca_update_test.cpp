/*
 * Checks what one call of updateMachines does and in which order, and how machines are started,
 * timed and collected. A rig builds machines whose actions, conditions and processes write a line
 * such as "in:F m1@F" to its log when they run, and the tests compare that log with the expected
 * sequence. Starting a machine already logs its entry action, so tests usually clear the log
 * before the update they look at. Machines still running at the end of a test are stopped by the
 * rig's destructor.
 */
#include "tests/machines/ecarig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

// Processes of every machine, then the clocks, then the messages, then the
// collection of the machines that stand in their final state.
TEST(Update, RunsProcessesClocksMessagesThenCollection)
{
    Rig rig;
    ECAEvent* e = rig.event();
    ECAState* a = rig.state("A", {.recordProcess = true});
    // The process of F would be logged too, but no such line is expected: the machines reach F
    // after step 1 and are collected in step 4, before another step 1 comes.
    ECAState* f = rig.state("F", {.recordProcess = true});
    ECAMachineType* type = rig.type(a, f);
    rig.transition(type, a, e, rig.condition("e", true), &nullAction(), f);
    rig.start(type, "m1");
    rig.start(type, "m2");
    rig.broadcast(e);
    // From here each line also shows the time in the state, which makes the clock step visible
    // between the processes and the messages.
    rig.recordTime = true;
    rig.log.clear();

    // The processes still see time 0, the conditions see 0.5, and entering F sets the time back to
    // 0. One machine handles the message completely before the next one gets it, but both are
    // collected only after all messages.
    updateMachines(0.5);

    const Log expected{
        "proc:A m1@A t=0", "proc:A m2@A t=0",                                 // step 1
        "if:e m1@A t=0.5", "out:A m1@A t=0.5", "in:F m1@F t=0",               // step 3
        "if:e m2@A t=0.5", "out:A m2@A t=0.5", "in:F m2@F t=0",
        "out:F m1@F t=0",  "out:F m2@F t=0",                                  // step 4
    };
    EXPECT_EQ(rig.log, expected);
    EXPECT_TRUE(runningMachines().empty());
}

// Messages posted by a process (step 1) or by an entry action (step 3) join
// the back of the queue and reach every machine in the same update.
TEST(Update, DeliversMessagesPostedMeanwhileInQueueOrder)
{
    Rig rig;
    ECAEvent* e1 = rig.event();
    ECAEvent* e2 = rig.event();
    ECAEvent* e3 = rig.event();
    ECAEvent* e4 = rig.event();
    ECAState* a = rig.state("A");
    ECAState* b = rig.state("B", {.postOnEntry = e3});
    ECAState* watching = rig.state("W", {.postFromProcess = e4});
    ECAState* f = rig.state("F");
    ECAMachineType* poster = rig.type(a, f);
    ECAMachineType* watcher = rig.type(watching, f);
    rig.transition(poster, a, e1, rig.condition("E1", true), &nullAction(), b);
    // The order of this table does not decide the order of delivery; only the queue does.
    const std::pair<ECAEvent*, const char*> seen[] = {{e1, "E1"}, {e2, "E2"}, {e3, "E3"}, {e4, "E4"}};
    for (const auto& [event, name] : seen)
    {
        // One condition serves both types, and the machine name in the log line tells them apart.
        // It answers false, so the event is seen without moving anyone.
        RecordingCondition* condition = rig.condition(name, false);
        rig.transition(poster, b, event, condition, &nullAction(), f);
        rig.transition(watcher, watching, event, condition, &nullAction(), f);
    }
    rig.start(poster, "m1");
    rig.start(watcher, "m2");
    rig.broadcast(e1);
    rig.broadcast(e2);
    rig.log.clear();

    // The queue starts as e1, e2. The process of m2 adds e4 in step 1, and the entry into B adds
    // e3 only while e1 is delivered, so e4 comes before e3.
    updateMachines(0.0);

    // B also listens for e1, yet no line "if:E1 m1@B" follows: the message that moved m1 into B is
    // not offered to it again there.
    const Log expected{
        "proc:W m2@W",                                         // posts E4
        "if:E1 m1@A", "out:A m1@A", "in:B m1@B", "if:E1 m2@W", // B's entry posts E3
        "if:E2 m1@B", "if:E2 m2@W",                            //
        "if:E4 m1@B", "if:E4 m2@W",                            //
        "if:E3 m1@B", "if:E3 m2@W",
    };
    EXPECT_EQ(rig.log, expected);
}

// A machine that reaches its final state still receives the rest of the
// update's messages there; the final state's exit action runs at collection,
// and what it posts waits for the next update.
TEST(Update, CollectsAFinishedMachineAtTheEndOfTheSameUpdate)
{
    Rig rig;
    ECAEvent* e1 = rig.event();
    ECAEvent* e2 = rig.event();
    ECAEvent* e3 = rig.event();
    ECAState* a = rig.state("A");
    ECAState* f = rig.state("F", {.postOnExit = e3});
    ECAState* watching = rig.state("W");
    ECAState* unused = rig.state("U");
    ECAMachineType* finishing = rig.type(a, f);
    // The final state U has no transition leading to it, so m2 keeps running and can witness the
    // later messages.
    ECAMachineType* watcher = rig.type(watching, unused);
    rig.transition(finishing, a, e1, f);
    const std::pair<ECAEvent*, const char*> seen[] = {{e1, "E1"}, {e2, "E2"}, {e3, "E3"}};
    for (const auto& [event, name] : seen)
    {
        RecordingCondition* condition = rig.condition(name, false);
        // Gives the final state a listener for each event; without it, messages arriving in F
        // would leave no trace in the log.
        rig.transition(finishing, f, event, condition, &nullAction(), f);
        rig.transition(watcher, watching, event, condition, &nullAction(), watching);
    }
    NamedMachine* m1 = rig.start(finishing, "m1");
    rig.start(watcher, "m2");
    rig.broadcast(e1);
    rig.broadcast(e2);
    rig.log.clear();

    updateMachines(0.0);
    // E1 moves m1 to F and is not tried again there, while E2 reaches it in F. The last line comes
    // from the collection, after m2 has seen E2.
    EXPECT_EQ(rig.log, (Log{"out:A m1@A", "in:F m1@F", "if:E1 m2@W", "if:E2 m1@F", "if:E2 m2@W", "out:F m1@F"}));
    EXPECT_EQ(rig.running(), (std::vector<std::string>{"m2"}));
    // The machine has been collected by now, so m1 serves only as a key for the lookup and must
    // not be dereferenced.
    EXPECT_EQ(finishing->machines().count(m1), 0u);

    rig.log.clear();
    updateMachines(0.0);
    // E3 was posted by the exit action of F after the message step. It stayed queued and now finds
    // only m2.
    EXPECT_EQ(rig.log, (Log{"if:E3 m2@W"}));
}

TEST(Update, BroadcastsInStartOrderAndKeepsItAfterACollection)
{
    Rig rig;
    ECAEvent* e = rig.event();
    ECAEvent* stop = rig.event();
    ECAState* a = rig.state("A");
    ECAState* f = rig.state("F");
    ECAMachineType* staying = rig.type(a, f);
    ECAMachineType* stopping = rig.type(a, f);
    RecordingCondition* seen = rig.condition("seen", false);
    rig.transition(staying, a, e, seen, &nullAction(), a);
    rig.transition(stopping, a, e, seen, &nullAction(), a);
    rig.transition(stopping, a, stop, f);
    // The names are not in alphabetical order, so sorting by name could not pass for start order.
    // The machine that stops, d, stands in the middle, so its removal would expose a collection
    // that reorders the rest.
    const char* names[] = {"c", "a", "d", "b"};
    for (const char* name : names)
        rig.start(std::string(name) == "d" ? stopping : staying, name);
    // The order of the two posts matters: d must see e while it is still in A, before stop moves
    // it to its final state.
    rig.broadcast(e);
    rig.broadcast(stop);
    rig.log.clear();

    updateMachines(0.0);
    // Only the condition lines are compared, because stopping d also logs an exit and an entry.
    EXPECT_EQ(linesStartingWith(rig.log, "if:"), (Log{"if:seen c@A", "if:seen a@A", "if:seen d@A", "if:seen b@A"}));
    EXPECT_EQ(rig.running(), (std::vector<std::string>{"c", "a", "b"}));

    rig.log.clear();
    rig.broadcast(e);
    updateMachines(0.0);
    EXPECT_EQ(rig.log, (Log{"if:seen c@A", "if:seen a@A", "if:seen b@A"}));
}

namespace
{
// Logs whether the machine is listed yet.
class ListingProbe : public ECAAction
{
public:
    ListingProbe(Log& log, ECAEvent* post) : mLog(log), mPost(post) {}
    void operator()(ECAMachine& machine) override
    {
        const ECAMachineList& list = runningMachines();
        // Searches by address, so this asks about this very machine and not about one of the same
        // type.
        const bool listed = std::find(list.begin(), list.end(), &machine) != list.end();
        mLog.push_back(listed ? "entry listed" : "entry unlisted");
        postMessage(ECAMessage(mPost));
    }
    ECAClonable* clone() const override { return new ListingProbe(mLog, mPost); }

private:
    // The log belongs to the rig, so the probe may run only while the rig exists.
    Log& mLog;
    ECAEvent* mPost;
};
} // namespace

// The initial entry action runs once, before the machine is listed; what it
// posts and what is posted later reach the machine in the next update.
TEST(Start, EntersTheInitialStateOnceThenListsTheMachine)
{
    std::unique_ptr<ListingProbe> probe; // outlives the rig's machine type
    Rig rig;
    ECAEvent* fromEntry = rig.event();
    ECAEvent* later = rig.event();
    // The probe needs the rig's log and can be made only now, but its pointer is declared before
    // the rig and is therefore destroyed after it. The machine type gives back its use of the
    // probe while the rig is destroyed, so the probe must still exist then.
    probe = std::make_unique<ListingProbe>(rig.log, fromEntry);
    ECAState* a = rig.state("A", {.duration = 1.5, .entryAction = probe.get()});
    ECAMachineType* type = rig.type(a, rig.state("F"));
    rig.transition(type, a, fromEntry, rig.condition("fromEntry", false), &nullAction(), a);
    rig.transition(type, a, later, rig.condition("later", false), &nullAction(), a);

    NamedMachine* m = rig.start(type, "m");
    // Exactly one line shows both that the entry action ran once and that it ran before the
    // listing.
    EXPECT_EQ(rig.log, (Log{"entry unlisted"}));
    EXPECT_EQ(rig.running(), (std::vector<std::string>{"m"}));
    EXPECT_EQ(type->machines(), ECAMachineSet{m});
    EXPECT_EQ(m->currentState(), a);
    EXPECT_EQ(m->timeInState(), 0.0);
    EXPECT_EQ(m->stateDuration(), 1.5);
    EXPECT_EQ(m->referenceCount(), 1);

    rig.broadcast(later);
    rig.log.clear();
    updateMachines(0.0);
    // The message from the entry action was queued during the start, before the later broadcast,
    // and keeps its place.
    EXPECT_EQ(rig.log, (Log{"if:fromEntry m@A", "if:later m@A"}));
}

namespace
{
// One row of the expiry table: a state's duration, the fixed time step, and the update in which
// the state must be left.
struct ExpiryCase
{
    const char* name;
    double duration;
    double step;
    int firingUpdate; // the first update whose tick fires
};

// The test library finds this function by argument lookup, so it has to be in the namespace of
// ExpiryCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const ExpiryCase& c, std::ostream* os)
{
    *os << c.name;
}

class Expiry : public ::testing::TestWithParam<ExpiryCase>
{
};
} // namespace

// The clock advances before the tick is delivered, so the tick of the update
// at which the accumulated steps reach the duration fires, and none before.
TEST_P(Expiry, FiresOnTheTickAtWhichTheStepsReachTheDuration)
{
    const ExpiryCase& c = GetParam();
    Rig rig;
    ECAEvent* tick = rig.event();
    ECAState* a = rig.state("A", {.duration = c.duration});
    ECAState* b = rig.state("B");
    ECAMachineType* type = rig.type(a, rig.state("F"));
    rig.transition(type, a, tick, &stateIsExpired(), &nullAction(), b);
    NamedMachine* m = rig.start(type, "m");

    int update = 0;
    // The limit ends the loop if the state never expires. It lies above the largest expected
    // value, 80, so such a failure shows up as 100.
    while (m->currentState() == a && update < 100)
    {
        ++update;
        rig.broadcast(tick);
        updateMachines(c.step);
    }
    EXPECT_EQ(update, c.firingUpdate);
}

// The expected update is the first at which the accumulated time is at least the duration. Steps
// of 6 give 18 after three updates and 24 after four, so 20 is passed at the fourth. Reaching it
// exactly is enough, as 4 times 5 and even 0 against 0 show. The step 0.25 is exact in binary, so
// 80 of them add up to exactly 20.
INSTANTIATE_TEST_SUITE_P(StateIsExpired, Expiry,
                         ::testing::Values(ExpiryCase{"ExactSteps", 20.0, 5.0, 4},
                                           ExpiryCase{"OneLongStep", 20.0, 20.0, 1},
                                           ExpiryCase{"PassingSteps", 20.0, 6.0, 4},
                                           ExpiryCase{"FrameSteps", 20.0, 0.25, 80},
                                           ExpiryCase{"ZeroDurationAtOnce", 0.0, 0.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two timed states take turns; each one's time counts from its own entry.
TEST(StateIsExpired, CountsFromTheEntryIntoTheState)
{
    Rig rig;
    ECAEvent* tick = rig.event();
    ECAState* a = rig.state("A", {.duration = 20.0});
    ECAState* b = rig.state("B", {.duration = 20.0});
    ECAMachineType* type = rig.type(a, rig.state("F"));
    rig.transition(type, a, tick, &stateIsExpired(), &nullAction(), b);
    rig.transition(type, b, tick, &stateIsExpired(), &nullAction(), a);
    rig.start(type, "m");

    std::vector<std::string> entries;
    // Steps of 5 reach 20 at update 4, and B starts from 0 there, so the next changes come at 8
    // and 12. If the time were carried over, B would already expire at update 5.
    for (int update = 1; update <= 12; ++update)
    {
        // Also removes the entry line written by the start, which belongs to no update.
        rig.log.clear();
        rig.broadcast(tick);
        updateMachines(5.0);
        for (const std::string& line : linesStartingWith(rig.log, "in:"))
            entries.push_back(std::to_string(update) + " " + line);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"4 in:B m@B", "8 in:A m@A", "12 in:B m@B"}));
}

TEST(ClearMessages, DropsEveryMessageWithoutDeliveringIt)
{
    Rig rig;
    ECAEvent* e = rig.event();
    ECAState* a = rig.state("A");
    ECAMachineType* type = rig.type(a, rig.state("F"));
    // The condition logs whenever it is asked, so an empty log at the end proves that no message
    // was delivered.
    rig.transition(type, a, e, rig.condition("seen", true), &nullAction(), a);
    rig.start(type, "m");
    rig.log.clear();

    // With the queue empty, the count taken next is a baseline free of waiting messages. Each
    // broadcast then adds one use, and clearing must bring the count back to it.
    clearMessages();
    const std::int32_t uses = e->referenceCount();
    for (int i = 0; i < 3; ++i)
        rig.broadcast(e);
    EXPECT_EQ(e->referenceCount(), uses + 3);
    clearMessages();
    EXPECT_EQ(e->referenceCount(), uses);
    updateMachines(0.0);
    EXPECT_TRUE(rig.log.empty());
}
