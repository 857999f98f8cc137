/*
 * Runs state machines driven by events. A machine type holds transitions keyed by state and event;
 * startMachine clones a prototype into the running list, and updateMachines runs the processes,
 * advances time, delivers queued messages and removes machines that reached their final state. A
 * delivered message becomes handleEvent calls, which take the first transition whose condition
 * holds. Objects count the references to them, but the count deletes nothing: the destroy
 * functions do, and users must go before what they use, because their destructors still touch it.
 */
#include "machines/eca.h"

#include "foundation/dbgexception.h"

#include <deque>
#include <new>

namespace
{
// These registries list what the create functions made until the matching destroy function deletes
// it.
std::set<ECAEvent*> gCreatedEvents;
std::set<ECAState*> gCreatedStates;
std::set<ECACondition*> gCreatedNegations;
std::set<ECAAction*> gCreatedMessageActions;
std::set<ECAMachineType*> gCreatedMachineTypes;

// Machines in starting order. Each entry stands for one reference, added in start() and released
// in collect().
ECAMachineList gRunningMachineList;
// A deque keeps the front message in place while later ones are appended.
std::deque<ECAMessage> gMessageQueue;

// Removes the pointer and deletes the object, registered or not.
template <typename Object>
void destroyRegistered(std::set<Object*>& registry, Object* object)
{
    registry.erase(object);
    delete object;
}

template <typename Set>
void addReferences(const Set& objects)
{
    for (auto* object : objects)
        object->addReference();
}

template <typename Set>
void releaseReferences(Set& objects)
{
    for (auto* object : objects)
        object->releaseReference();
    // Emptied, so that the same references cannot be released twice.
    objects.clear();
}

// The two optional targets pick the receivers: a type with a machine reaches that machine alone, a
// type by itself reaches its running machines, and neither reaches every running machine. A
// machine without its type is an error.
void deliver(const ECAMessage& message)
{
    ECAEvent* event = message.event();
    if (message.machineType() != nullptr)
    {
        if (message.machine() != nullptr)
        {
            message.machine()->handleEvent(event);
            return;
        }
        for (ECAMachine* machine : message.machineType()->machines())
            machine->handleEvent(event);
        return;
    }
    if (message.machine() != nullptr)
        DBG_ERROR("Unsupported message.");
    // Indexed, so that the loop stays sound whatever the actions do to the list.
    for (std::size_t i = 0; i < gRunningMachineList.size(); ++i)
        gRunningMachineList[i]->handleEvent(event);
}
} // namespace

// ---- ECAObject, ECAClonable

ECAObject::~ECAObject() noexcept(false)
{
    // A value that invariant() rejects.
    mReferenceCount = -1;
}

void ECAObject::addReference()
{
    ++mReferenceCount;
}

// Only counts: reaching 0 does not delete the object.
void ECAObject::releaseReference()
{
    --mReferenceCount;
}

std::int32_t ECAObject::referenceCount() const
{
    return mReferenceCount;
}

bool ECAObject::invariant() const
{
    return mReferenceCount >= 0;
}

ECAClonable::~ECAClonable() noexcept(false) = default;

// ---- Singletons

void ECANullAction::operator()(ECAMachine&)
{
}

// Users share the instance from nullAction(), so a copy is treated as an error. The other
// singletons do the same.
ECAClonable* ECANullAction::clone() const
{
    DBG_ERROR("singleton ECANullAction can not be cloned.");
}

void ECANullProcess::operator()(ECAMachine&)
{
}

ECAClonable* ECANullProcess::clone() const
{
    DBG_ERROR("Singleton ECANullProcess can not be cloned.");
}

bool ECATautology::operator()(ECAMachine&)
{
    return true;
}

ECAClonable* ECATautology::clone() const
{
    DBG_ERROR("Singleton ECATautology can not be cloned.");
}

