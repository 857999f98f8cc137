#pragma once

// Event-condition-action state machines: the objects they are built from,
// the factories and their registries, machine types, machines and the
// message queue that delivers events once per update.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class ECAMachine;
class ECAMachineType;

// Reference-counted base of every event-machine object. The count only
// records uses: nothing is deleted when it reaches zero.
// Destructors may throw (derived classes check invariant() in them).
class ECAObject
{
public:
    ECAObject() = default;
    ECAObject(const ECAObject&) = delete;
    ECAObject& operator=(const ECAObject&) = delete;
    virtual ~ECAObject() noexcept(false);

    void addReference();
    void releaseReference();
    std::int32_t referenceCount() const;
    bool invariant() const;

private:
    std::int32_t mReferenceCount = 0;
};

// Second base of every class that can be copied.
class ECAClonable
{
public:
    virtual ~ECAClonable() noexcept(false);
    // A new heap object of the same class.
    virtual ECAClonable* clone() const = 0;
};

// Identified by the object itself.
class ECAEvent : public ECAObject
{
};

class ECAAction : public ECAObject, public ECAClonable
{
public:
    virtual void operator()(ECAMachine& machine) = 0;
};

class ECAProcess : public ECAObject, public ECAClonable
{
public:
    virtual void operator()(ECAMachine& machine) = 0;
};

class ECACondition : public ECAObject, public ECAClonable
{
public:
    virtual bool operator()(ECAMachine& machine) = 0;
};

class ECANullAction final : public ECAAction
{
public:
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    ECANullAction() = default;
    friend ECANullAction& nullAction();
};

class ECANullProcess final : public ECAProcess
{
public:
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    ECANullProcess() = default;
    friend ECANullProcess& nullProcess();
};

class ECATautology final : public ECACondition
{
public:
    bool operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    ECATautology() = default;
    friend ECATautology& tautology();
};

// True once the machine's time in state has reached its state duration.
class ECAStateIsExpired final : public ECACondition
{
public:
    bool operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    ECAStateIsExpired() = default;
    friend ECAStateIsExpired& stateIsExpired();
};

// The one instance of each, made on the first call.
ECANullAction& nullAction();
ECANullProcess& nullProcess();
ECATautology& tautology();
ECAStateIsExpired& stateIsExpired();

// The opposite of a shared inner condition.
class ECANegation : public ECACondition
{
public:
    explicit ECANegation(ECACondition* condition);
    ~ECANegation() noexcept(false) override;

    bool operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    ECACondition* mCondition;
};

// An event for one machine, for the machines of one type, or, with neither
// set, for every running machine. Records a use of each field that is set.
class ECAMessage
{
public:
    explicit ECAMessage(ECAEvent* event, ECAMachine* machine = nullptr, ECAMachineType* machineType = nullptr);
    ECAMessage(const ECAMessage& other);
    ECAMessage& operator=(const ECAMessage&) = delete;
    ~ECAMessage();

    ECAEvent* event() const;
    ECAMachine* machine() const;
    ECAMachineType* machineType() const;

private:
    void addReferences();

    ECAEvent* mEvent;
    ECAMachine* mMachine;
    ECAMachineType* mMachineType;
};

// Posts a copy of its message whenever it runs.
class ECAMessageAction : public ECAAction
{
public:
    explicit ECAMessageAction(const ECAMessage& message);

    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    ECAMessage mMessage;
};

class ECAState : public ECAObject
{
public:
    ECAState(ECAAction* entryAction, ECAAction* exitAction, ECAProcess* process, double duration);
    ~ECAState() noexcept(false) override;

    ECAAction& entryAction() const;
    ECAAction& exitAction() const;
    ECAProcess& process() const;
    double duration() const;

private:
    ECAAction* mEntryAction;
    ECAAction* mExitAction;
    ECAProcess* mProcess;
    double mDuration;
};

// Carries the five parts of one transition to ECAMachineType::addTransition.
class ECATransition
{
public:
    ECATransition(ECAState* from, ECAEvent* event, ECACondition* condition, ECAAction* action, ECAState* to);
    ECATransition(const ECATransition& other);
    ECATransition& operator=(const ECATransition& other);
    ~ECATransition();

    ECAState* from() const;
    ECAEvent* event() const;
    ECACondition* condition() const;
    ECAAction* action() const;
    ECAState* to() const;

private:
    void addReferences();
    void releaseReferences();

    ECAState* mFrom;
    ECAEvent* mEvent;
    ECACondition* mCondition;
    ECAAction* mAction;
    ECAState* mTo;
};

