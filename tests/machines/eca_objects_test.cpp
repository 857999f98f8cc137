/*
 * Checks how condition, event, state, machine type and machine objects count their users, are
 * cloned, and are created and destroyed through the registries. A holder adds one use to each part
 * it keeps and gives it back when it is destroyed; the count itself never frees anything, so most
 * tests can work with plain local objects. Parts must therefore be declared before their holders,
 * because locals are destroyed in reverse order. The registries and singletons are shared by the
 * whole process, so each test destroys what it creates and measures singleton counts against a
 * baseline.
 */
#include "machines/eca.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"

namespace
{
// A condition with a fixed answer and no recording.
class Fixed : public ECACondition
{
public:
    // Every clone carries the same answer but starts as a separate object with its own use count.
    explicit Fixed(bool answer) : mAnswer(answer) {}
    bool operator()(ECAMachine&) override { return mAnswer; }
    ECAClonable* clone() const override { return new Fixed(mAnswer); }

private:
    bool mAnswer;
};

// Reports its own destruction through a flag of the caller, which must outlive the event because
// only a reference is kept.
class WatchedEvent : public ECAEvent
{
public:
    explicit WatchedEvent(bool& destroyed) : mDestroyed(destroyed) {}
    // An overriding destructor may not have a looser exception specification than its base, so
    // this compiles only while the ECAEvent destructor may throw too.
    ~WatchedEvent() noexcept(false) override { mDestroyed = true; }

private:
    bool& mDestroyed;
};
} // namespace

// The count goes 0, 2, 1, 0 and then -1. Reaching 0 leaves the local event usable, and a release
// too many is not refused but shows as a broken invariant.
TEST(ECAObject, CountsUsesAndNeverDeletes)
{
    ECAEvent event;
    EXPECT_EQ(event.referenceCount(), 0);
    EXPECT_TRUE(event.invariant());
    event.addReference();
    event.addReference();
    event.releaseReference();
    EXPECT_EQ(event.referenceCount(), 1);
    event.releaseReference();
    event.releaseReference();
    EXPECT_FALSE(event.invariant());
}

// The event is used by broadcast, directed and copy, which makes 3. The machine is used by
// directed and copy, which makes 2. The type has those two uses and the machine's own, which makes
// 3. A field left null is not counted anywhere.
TEST(ECAMessage, RecordsAUseOfEveryFieldThatIsSet)
{
    ECAEvent event;
    // Declared outside the block so that its count can still be read after the machine has given
    // back its use.
    ECAMachineType type({}, {}, {}, {}, nullptr, nullptr);
    {
        ECAMachine machine(&type);
        EXPECT_EQ(type.referenceCount(), 1);
        {
            const ECAMessage broadcast(&event);
            EXPECT_EQ(event.referenceCount(), 1);
            EXPECT_EQ(broadcast.machine(), nullptr);
            EXPECT_EQ(broadcast.machineType(), nullptr);
            const ECAMessage directed(&event, &machine, &type);
            const ECAMessage copy(directed);
            EXPECT_EQ(event.referenceCount(), 3);
            EXPECT_EQ(machine.referenceCount(), 2);
            EXPECT_EQ(type.referenceCount(), 3);
        }
        EXPECT_EQ(event.referenceCount(), 0);
        EXPECT_EQ(machine.referenceCount(), 0);
        EXPECT_EQ(type.referenceCount(), 1);
    }
    EXPECT_EQ(type.referenceCount(), 0);
}