bool ECAStateIsExpired::operator()(ECAMachine& machine)
{
    // Equality counts as expired. With a duration of 1.0 and steps of 0.25, a machine started
    // between updates has 0.75 after three of them and 1.0 in the fourth, so the condition first
    // holds when the fourth delivers its messages.
    return machine.stateDuration() <= machine.timeInState();
}

ECAClonable* ECAStateIsExpired::clone() const
{
    DBG_ERROR("Singleton ECAStateIsExpired can not be cloned.");
}

// Built on the first call, so it is ready even for a static initializer in another file.
ECANullAction& nullAction()
{
    static ECANullAction instance;
    return instance;
}

ECANullProcess& nullProcess()
{
    static ECANullProcess instance;
    return instance;
}

ECATautology& tautology()
{
    static ECATautology instance;
    return instance;
}

ECAStateIsExpired& stateIsExpired()
{
    static ECAStateIsExpired instance;
    return instance;
}

// ---- ECANegation

ECANegation::ECANegation(ECACondition* condition) : mCondition(condition)
{
    // The condition must not be null and must outlive the negation, whose destructor releases it.
    mCondition->addReference();
}

ECANegation::~ECANegation() noexcept(false)
{
    mCondition->releaseReference();
}

bool ECANegation::operator()(ECAMachine& machine)
{
    return !(*mCondition)(machine);
}

ECAClonable* ECANegation::clone() const
{
    // The copy negates the same condition object. It is not entered in gCreatedNegations, so
    // whoever cloned it has to delete it.
    ECANegation* clone = new (std::nothrow) ECANegation(mCondition);
    DBG_ASSERT(clone);
    return clone;
}

// ---- ECAMessage

ECAMessage::ECAMessage(ECAEvent* event, ECAMachine* machine, ECAMachineType* machineType)
    : mEvent(event), mMachine(machine), mMachineType(machineType)
{
    addReferences();
}

ECAMessage::ECAMessage(const ECAMessage& other)
    : mEvent(other.mEvent), mMachine(other.mMachine), mMachineType(other.mMachineType)
{
    // Every copy, such as the one postMessage queues, takes references of its own because every
    // destructor releases them.
    addReferences();
}

ECAMessage::~ECAMessage()
{
    // Any of the three may be null, but those that are set must still exist when the last copy of
    // the message goes.
    if (mEvent != nullptr)
        mEvent->releaseReference();
    if (mMachine != nullptr)
        mMachine->releaseReference();
    if (mMachineType != nullptr)
        mMachineType->releaseReference();
    mEvent = nullptr;
}

void ECAMessage::addReferences()
{
    if (mEvent != nullptr)
        mEvent->addReference();
    if (mMachine != nullptr)
        mMachine->addReference();
    if (mMachineType != nullptr)
        mMachineType->addReference();
}

ECAEvent* ECAMessage::event() const
{
    return mEvent;
}

ECAMachine* ECAMessage::machine() const
{
    return mMachine;
}

ECAMachineType* ECAMessage::machineType() const
{
    return mMachineType;
}

// ---- ECAMessageAction

ECAMessageAction::ECAMessageAction(const ECAMessage& message) : mMessage(message)
{
}

void ECAMessageAction::operator()(ECAMachine&)
{
    // Only queues a copy, so the receivers react when updateMachines delivers it, not inside this
    // action.
    postMessage(mMessage);
}

ECAClonable* ECAMessageAction::clone() const
{
    ECAMessageAction* clone = new (std::nothrow) ECAMessageAction(mMessage);
    DBG_ASSERT(clone);
    return clone;
}

// ---- ECAState

ECAState::ECAState(ECAAction* entryAction, ECAAction* exitAction, ECAProcess* process, double duration)
    : mEntryAction(entryAction), mExitAction(exitAction), mProcess(process), mDuration(duration)
{
    // None of the three may be null; nullAction() and nullProcess() fill a slot that has nothing
    // to do.
    mEntryAction->addReference();
    mExitAction->addReference();
    mProcess->addReference();
}

ECAState::~ECAState() noexcept(false)
{
    mEntryAction->releaseReference();
    mExitAction->releaseReference();
    mProcess->releaseReference();
}

