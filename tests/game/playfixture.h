#pragma once

#include "machines/eca.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The core on the fakes, the game's modules and the play field opened as at start-up, in the
// folder of the generated data files; the random tool has a fixed seed.
class PlayField : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void post(int eventID);
    // One frame of the main loop after seconds of wall time: the input is polled with the button
    // as given, then TICK_EVENT, TRIGGER_EVENT and DRAW_GAME_EVENT are delivered.
    static void frame(double seconds, bool button = false);
    // Frames of 1/60 s until the machine leaves the state, at most limit frames; false if it stays.
    static bool runWhileIn(int stateID, int limit, bool button = false);
    // START_GAME_EVENT, then frames until the "Get ready" label has ended.
    static void startPlaying();
    // 0 when no machine runs.
    static int stateID();
    // How often the sample file was started.
    static int plays(const std::string& sampleFile);
    static void forgetPlays();
};

// The text of the report that the work throws, or "" when it throws none.
std::string failureText(const std::function<void()>& work);

// A machine of its own that counts the deliveries of one event while it lives.
class EventCounter
{
public:
    explicit EventCounter(int eventID);
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    ~EventCounter();

    int count() const { return mCount; }

private:
    class Count;
    int mCount = 0;
    Count* mAction;
    ECAState* mState;
    ECAState* mFinal;
    ECAMachineType* mType;
};
