/*
 * Builds state machines out of parts that log each run, and takes everything down again at the end
 * of a test. The factory methods create a part, keep it for later destruction and add it to the
 * sets that type() passes on, so a machine type gets the parts that exist at the time of that
 * call. While machines run, the parts call back into record(), which appends to the log. The
 * destructor stops the remaining machines, destroys users before the parts they use, and checks
 * that the singletons have their old use counts.
 */
#include "tests/machines/ecarig.h"

#include <gtest/gtest.h>

#include <sstream>

NamedMachine::NamedMachine(ECAMachineType* type, std::string name) : ECAMachine(type), mName(std::move(name))
{
}

// Carries over the type and the name only; the copy starts without the current state and time of
// the original.
ECAClonable* NamedMachine::clone() const
{
    return new NamedMachine(type(), mName);
}

const std::string& NamedMachine::name() const
{
    return mName;
}

template <class Part>
Recording<Part>::Recording(Rig& rig, std::string label, ECAEvent* post)
    : mRig(rig), mLabel(std::move(label)), mPost(post)
{
}

// The log line is written before the post, and without an event the part only logs.
template <class Part>
void Recording<Part>::operator()(ECAMachine& machine)
{
    mRig.record(mLabel, machine);
    if (mPost != nullptr)
        postMessage(ECAMessage(mPost));
}

// The clone writes to the same rig under the same label and posts the same event.
template <class Part>
ECAClonable* Recording<Part>::clone() const
{
    return new Recording(mRig, mLabel, mPost);
}

// The member templates are defined in this source file, so other files can link to them only
// through these explicit instantiations.
template class Recording<ECAAction>;
template class Recording<ECAProcess>;

RecordingCondition::RecordingCondition(Rig& rig, std::string label, bool value)
    : value(value), mRig(rig), mLabel(std::move(label))
{
}

// Logs even when the answer is false, which lets tests see messages that move nobody. The answer
// is read on each call.
bool RecordingCondition::operator()(ECAMachine& machine)
{
    mRig.record(mLabel, machine);
    return value;
}

ECAClonable* RecordingCondition::clone() const
{
    return new RecordingCondition(mRig, mLabel, value);
}

// The singleton counts are taken before the rig builds anything, as the baseline for the check in
// the destructor.
Rig::Rig()
    : mSingletonCounts{nullAction().referenceCount(), nullProcess().referenceCount(), tautology().referenceCount(),
                       stateIsExpired().referenceCount()}
{
    mActionSet.insert(&nullAction());
    mConditionSet.insert(&tautology());
    mConditionSet.insert(&stateIsExpired());
}

Rig::~Rig() noexcept(false)
{
    // Waiting messages are dropped first so that the update below delivers only the stop event and
    // what that update itself posts.
    clearMessages();
    if (!runningMachines().empty())
    {
        ECAEvent* stop = createEvent();
        for (ECAMachineType* type : mTypes)
        {
            // A machine may stand in whichever state the test left it, so each type gets an
            // unconditional way from every state to its final one. A single update then moves and
            // collects them all.
            for (ECAState* from : mStates)
                type->addTransition(ECATransition(from, stop, &tautology(), &nullAction(), type->finalState()));
        }
        postMessage(ECAMessage(stop));
        updateMachines(0.0);
        // Exit actions may have posted during the collection. Those messages hold uses of the
        // rig's events and must go before the events do.
        clearMessages();
        destroyEvent(stop);
    }
    EXPECT_TRUE(runningMachines().empty());
    // Types use states, events and parts, and states use parts, so types go first, then states,
    // and the parts last.
    for (ECAMachineType* type : mTypes)
        destroyMachineType(type);
    for (ECAState* state : mStates)
        destroyState(state);
    for (ECAEvent* event : mEvents)
        destroyEvent(event);
    mParts.clear();
    const std::vector<std::int32_t> counts{nullAction().referenceCount(), nullProcess().referenceCount(),
                                           tautology().referenceCount(), stateIsExpired().referenceCount()};
    // A difference means that some user of a singleton was not destroyed or did not give back its
    // use.
    EXPECT_EQ(counts, mSingletonCounts);
}