ECAAction& ECAState::entryAction() const
{
    return *mEntryAction;
}

ECAAction& ECAState::exitAction() const
{
    return *mExitAction;
}

ECAProcess& ECAState::process() const
{
    return *mProcess;
}

// In the same unit as the step given to updateMachines.
double ECAState::duration() const
{
    return mDuration;
}

// ---- ECATransition

ECATransition::ECATransition(ECAState* from, ECAEvent* event, ECACondition* condition, ECAAction* action,
                             ECAState* to)
    : mFrom(from), mEvent(event), mCondition(condition), mAction(action), mTo(to)
{
    // All five pointers must be set; tautology() serves a transition without a condition,
    // nullAction() one without an action.
    addReferences();
}

ECATransition::ECATransition(const ECATransition& other)
    : mFrom(other.mFrom), mEvent(other.mEvent), mCondition(other.mCondition), mAction(other.mAction),
      mTo(other.mTo)
{
    addReferences();
}

ECATransition& ECATransition::operator=(const ECATransition& other)
{
    if (this != &other)
    {
        // A release never deletes, so objects used by both sides survive the brief dip in their
        // count.
        releaseReferences();
        mFrom = other.mFrom;
        mEvent = other.mEvent;
        mCondition = other.mCondition;
        mAction = other.mAction;
        mTo = other.mTo;
        addReferences();
    }
    return *this;
}

ECATransition::~ECATransition()
{
    releaseReferences();
    mFrom = nullptr;
    mEvent = nullptr;
    mCondition = nullptr;
    mAction = nullptr;
    mTo = nullptr;
}

void ECATransition::addReferences()
{
    mFrom->addReference();
    mEvent->addReference();
    mCondition->addReference();
    mAction->addReference();
    mTo->addReference();
}

void ECATransition::releaseReferences()
{
    mFrom->releaseReference();
    mEvent->releaseReference();
    mCondition->releaseReference();
    mAction->releaseReference();
    mTo->releaseReference();
}

ECAState* ECATransition::from() const
{
    return mFrom;
}

ECAEvent* ECATransition::event() const
{
    return mEvent;
}

ECACondition* ECATransition::condition() const
{
    return mCondition;
}

ECAAction* ECATransition::action() const
{
    return mAction;
}

ECAState* ECATransition::to() const
{
    return mTo;
}

// ---- ECAMachineType

ECAMachineType::ECAMachineType(const ECAStateSet& states, const ECAEventSet& events,
                               const ECAConditionSet& conditions, const ECAActionSet& actions,
                               ECAState* initialState, ECAState* finalState)
    : mStates(states), mEvents(events), mConditions(conditions), mActions(actions), mInitialState(initialState),
      mFinalState(finalState)
{
    // The initial and final states get no reference of their own here; they are counted only as
    // members of the state set.
    addReferences(mStates);
    addReferences(mEvents);
    addReferences(mConditions);
    addReferences(mActions);
}

ECAMachineType::~ECAMachineType() noexcept(false)
{
    // Follows every pointer in the sets, so a machine type must be destroyed before its states,
    // events, conditions and actions.
    releaseReferences(mStates);
    releaseReferences(mEvents);
    releaseReferences(mConditions);
    releaseReferences(mActions);
    mTransitions.clear();
    mInitialState = nullptr;
    mFinalState = nullptr;
    mMachines.clear();
}

void ECAMachineType::addTransition(const ECATransition& transition)
{
    // A multimap inserts behind the entries with an equal key.
    mTransitions.insert({Key{transition.from(), transition.event()},
                         Target{transition.condition(), transition.action(), transition.to()}});
}

// Lists the candidates in the order they were added, which is their priority in handleEvent. The
// range is empty when the state does not react to the event.
ECAMachineType::TransitionRange ECAMachineType::transitions(ECAState* state, ECAEvent* event) const
{
    return mTransitions.equal_range(Key{state, event});
}

