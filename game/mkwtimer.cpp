/*
 * Each timer lets a sampler collect intervals and condenses every full batch into one mean, while
 * a shared set lists the timers that openTimer made until closeTimer removes them.
 */
#include "game/mkwtimer.h"

#include "foundation/tmesampler.h"

namespace
{
std::set<MKWTimer*>& timerSet()
{
    static std::set<MKWTimer*> timers;
    return timers;
}
} // namespace

MKWTimer::MKWTimer(const std::string& name)
    : mName(name), mSampler(createSampler(performanceClock())), mHistory(HISTORY_LENGTH, 0.0)
{
}

MKWTimer::~MKWTimer()
{
    destroySampler(mSampler);
}

void MKWTimer::begin()
{
    mSampler->begin();
}

void MKWTimer::end()
{
    mSampler->end();
    if (mSampler->samples().size() < BATCH_SIZE)
        return;
    // One entry in and one out keeps the length fixed. After 25 intervals the history ends in two
    // means, and five intervals wait in the sampler.
    mHistory.push_back(sampleMean(mSampler->samples()));
    mHistory.pop_front();
    mSampler->clear();
}

const std::deque<double>& MKWTimer::history() const
{
    return mHistory;
}

const std::string& MKWTimer::name() const
{
    return mName;
}

MKWTimer* openTimer(const std::string& name)
{
    MKWTimer* timer = new MKWTimer(name);
    timerSet().insert(timer);
    return timer;
}

void closeTimer(MKWTimer* timer)
{
    timerSet().erase(timer);
    delete timer;
}

const std::set<MKWTimer*>& openedTimers()
{
    return timerSet();
}
