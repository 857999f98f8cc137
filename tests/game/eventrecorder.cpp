/*
 * Records which events arrive, by running a machine that stays in one listening state. Each
 * numbered event has a transition back to that state whose action appends the number to mReceived,
 * and deliver() runs one update and hands the numbers over. The stop event leads to the final
 * state, which lets the destructor end the machine before it destroys the type.
 */
#include "tests/game/eventrecorder.h"

#include "game/mkwevent.h"

namespace
{
class RecordAction : public ECAAction
{
public:
    RecordAction(std::vector<int>& received, int id) : mReceived(received), mID(id) {}
    void operator()(ECAMachine&) override { mReceived.push_back(mID); }
    // A clone keeps the reference, so its numbers reach the same recorder.
    ECAClonable* clone() const override { return new RecordAction(mReceived, mID); }

private:
    std::vector<int>& mReceived;
    int mID;
};
} // namespace

EventRecorder::EventRecorder()
    : mStop(createEvent()), mListening(createState(&nullAction(), &nullAction(), &nullProcess(), 0.0)),
      mFinal(createState(&nullAction(), &nullAction(), &nullProcess(), 0.0)),
      mType(createMachineType({mListening, mFinal}, {}, {}, {}, mListening, mFinal))
{
    for (int id = 1; id <= EVENT_COUNT; ++id)
    {
        mActions.push_back(std::make_unique<RecordAction>(mReceived, id));
        mType->addTransition(ECATransition(mListening, eventByID(id), &tautology(), mActions.back().get(), mListening));
    }
    mType->addTransition(ECATransition(mListening, mStop, &tautology(), &nullAction(), mFinal));
    const ECAMachine prototype(mType);
    startMachine(prototype);
}

EventRecorder::~EventRecorder() noexcept(false)
{
    postMessage(ECAMessage(mStop));
    updateMachines(0.0);
    // The type refers to the states and the stop event, so it goes before them.
    destroyMachineType(mType);
    destroyState(mFinal);
    destroyState(mListening);
    destroyEvent(mStop);
}

std::vector<int> EventRecorder::deliver()
{
    updateMachines(0.0);
    std::vector<int> received;
    received.swap(mReceived);
    return received;
}