ECAState* ECAMachineType::initialState() const
{
    return mInitialState;
}

ECAState* ECAMachineType::finalState() const
{
    return mFinalState;
}

// Holds started machines only: start() inserts them and collect() erases them.
const ECAMachineSet& ECAMachineType::machines() const
{
    return mMachines;
}

// ---- ECAMachine

ECAMachine::ECAMachine(ECAMachineType* type) : mType(type)
{
    // A null type is accepted here, but such a machine fails invariant() and cannot be started.
    if (mType != nullptr)
        mType->addReference();
}

ECAMachine::~ECAMachine() noexcept(false)
{
    if (mType != nullptr)
        mType->releaseReference();
    mTimeInState = 0.0;
    mStateDuration = 0.0;
}

// Carries over the type alone; the current state and the time spent in it are not copied.
ECAClonable* ECAMachine::clone() const
{
    ECAMachine* clone = new (std::nothrow) ECAMachine(mType);
    DBG_ASSERT(clone);
    return clone;
}

ECAMachineType* ECAMachine::type() const
{
    return mType;
}

ECAState* ECAMachine::currentState() const
{
    return mCurrentState;
}

double ECAMachine::timeInState() const
{
    return mTimeInState;
}

double ECAMachine::stateDuration() const
{
    return mStateDuration;
}

bool ECAMachine::invariant() const
{
    return ECAObject::invariant() && mType != nullptr;
}

void ECAMachine::handleEvent(ECAEvent* event)
{
    const ECAMachineType::TransitionRange range = mType->transitions(mCurrentState, event);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        const ECAMachineType::Target& target = entry->second;
        // If two transitions share this state and event, and the conditions give false and then
        // true, the second is taken. If none holds, the machine stays as it is.
        if (!(*target.condition)(*this))
            continue;
        // The exit and transition actions still see the old state and its time. enter() then
        // resets the clock, so the entry action sees the new state at time 0.
        mCurrentState->exitAction()(*this);
        (*target.action)(*this);
        enter(target.to);
        mCurrentState->entryAction()(*this);
        // Going on would try further transitions that belong to the state just left.
        return;
    }
}

void ECAMachine::enter(ECAState* state)
{
    mCurrentState = state;
    mTimeInState = 0.0;
    mStateDuration = state->duration();
}

void ECAMachine::start()
{
    // The entry action runs before the machine joins the running list and its type's set, but the
    // messages it posts are delivered later, when the machine can receive them.
    enter(mType->initialState());
    mCurrentState->entryAction()(*this);
    gRunningMachineList.push_back(this);
    addReference();
    mType->mMachines.insert(this);
}

void ECAMachine::collect()
{
    // No transition is taken out of the final state at this point, so its exit action is run here.
    mCurrentState->exitAction()(*this);
    mCurrentState = nullptr;
    mType->mMachines.erase(this);
    releaseReference();
}

// ---- Factories

ECAEvent* createEvent()
{
    ECAEvent* event = new (std::nothrow) ECAEvent;
    DBG_ASSERT(event);
    gCreatedEvents.insert(event);
    return event;
}

void destroyEvent(ECAEvent* event)
{
    destroyRegistered<ECAEvent>(gCreatedEvents, event);
}

ECAState* createState(ECAAction* entryAction, ECAAction* exitAction, ECAProcess* process, double duration)
{
    ECAState* state = new (std::nothrow) ECAState(entryAction, exitAction, process, duration);
    DBG_ASSERT(state);
    gCreatedStates.insert(state);
    return state;
}

// ~ECAState releases both actions and the process, so destroy the state before them.
void destroyState(ECAState* state)
{
    destroyRegistered<ECAState>(gCreatedStates, state);
}

ECACondition* createNegation(ECACondition* condition)
{
    ECANegation* negation = new (std::nothrow) ECANegation(condition);
    DBG_ASSERT(negation);
    gCreatedNegations.insert(negation);
    return negation;
}

// The wrapped condition is released, not destroyed.
void destroyNegation(ECACondition* negation)
{
    destroyRegistered<ECACondition>(gCreatedNegations, negation);
}