using ECAStateSet = std::set<ECAState*>;
using ECAEventSet = std::set<ECAEvent*>;
using ECAConditionSet = std::set<ECACondition*>;
using ECAActionSet = std::set<ECAAction*>;
using ECAMachineSet = std::set<ECAMachine*>;
using ECAMachineList = std::vector<ECAMachine*>;

class ECAMachineType : public ECAObject
{
public:
    struct Key
    {
        ECAState* state;
        ECAEvent* event;
    };
    // By the state's address, then the event's.
    struct KeyLess
    {
        bool operator()(const Key& a, const Key& b) const
        {
            if (a.state != b.state)
                return std::less<ECAState*>()(a.state, b.state);
            return std::less<ECAEvent*>()(a.event, b.event);
        }
    };
    struct Target
    {
        ECACondition* condition;
        ECAAction* action;
        ECAState* to;
    };
    // Entries with equal keys stay in the order in which they were added.
    using TransitionTable = std::multimap<Key, Target, KeyLess>;
    using TransitionRange = std::pair<TransitionTable::const_iterator, TransitionTable::const_iterator>;

    ECAMachineType(const ECAStateSet& states, const ECAEventSet& events, const ECAConditionSet& conditions,
                   const ECAActionSet& actions, ECAState* initialState, ECAState* finalState);
    ~ECAMachineType() noexcept(false) override;

    // Behind every entry with the same (from, event).
    void addTransition(const ECATransition& transition);
    TransitionRange transitions(ECAState* state, ECAEvent* event) const;

    ECAState* initialState() const;
    ECAState* finalState() const;
    // The running machines of this type.
    const ECAMachineSet& machines() const;

private:
    friend class ECAMachine;

    ECAStateSet mStates;
    ECAEventSet mEvents;
    ECAConditionSet mConditions;
    ECAActionSet mActions;
    ECAState* mInitialState;
    ECAState* mFinalState;
    TransitionTable mTransitions;
    ECAMachineSet mMachines;
};

// One running instance of a machine type. The game derives its machines
// from it and overrides clone.
class ECAMachine : public ECAObject, public ECAClonable
{
public:
    explicit ECAMachine(ECAMachineType* type);
    ~ECAMachine() noexcept(false) override;

    ECAClonable* clone() const override;

    ECAMachineType* type() const;
    // None until started.
    ECAState* currentState() const;
    double timeInState() const;
    double stateDuration() const;
    bool invariant() const;

    // Fires the first transition of (current state, event) whose condition holds.
    void handleEvent(ECAEvent* event);

private:
    friend ECAMachine* startMachine(const ECAMachine& prototype);
    friend void updateMachines(double step);

    void enter(ECAState* state);
    void start();
    void collect();

    ECAMachineType* mType;
    ECAState* mCurrentState = nullptr;
    double mTimeInState = 0.0;
    double mStateDuration = 0.0;
};

// Factories; each object is kept in its registry until it is destroyed.
ECAEvent* createEvent();
void destroyEvent(ECAEvent* event);
ECAState* createState(ECAAction* entryAction, ECAAction* exitAction, ECAProcess* process, double duration);
void destroyState(ECAState* state);
ECACondition* createNegation(ECACondition* condition);
void destroyNegation(ECACondition* negation);
ECAAction* createMessageAction(const ECAMessage& message);
void destroyMessageAction(ECAAction* messageAction);
ECAMachineType* createMachineType(const ECAStateSet& states, const ECAEventSet& events,
                                  const ECAConditionSet& conditions, const ECAActionSet& actions,
                                  ECAState* initialState, ECAState* finalState);
void destroyMachineType(ECAMachineType* machineType);

// The registries, read-only.
const std::set<ECAEvent*>& createdEvents();
const std::set<ECAState*>& createdStates();
const std::set<ECACondition*>& createdNegations();
const std::set<ECAAction*>& createdMessageActions();
const std::set<ECAMachineType*>& createdMachineTypes();

// Clones the prototype, enters the initial state (its entry action runs
// before the machine is listed) and appends it to the running machines.
ECAMachine* startMachine(const ECAMachine& prototype);
// Appends a copy to the back of the queue.
void postMessage(const ECAMessage& message);
// Processes, clocks, every queued message (also those posted meanwhile),
// then deletion of the machines that stand in their final state.
void updateMachines(double step);
// The running machines in start order.
const ECAMachineList& runningMachines();
// Drops every queued message without delivering it.
void clearMessages();