// One transition adds a use to each of its five parts, and its copy adds five more. Adding it to a
// type leaves the counts at 1, so after the block they fall to 0 although the type still exists;
// the parts have to be kept alive by other means than the type's transitions.
TEST(ECATransition, RecordsFiveUsesWhileItLivesAndAddingItRecordsNone)
{
    ECAEvent event;
    Fixed condition(true);
    ECAState from(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    ECAState to(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    ECAMachineType type({}, {}, {}, {}, &from, &to);
    // Taken after both states are built, since they already use the shared null action. An earlier
    // baseline would mix their uses with that of the transition.
    const std::int32_t actionUses = nullAction().referenceCount();
    const auto counts = [&] {
        return std::vector<std::int32_t>{from.referenceCount(), event.referenceCount(), condition.referenceCount(),
                                         nullAction().referenceCount() - actionUses, to.referenceCount()};
    };
    {
        const ECATransition transition(&from, &event, &condition, &nullAction(), &to);
        EXPECT_EQ(counts(), (std::vector<std::int32_t>{1, 1, 1, 1, 1}));
        type.addTransition(transition);
        EXPECT_EQ(counts(), (std::vector<std::int32_t>{1, 1, 1, 1, 1}));
        const ECATransition copy(transition);
        EXPECT_EQ(counts(), (std::vector<std::int32_t>{2, 2, 2, 2, 2}));
    }
    EXPECT_EQ(counts(), (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
}

// Assignment has to release the old event and record the new one: first goes from 1 to 0 and
// second from 1 to 2. The state fills both ends of both transitions, so it has 2 times 2 uses
// before and after.
TEST(ECATransition, AssignmentMovesTheUsesToTheNewParts)
{
    ECAEvent first;
    ECAEvent second;
    ECAState state(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    ECATransition transition(&state, &first, &tautology(), &nullAction(), &state);
    const ECATransition other(&state, &second, &tautology(), &nullAction(), &state);
    transition = other;
    EXPECT_EQ(first.referenceCount(), 0);
    EXPECT_EQ(second.referenceCount(), 2);
    EXPECT_EQ(state.referenceCount(), 4);
    // Assigning an object to itself must not change a count, even though the parts released and
    // the parts recorded are the same.
    const ECATransition& self = transition;
    transition = self;
    EXPECT_EQ(second.referenceCount(), 2);
    EXPECT_EQ(state.referenceCount(), 4);
    EXPECT_EQ(transition.event(), &second);
}

TEST(ECAState, RecordsAUseOfItsActionsAndProcess)
{
    ECAEvent event;
    // The braces matter. With parentheses this line would declare a function with a reference
    // parameter named event instead of an action.
    ECAMessageAction entry{ECAMessage(&event)};
    ECAMessageAction exit{ECAMessage(&event)};
    // The null process is shared, so only the change from this value tells what the state
    // recorded.
    const std::int32_t processUses = nullProcess().referenceCount();
    ECAState* state = createState(&entry, &exit, &nullProcess(), 2.5);
    EXPECT_EQ(entry.referenceCount(), 1);
    EXPECT_EQ(exit.referenceCount(), 1);
    EXPECT_EQ(nullProcess().referenceCount(), processUses + 1);
    EXPECT_EQ(&state->entryAction(), &entry);
    EXPECT_EQ(&state->exitAction(), &exit);
    EXPECT_EQ(state->duration(), 2.5);
    destroyState(state);
    EXPECT_EQ(entry.referenceCount(), 0);
    EXPECT_EQ(exit.referenceCount(), 0);
    EXPECT_EQ(nullProcess().referenceCount(), processUses);
}

// The sets passed to the type are counted, the initial and final states are not. A state named
// only as initial or final, like outsider here, stays at 0 and must be kept alive by the caller.
TEST(ECAMachineType, RecordsAUseOfEveryElementButNotOfInitialAndFinal)
{
    ECAEvent event;
    Fixed condition(true);
    ECAMessageAction action{ECAMessage(&event)};
    ECAState member(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    ECAState outsider(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    ECAMachineType* type = createMachineType({&member}, {&event}, {&condition}, {&action}, &outsider, &outsider);
    EXPECT_EQ(member.referenceCount(), 1);
    EXPECT_EQ(outsider.referenceCount(), 0);
    EXPECT_EQ(event.referenceCount(), 2); // the type and the action's message
    EXPECT_EQ(condition.referenceCount(), 1);
    EXPECT_EQ(action.referenceCount(), 1);
    EXPECT_EQ(type->initialState(), &outsider);
    // Destroying the type gives back its own uses only. The event keeps 1, held by the message
    // inside the action, which still exists.
    destroyMachineType(type);
    EXPECT_EQ(member.referenceCount(), 0);
    EXPECT_EQ(event.referenceCount(), 1);
    EXPECT_EQ(condition.referenceCount(), 0);
    EXPECT_EQ(action.referenceCount(), 0);
}

// A new machine stands in no state until it is started. The type may be null at construction, but
// the invariant then fails.
TEST(ECAMachine, RecordsAUseOfItsTypeAndNeedsOne)
{
    ECAMachineType type({}, {}, {}, {}, nullptr, nullptr);
    {
        const ECAMachine machine(&type);
        EXPECT_TRUE(machine.invariant());
        EXPECT_EQ(machine.currentState(), nullptr);
        EXPECT_EQ(machine.timeInState(), 0.0);
        EXPECT_EQ(type.referenceCount(), 1);
        // The clone refers to the same type and counts as a second user of it; the caller owns the
        // clone and deletes it.
        ECAClonable* clone = machine.clone();
        auto* copy = dynamic_cast<ECAMachine*>(clone);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->type(), &type);
        EXPECT_EQ(type.referenceCount(), 2);
        delete clone;
    }
    EXPECT_EQ(type.referenceCount(), 0);
    EXPECT_FALSE(ECAMachine(nullptr).invariant());
}

// Each negation uses only the condition directly inside it: notNo uses no, while notNotNo uses
// notNo, so the count of no stays 1. With no answering false, one negation gives true and two give
// false.
TEST(ECANegation, AnswersTheOppositeAndSharesItsInnerCondition)
{
    ECAMachineType type({}, {}, {}, {}, nullptr, nullptr);
    ECAMachine machine(&type);
    Fixed no(false);
    ECACondition* notTautology = createNegation(&tautology());
    ECACondition* notNo = createNegation(&no);
    ECACondition* notNotNo = createNegation(notNo);
    EXPECT_FALSE((*notTautology)(machine));
    EXPECT_TRUE((*notNo)(machine));
    EXPECT_FALSE((*notNotNo)(machine));
    EXPECT_EQ(no.referenceCount(), 1);

    // Cloning a negation does not clone what is inside. The clone becomes a second user of the
    // same condition, so no goes from 1 to 2.
    ECAClonable* clone = notNo->clone();
    EXPECT_EQ(no.referenceCount(), 2);
    EXPECT_TRUE((*dynamic_cast<ECACondition*>(clone))(machine));
    delete clone;
    EXPECT_EQ(no.referenceCount(), 1);

    // The outer negation goes first, because its destruction releases a use of notNo, which must
    // still exist then.
    destroyNegation(notNotNo);
    destroyNegation(notNo);
    destroyNegation(notTautology);
    EXPECT_EQ(no.referenceCount(), 0);
    EXPECT_TRUE(createdNegations().empty());
}

// The action's own message is 1 use of the event, and two runs queue two copies, which makes 3.
// The clone holds a message of its own and queues one more, which makes 5. Deleting the clone
// leaves 4, and clearing the queue drops the three posted copies, so only the action's message
// remains.
TEST(ECAMessageAction, EachRunPostsOneMoreCopyOfItsUnchangedMessage)
{
    ECAEvent event;
    ECAMachineType type({}, {}, {}, {}, nullptr, nullptr);
    ECAMachine machine(&type);
    ECAAction* action = createMessageAction(ECAMessage(&event));
    EXPECT_EQ(event.referenceCount(), 1);
    (*action)(machine);
    (*action)(machine);
    EXPECT_EQ(event.referenceCount(), 3);
    ECAClonable* clone = action->clone();
    (*dynamic_cast<ECAAction*>(clone))(machine);
    EXPECT_EQ(event.referenceCount(), 5);
    delete clone;
    clearMessages();
    EXPECT_EQ(event.referenceCount(), 1);
    destroyMessageAction(action);
    EXPECT_EQ(event.referenceCount(), 0);
}

TEST(ECASingletons, AreTheSameObjectOnEveryCall)
{
    EXPECT_EQ(&nullAction(), &nullAction());
    EXPECT_EQ(&nullProcess(), &nullProcess());
    EXPECT_EQ(&tautology(), &tautology());
    EXPECT_EQ(&stateIsExpired(), &stateIsExpired());
    ECAMachineType type({}, {}, {}, {}, nullptr, nullptr);
    ECAMachine machine(&type);
    EXPECT_TRUE(tautology()(machine));
}

// A clone would be a second instance, so each singleton answers a clone call with a report that
// carries its own text.
TEST(ECASingletons, RefuseToBeCloned)
{
    struct Case
    {
        // A reference to the common base lets one loop call clone on actions, processes and
        // conditions alike.
        const ECAClonable& singleton;
        const char* text;
    };
    const Case cases[] = {
        {nullAction(), "singleton ECANullAction can not be cloned."},
        {nullProcess(), "Singleton ECANullProcess can not be cloned."},
        {tautology(), "Singleton ECATautology can not be cloned."},
        {stateIsExpired(), "Singleton ECAStateIsExpired can not be cloned."},
    };
    for (const Case& c : cases)
        expectReport([&] { c.singleton.clone(); }, c.text, "eca.cpp");
}

// Each kind of object has a registry of its own, which holds exactly the objects created and not
// yet destroyed. The comparison with one-element sets also fails if an earlier test left something
// behind.
TEST(ECARegistries, CreateRegistersAndDestroyRemoves)
{
    ECAEvent* event = createEvent();
    ECAState* state = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    ECACondition* negation = createNegation(&tautology());
    ECAAction* messageAction = createMessageAction(ECAMessage(event));
    ECAMachineType* type = createMachineType({state}, {event}, {negation}, {messageAction}, state, state);
    EXPECT_EQ(createdEvents(), std::set<ECAEvent*>{event});
    EXPECT_EQ(createdStates(), std::set<ECAState*>{state});
    EXPECT_EQ(createdNegations(), std::set<ECACondition*>{negation});
    EXPECT_EQ(createdMessageActions(), std::set<ECAAction*>{messageAction});
    EXPECT_EQ(createdMachineTypes(), std::set<ECAMachineType*>{type});
    // The order is the reverse of creation: users go before the parts they use, since a destructor
    // still touches the counts of its parts.
    destroyMachineType(type);
    destroyMessageAction(messageAction);
    destroyNegation(negation);
    destroyState(state);
    destroyEvent(event);
    EXPECT_TRUE(createdEvents().empty());
    EXPECT_TRUE(createdStates().empty());
    EXPECT_TRUE(createdNegations().empty());
    EXPECT_TRUE(createdMessageActions().empty());
    EXPECT_TRUE(createdMachineTypes().empty());
}

// Null leaves the registry unchanged. An object made with plain new is unknown to the registry but
// is deleted all the same, so destroying hands over ownership in either case.
TEST(ECARegistries, DestroyIgnoresNullAndDeletesUnregisteredObjects)
{
    ECAEvent* kept = createEvent();
    destroyEvent(nullptr);
    destroyState(nullptr);
    destroyNegation(nullptr);
    destroyMessageAction(nullptr);
    destroyMachineType(nullptr);
    EXPECT_EQ(createdEvents(), std::set<ECAEvent*>{kept});

    bool destroyed = false;
    // The deletion happens through a pointer to ECAEvent; the flag is set only because that
    // destructor is virtual.
    destroyEvent(new WatchedEvent(destroyed));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(createdEvents(), std::set<ECAEvent*>{kept});
    destroyEvent(kept);
}

// Covers five create functions and three clone methods. After a failure no half-made object may
// stay registered and no use may stay counted.
TEST(ECAAllocation, AFailedAllocationIsReportedByItsName)
{
    ECAEvent event;
    ECAMachineType type({}, {}, {}, {}, nullptr, nullptr);
    const ECAMachine machine(&type);
    // The objects to be cloned are built here, before an allocation is made to fail, so that the
    // failure meets the clone itself.
    ECANegation negation(&tautology());
    const ECAMessageAction messageAction{ECAMessage(&event)};
    struct Case
    {
        const char* text;
        std::function<void()> allocate;
    };
    const std::vector<Case> cases = {
        {"event", [] { createEvent(); }},
        {"state", [] { createState(&nullAction(), &nullAction(), &nullProcess(), 0.0); }},
        {"negation", [] { createNegation(&tautology()); }},
        {"messageAction", [&] { createMessageAction(ECAMessage(&event)); }},
        {"machineType", [] { createMachineType({}, {}, {}, {}, nullptr, nullptr); }},
        {"clone", [&] { negation.clone(); }},
        {"clone", [&] { messageAction.clone(); }},
        {"clone", [&] { machine.clone(); }},
    };
    for (const Case& c : cases)
    {
        // The trace text is set up before the guard on the next line, so its own allocations do
        // not meet the failure.
        SCOPED_TRACE(c.text);
        const FailingNextAllocation failing;
        expectReport(c.allocate, c.text, "eca.cpp");
    }
    EXPECT_TRUE(createdEvents().empty());
    EXPECT_TRUE(createdStates().empty());
    EXPECT_TRUE(createdNegations().empty());
    EXPECT_TRUE(createdMessageActions().empty());
    EXPECT_TRUE(createdMachineTypes().empty());
    // The remaining use of the event is that of messageAction, and the one of the type is that of
    // machine. The temporary message passed to createMessageAction has given its use back despite
    // the failure.
    EXPECT_EQ(event.referenceCount(), 1);
    EXPECT_EQ(type.referenceCount(), 1);
}
