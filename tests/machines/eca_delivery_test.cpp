/*
 * Tests how posted messages reach state machines and which transitions they fire. Rig builds
 * events, states and machine types whose conditions and actions write to one log, with entries
 * such as "if:go m@A" for condition go asked of machine m in state A. Messages are not delivered
 * when posted but during the next updateMachines, so each test starts its machines, clears the
 * log, posts, updates and compares the whole log. Comparing everything also proves that nothing
 * else was asked or run.
 */
#include "tests/machines/ecarig.h"

#include "tests/graphics/failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <ostream>

namespace
{
// One transition out of A, leading either back to A or on to B, with the log it must leave and the
// state duration expected afterwards.
struct FiringCase
{
    const char* name;
    bool toSelf;
    Log expected;
    double durationAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const FiringCase& c, std::ostream* os)
{
    *os << c.name;
}

class Firing : public ::testing::TestWithParam<FiringCase>
{
};
} // namespace

// Exit action and transition action in the old state, then the new state with
// its clock restarted, then its entry action; a self-transition is no exception.
TEST_P(Firing, RunsExitThenActionThenEntryOfTheNewState)
{
    const FiringCase& c = GetParam();
    Rig rig;
    ECAEvent* go = rig.event();
    // A and B have different durations, so stateDuration reveals whose duration is in force after
    // the transition.
    ECAState* a = rig.state("A", {.duration = 1.0});
    ECAState* b = rig.state("B", {.duration = 3.0});
    ECAState* f = rig.state("F");
    ECAMachineType* type = rig.type(a, f);
    rig.transition(type, a, go, rig.condition("go", true), rig.action("t"), c.toSelf ? a : b);
    NamedMachine* m = rig.start(type, "m");
    // Adds the time in state to the entries. The log is then cleared to drop what starting the
    // machine wrote.
    rig.recordTime = true;
    rig.log.clear();

    updateMachines(0.5);
    rig.broadcast(go);
    // Time advances before the message is delivered: the condition already sees 0.5 + 0.25 = 0.75.
    // That is still below A's duration of 1.0, so the event causes the transition and not the
    // clock.
    updateMachines(0.25);

    EXPECT_EQ(rig.log, c.expected);
    EXPECT_EQ(m->currentState(), c.toSelf ? a : b);
    // Exactly zero: none of the 0.25 seconds of this update is carried into the new state.
    EXPECT_EQ(m->timeInState(), 0.0);
    EXPECT_EQ(m->stateDuration(), c.durationAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, Firing,
    ::testing::Values(FiringCase{"ToOtherState",
                                 false,
                                 {"if:go m@A t=0.75", "out:A m@A t=0.75", "do:t m@A t=0.75", "in:B m@B t=0"},
                                 3.0},
                      FiringCase{"ToSelf",
                                 true,
                                 {"if:go m@A t=0.75", "out:A m@A t=0.75", "do:t m@A t=0.75", "in:A m@A t=0"},
                                 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
// first and second are the answers of the two competing conditions. timeAfter is 0.0 where a
// transition restarts the clock, and 0.5, the length of the update, where the machine stays in A.
struct ChoiceCase
{
    const char* name;
    bool first;
    bool second;
    bool unknownEvent; // deliver an event without any row
    Log expected;
    const char* stateAfter;
    double timeAfter;
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Choice : public ::testing::TestWithParam<ChoiceCase>
{
};
} // namespace

// Only the rows of (current state, event) are tried, in the order added; the
// first whose condition holds fires and the conditions behind it are not asked.
TEST_P(Choice, FiresTheFirstRowOfTheKeyWhoseConditionHolds)
{
    const ChoiceCase& c = GetParam();
    Rig rig;
    ECAEvent* e = rig.event();
    ECAEvent* other = rig.event();
    ECAEvent* unknown = rig.event();
    ECAState* a = rig.state("A");
    ECAState* b = rig.state("B");
    ECAState* cState = rig.state("C");
    ECAState* f = rig.state("F");
    ECAMachineType* type = rig.type(a, f);
    // A decoy for the right state but another event. Its condition holds and it was added first,
    // so matching by state alone would fire it.
    rig.transition(type, a, other, rig.condition("otherEvent", true), rig.action("x"), f);
    rig.transition(type, a, e, rig.condition("first", c.first), rig.action("1"), b);
    // A decoy for the right event but another state, placed between the two real rows. It also
    // shows that one message fires once: after a move to B this row would match, yet the expected
    // log ends with the entry into B.
    rig.transition(type, b, e, rig.condition("otherState", true), rig.action("y"), f);
    rig.transition(type, a, e, rig.condition("second", c.second), rig.action("2"), cState);
    NamedMachine* m = rig.start(type, "m");
    rig.log.clear();

    rig.broadcast(c.unknownEvent ? unknown : e);
    updateMachines(0.5);

    EXPECT_EQ(rig.log, c.expected);
    EXPECT_EQ(rig.stateName(m->currentState()), c.stateAfter);
    EXPECT_EQ(m->timeInState(), c.timeAfter);
}

// In NoRow both conditions would hold, yet the log stays empty, since the event has no row and
// neither condition is asked.
INSTANTIATE_TEST_SUITE_P(
    Transitions, Choice,
    ::testing::Values(
        ChoiceCase{"BothHold", true, true, false, {"if:first m@A", "out:A m@A", "do:1 m@A", "in:B m@B"}, "B", 0.0},
        ChoiceCase{"OnlyFirstHolds", true, false, false, {"if:first m@A", "out:A m@A", "do:1 m@A", "in:B m@B"}, "B",
                   0.0},
        ChoiceCase{"FirstFails",
                   false,
                   true,
                   false,
                   {"if:first m@A", "if:second m@A", "out:A m@A", "do:2 m@A", "in:C m@C"},
                   "C",
                   0.0},
        ChoiceCase{"NoneHolds", false, false, false, {"if:first m@A", "if:second m@A"}, "A", 0.5},
        ChoiceCase{"NoRow", true, true, true, {}, "A", 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
// Combines the message's optional machine and type with the machines expected to receive it, in
// order.
struct AddressCase
{
    const char* name;
    int machine;                // index into m1, m2 (type one), m3 (type two); -1 for none
    bool toTypeOne;             // the message names type one
    std::vector<int> receivers; // indices, or {-1}: type one's machines by address
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

class Addressing : public ::testing::TestWithParam<AddressCase>
{
};
} // namespace

TEST_P(Addressing, DeliversToTheMachinesTheMessageNames)
{
    const AddressCase& c = GetParam();
    Rig rig;
    ECAEvent* e = rig.event();
    ECAState* a = rig.state("A");
    ECAState* f = rig.state("F");
    ECAMachineType* one = rig.type(a, f);
    ECAMachineType* two = rig.type(a, f);
    // Never holds, so every machine stays in A and a delivery shows only as an entry that the
    // condition was asked. Both types share it.
    RecordingCondition* seen = rig.condition("seen", false);
    rig.transition(one, a, e, seen, &nullAction(), f);
    rig.transition(two, a, e, seen, &nullAction(), f);
    NamedMachine* machines[3];
    // Started in the order m2, m3, m1, which differs from the index order. The broadcast's
    // expected {1, 2, 0} can therefore only come from the start order.
    machines[1] = rig.start(one, "m2");
    machines[2] = rig.start(two, "m3");
    machines[0] = rig.start(one, "m1");
    rig.log.clear();

    // An absent machine or type is passed as null, and null for both makes a broadcast. The zero
    // time step delivers the message without advancing the clocks.
    postMessage(ECAMessage(e, c.machine < 0 ? nullptr : machines[c.machine], c.toTypeOne ? one : nullptr));
    updateMachines(0.0);

    Log expected;
    std::vector<int> receivers = c.receivers;
    if (receivers == std::vector<int>{-1})
    {
        receivers = {0, 1};
        // Addresses are known only at run time, so the expected order is worked out here.
        // std::less is used because it guarantees a total order for pointers to unrelated objects,
        // which the plain operator does not.
        std::sort(receivers.begin(), receivers.end(),
                  [&](int x, int y) { return std::less<ECAMachine*>()(machines[x], machines[y]); });
    }
    for (int i : receivers)
        expected.push_back("if:seen " + machines[i]->name() + "@A");
    EXPECT_EQ(rig.log, expected);
}

// A named machine takes precedence over the type: MachineAndType reaches m2 but not m1 of the same
// type, and MachineOfAnotherType reaches m3 although the message names type one.
INSTANTIATE_TEST_SUITE_P(
    Messages, Addressing,
    ::testing::Values(AddressCase{"BroadcastInStartOrder", -1, false, {1, 2, 0}},
                      AddressCase{"TypeInAddressOrder", -1, true, {-1}},
                      AddressCase{"MachineAndType", 1, true, {1}},
                      AddressCase{"MachineOfAnotherType", 2, true, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Naming a machine but no type is the one combination of the two that is refused, and the refusal
// comes at delivery, not when the message is posted.
TEST(Messages, AMachineWithoutATypeIsUnsupported)
{
    Rig rig;
    ECAEvent* e = rig.event();
    ECAState* a = rig.state("A");
    ECAMachineType* type = rig.type(a, rig.state("F"));
    rig.transition(type, a, e, rig.condition("seen", false), &nullAction(), a);
    NamedMachine* m = rig.start(type, "m");
    rig.log.clear();
    postMessage(ECAMessage(e, m, nullptr));
    expectReport([] { updateMachines(0.0); }, "Unsupported message.", "eca.cpp");
    // The condition would have logged an entry if asked, so the message was refused before any row
    // was tried.
    EXPECT_TRUE(rig.log.empty());
}