ECAEvent* Rig::event()
{
    ECAEvent* event = createEvent();
    mEvents.push_back(event);
    mEventSet.insert(event);
    return event;
}

// An entry action given by the caller replaces the recording one, so postOnEntry has no effect
// then, and the caller keeps ownership of it.
ECAState* Rig::state(const std::string& name, const StateOptions& options)
{
    ECAAction* entry = options.entryAction;
    if (entry == nullptr)
    {
        entry = new RecordingAction(*this, "in:" + name, options.postOnEntry);
        mParts.emplace_back(entry);
    }
    auto* exit = new RecordingAction(*this, "out:" + name, options.postOnExit);
    mParts.emplace_back(exit);
    mActionSet.insert(entry);
    mActionSet.insert(exit);
    ECAProcess* process = &nullProcess();
    // A process that has to post is recorded as well; otherwise the state gets the null process
    // and leaves no process lines in the log.
    if (options.recordProcess || options.postFromProcess != nullptr)
    {
        process = new RecordingProcess(*this, "proc:" + name, options.postFromProcess);
        mParts.emplace_back(process);
    }
    ECAState* state = createState(entry, exit, process, options.duration);
    mStates.push_back(state);
    mStateSet.insert(state);
    mStateNames[state] = name;
    return state;
}

RecordingCondition* Rig::condition(const std::string& name, bool value)
{
    auto* condition = new RecordingCondition(*this, "if:" + name, value);
    mParts.emplace_back(condition);
    mConditionSet.insert(condition);
    return condition;
}

ECAAction* Rig::action(const std::string& name, ECAEvent* post)
{
    auto* action = new RecordingAction(*this, "do:" + name, post);
    mParts.emplace_back(action);
    mActionSet.insert(action);
    return action;
}

ECAMachineType* Rig::type(ECAState* initial, ECAState* final)
{
    ECAMachineType* type = createMachineType(mStateSet, mEventSet, mConditionSet, mActionSet, initial, final);
    mTypes.push_back(type);
    return type;
}

void Rig::transition(ECAMachineType* type, ECAState* from, ECAEvent* event, ECACondition* condition,
                     ECAAction* action, ECAState* to)
{
    type->addTransition(ECATransition(from, event, condition, action, to));
}

void Rig::transition(ECAMachineType* type, ECAState* from, ECAEvent* event, ECAState* to)
{
    transition(type, from, event, &tautology(), &nullAction(), to);
}

NamedMachine* Rig::start(ECAMachineType* type, const std::string& name)
{
    // This local only serves as a pattern and is gone on return; the pointer handed back is the
    // started machine, valid until it is collected.
    const NamedMachine prototype(type, name);
    return dynamic_cast<NamedMachine*>(startMachine(prototype));
}

void Rig::broadcast(ECAEvent* event)
{
    postMessage(ECAMessage(event));
}

std::vector<std::string> Rig::running() const
{
    std::vector<std::string> names;
    for (ECAMachine* machine : runningMachines())
        names.push_back(dynamic_cast<NamedMachine&>(*machine).name());
    // The names come in the order of the running list. A machine that is not a NamedMachine would
    // throw in the reference cast.
    return names;
}

// A line reads label, machine and state, as in "out:A m1@A t=0.5". The state is the one at the
// moment of the call, so exit lines show the old state and entry lines the new one.
void Rig::record(const std::string& label, ECAMachine& machine)
{
    std::ostringstream line;
    line << label << ' ' << dynamic_cast<NamedMachine&>(machine).name() << '@' << stateName(machine.currentState());
    if (recordTime)
        line << " t=" << machine.timeInState();
    log.push_back(line.str());
}

std::string Rig::stateName(const ECAState* state) const
{
    const auto found = mStateNames.find(state);
    // Covers a machine that stands in no state as well as a state the rig did not make.
    return found == mStateNames.end() ? "none" : found->second;
}

Log linesStartingWith(const Log& log, const std::string& prefix)
{
    Log lines;
    for (const std::string& line : log)
    {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; an empty prefix keeps every line.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}
