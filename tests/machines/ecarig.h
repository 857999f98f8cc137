#pragma once

// A small world of recording machine parts: every action, process and
// condition appends one line to a shared log, so a test can compare the
// order of calls with the expected one.

#include "machines/eca.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

// A machine with a name, so that log lines tell machines apart.
class NamedMachine : public ECAMachine
{
public:
    NamedMachine(ECAMachineType* type, std::string name);
    ECAClonable* clone() const override;
    const std::string& name() const;

private:
    std::string mName;
};

class Rig;

// An action or a process that records its label and then broadcasts post when given.
template <class Part>
class Recording : public Part
{
public:
    Recording(Rig& rig, std::string label, ECAEvent* post);
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    Rig& mRig;
    std::string mLabel;
    ECAEvent* mPost;
};

using RecordingAction = Recording<ECAAction>;
using RecordingProcess = Recording<ECAProcess>;

class RecordingCondition : public ECACondition
{
public:
    RecordingCondition(Rig& rig, std::string label, bool value);
    bool operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

    bool value;

private:
    Rig& mRig;
    std::string mLabel;
};

struct StateOptions
{
    double duration = 0.0;
    ECAEvent* postOnEntry = nullptr; // broadcast by the entry action
    ECAEvent* postOnExit = nullptr;  // broadcast by the exit action
    bool recordProcess = false;      // log "proc:<state>" once per update
    ECAEvent* postFromProcess = nullptr;
    ECAAction* entryAction = nullptr; // in place of the recording entry action
};

// Owns everything it makes. On destruction it ends every running machine
// through an extra transition to its type's final state, destroys what it
// made and checks that the singletons' counts are back where they were.
class Rig
{
public:
    Rig();
    ~Rig() noexcept(false);
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    ECAEvent* event();
    // Entry action "in:<name>", exit action "out:<name>".
    ECAState* state(const std::string& name, const StateOptions& options = {});
    RecordingCondition* condition(const std::string& name, bool value);
    // Logs "do:<name>"; broadcasts post when given.
    ECAAction* action(const std::string& name, ECAEvent* post = nullptr);
    ECAMachineType* type(ECAState* initial, ECAState* final);
    void transition(ECAMachineType* type, ECAState* from, ECAEvent* event, ECACondition* condition,
                    ECAAction* action, ECAState* to);
    // Unguarded, without an action of its own.
    void transition(ECAMachineType* type, ECAState* from, ECAEvent* event, ECAState* to);
    NamedMachine* start(ECAMachineType* type, const std::string& name);

    void broadcast(ECAEvent* event);
    // Names of the running machines in list order.
    std::vector<std::string> running() const;
    // "<label> <machine>@<state>", with " t=<time in state>" when recordTime is set.
    void record(const std::string& label, ECAMachine& machine);
    std::string stateName(const ECAState* state) const;

    Log log;
    bool recordTime = false;

private:
    std::map<const ECAState*, std::string> mStateNames;
    std::vector<ECAEvent*> mEvents;
    std::vector<ECAState*> mStates;
    std::vector<ECAMachineType*> mTypes;
    std::vector<std::unique_ptr<ECAObject>> mParts;
    ECAStateSet mStateSet;
    ECAEventSet mEventSet;
    ECAConditionSet mConditionSet;
    ECAActionSet mActionSet;
    std::vector<std::int32_t> mSingletonCounts;
};

// The lines of the log that begin with prefix.
Log linesStartingWith(const Log& log, const std::string& prefix);
