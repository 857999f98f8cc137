/*
 * Times single draws from two random generators, a bounded draw through the tool interface, and a
 * reseed. Each case builds its generator before the timed loop, so setup stays out of the figures,
 * and passes drawn values to DoNotOptimize so that the otherwise unused work is not optimized
 * away.
 */
#include "foundation/rndparkmiller.h"
#include "foundation/rndregister256.h"
#include "foundation/rndtoolimp.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

namespace
{
void Register256Next(benchmark::State& state)
{
    RNDRegister256 generator{RNDParkMiller()};
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.next());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Register256Next);

void ParkMillerNext(benchmark::State& state)
{
    RNDParkMiller generator;
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.next());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParkMillerNext);

// A draw through the tool's virtual interface, over the generator the program uses.
void UniformInteger(benchmark::State& state)
{
    RNDToolImp concrete(RNDRegister256(RNDParkMiller()), POLAR_METHOD);
    RNDTool& tool = concrete;
    const auto high = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tool.uniformInteger(0, high));
    state.SetItemsProcessed(state.iterations());
}
// Runs the case for an upper bound of 3 and for 2147483647, to show whether the width of the range
// affects the cost.
BENCHMARK(UniformInteger)->Arg(3)->Arg(std::numeric_limits<std::int32_t>::max());

// The fill of 8192 initializer draws that construction and reseeding cost.
void Register256Reseed(benchmark::State& state)
{
    RNDRegister256 generator{RNDParkMiller()};
    std::int32_t seed = 1;
    for (auto _ : state)
        generator.setSeed(seed++);
}
BENCHMARK(Register256Reseed);
} // namespace
