#pragma once

// Profiling timers: named stopwatches that keep the means of their last 100 batches of intervals.

#include <cstddef>
#include <deque>
#include <set>
#include <string>

class TMESampler;

class MKWTimer
{
public:
    static constexpr int HISTORY_LENGTH = 100;
    static constexpr std::size_t BATCH_SIZE = 10;

    explicit MKWTimer(const std::string& name);
    MKWTimer(const MKWTimer&) = delete;
    MKWTimer& operator=(const MKWTimer&) = delete;
    ~MKWTimer();

    // Nested pairs count as one interval.
    void begin();
    // Once 10 intervals are measured, their mean joins the history and the oldest entry leaves.
    void end();

    // Seconds, oldest first; always HISTORY_LENGTH entries, zeros at first.
    const std::deque<double>& history() const;
    const std::string& name() const;

private:
    std::string mName;
    TMESampler* mSampler;
    std::deque<double> mHistory;
};

// A new timer on the performance clock, listed among the opened timers.
MKWTimer* openTimer(const std::string& name);
// Unlists and deletes the timer; null deletes nothing.
void closeTimer(MKWTimer* timer);
// Every open timer, by address.
const std::set<MKWTimer*>& openedTimers();