ECAAction* createMessageAction(const ECAMessage& message)
{
    ECAMessageAction* messageAction = new (std::nothrow) ECAMessageAction(message);
    DBG_ASSERT(messageAction);
    // The action keeps its own copy of the message, so a temporary will do; the event and targets
    // named in it must outlive the action.
    gCreatedMessageActions.insert(messageAction);
    return messageAction;
}

void destroyMessageAction(ECAAction* messageAction)
{
    destroyRegistered<ECAAction>(gCreatedMessageActions, messageAction);
}

ECAMachineType* createMachineType(const ECAStateSet& states, const ECAEventSet& events,
                                  const ECAConditionSet& conditions, const ECAActionSet& actions,
                                  ECAState* initialState, ECAState* finalState)
{
    ECAMachineType* machineType =
        new (std::nothrow) ECAMachineType(states, events, conditions, actions, initialState, finalState);
    DBG_ASSERT(machineType);
    gCreatedMachineTypes.insert(machineType);
    return machineType;
}

void destroyMachineType(ECAMachineType* machineType)
{
    destroyRegistered<ECAMachineType>(gCreatedMachineTypes, machineType);
}

// The registry itself, not a copy: it changes as events are created and destroyed.
const std::set<ECAEvent*>& createdEvents()
{
    return gCreatedEvents;
}

const std::set<ECAState*>& createdStates()
{
    return gCreatedStates;
}

const std::set<ECACondition*>& createdNegations()
{
    return gCreatedNegations;
}

const std::set<ECAAction*>& createdMessageActions()
{
    return gCreatedMessageActions;
}

const std::set<ECAMachineType*>& createdMachineTypes()
{
    return gCreatedMachineTypes;
}

// ---- Running machines and the queue

ECAMachine* startMachine(const ECAMachine& prototype)
{
    // clone() returns the general base, hence the cast.
    ECAMachine* machine = dynamic_cast<ECAMachine*>(prototype.clone());
    // From here updateMachines deletes the machine once it reaches its final state, so the
    // returned pointer is good only until then.
    machine->start();
    return machine;
}

void postMessage(const ECAMessage& message)
{
    gMessageQueue.push_back(message);
}

// Processes see the time before this step, while conditions tested during delivery see it with the
// step added.
void updateMachines(double step)
{
    // Indexed because a process may start a machine, and appending could invalidate iterators. The
    // new machine is processed in this same pass.
    for (std::size_t i = 0; i < gRunningMachineList.size(); ++i)
    {
        ECAMachine* machine = gRunningMachineList[i];
        machine->mCurrentState->process()(*machine);
    }
    for (ECAMachine* machine : gRunningMachineList)
        machine->mTimeInState += step;
    // Messages posted by actions during delivery join the back of the queue and go out in this
    // same update.
    while (!gMessageQueue.empty())
    {
        deliver(gMessageQueue.front());
        // Removed only after delivery, because deliver works on a reference to the front message.
        gMessageQueue.pop_front();
    }
    // The index advances only past machines that stay, since an erase moves the next one into slot
    // i. If B of A, B, C is finished, it goes at i = 1 and C is looked at there next.
    for (std::size_t i = 0; i < gRunningMachineList.size();)
    {
        ECAMachine* machine = gRunningMachineList[i];
        if (machine->mCurrentState != machine->mType->finalState())
        {
            ++i;
            continue;
        }
        // Machines started by the exit action are appended at the end, so i still names this one
        // for the erase.
        machine->collect();
        gRunningMachineList.erase(gRunningMachineList.begin() + static_cast<std::ptrdiff_t>(i));
        delete machine;
    }
}

const ECAMachineList& runningMachines()
{
    return gRunningMachineList;
}

// Popping also releases the references the messages hold, so clear the queue before destroying the
// events, machines or types they name.
void clearMessages()
{
    while (!gMessageQueue.empty())
        gMessageQueue.pop_front();
}
