// Message delivery: broadcasts to seven running machines whose types have 40
// transitions each, as in the game.

#include "machines/eca.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kMachines = 7;
constexpr int kStates = 10; // the last one is final
constexpr int kEvents = 14;
constexpr int kRowsPerState = 5;
constexpr int kRowStates = 8; // 8 states x 5 events = 40 rows

struct World
{
    std::vector<ECAEvent*> events;
    std::vector<ECAMachineType*> types;

    World()
    {
        ECAEventSet eventSet;
        for (int e = 0; e < kEvents; ++e)
        {
            events.push_back(createEvent());
            eventSet.insert(events.back());
        }
        for (int m = 0; m < kMachines; ++m)
        {
            std::vector<ECAState*> states;
            ECAStateSet stateSet;
            for (int s = 0; s < kStates; ++s)
            {
                states.push_back(createState(&nullAction(), &nullAction(), &nullProcess(), 0.0));
                stateSet.insert(states.back());
            }
            ECAMachineType* type = createMachineType(stateSet, eventSet, {&tautology()}, {&nullAction()},
                                                     states.front(), states.back());
            // State s has rows on events s .. s+4 (mod 13); event 13 has none.
            for (int s = 0; s < kRowStates; ++s)
            {
                for (int j = 0; j < kRowsPerState; ++j)
                {
                    ECAEvent* event = events[(s + j) % (kEvents - 1)];
                    type->addTransition(ECATransition(states[s], event, &tautology(), &nullAction(), states[s]));
                }
            }
            types.push_back(type);
            startMachine(ECAMachine(type));
        }
    }
};

World& world()
{
    static World instance;
    return instance;
}

void deliverBroadcasts(benchmark::State& state, const std::vector<int>& eventIndices)
{
    World& w = world();
    for (auto _ : state)
    {
        for (int e : eventIndices)
            postMessage(ECAMessage(w.events[e]));
        updateMachines(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(eventIndices.size()) *
                            static_cast<std::int64_t>(runningMachines().size()));
}

// Each of the seven machines has a self-transition on the event.
void BM_BroadcastFiring(benchmark::State& state)
{
    deliverBroadcasts(state, {0});
}
BENCHMARK(BM_BroadcastFiring);

// No machine has a row for the event in its state.
void BM_BroadcastIgnored(benchmark::State& state)
{
    deliverBroadcasts(state, {kEvents - 1});
}
BENCHMARK(BM_BroadcastIgnored);

// One frame: seven broadcasts, five of which fire in every machine.
void BM_FrameOfSevenBroadcasts(benchmark::State& state)
{
    deliverBroadcasts(state, {0, 1, 2, 3, 4, 5, 6});
}
BENCHMARK(BM_FrameOfSevenBroadcasts);
} // namespace
