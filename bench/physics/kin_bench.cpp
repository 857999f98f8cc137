/*
 * Times a physics step done by the system, the same step with brute-force pair tests, and the
 * grouping of shapes alone, at three scene sizes. Both step cases build a new scene for each
 * iteration with the clock paused, because a step moves the shapes; the grouping case reuses one
 * scene. The collision counters let the results of the two steps be compared.
 */
#include "physics/kin.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

// One physics step of N blobs of radius 20 scattered over the 1600 x 1200 field under the
// game's gravity: the system's sweep and prune against testing every pair.
namespace
{
const double kStep = 0.01;

// Owns its system through a raw pointer and destroys it at the end of its life. Pass it by
// reference: a copy would destroy the same system twice.
struct Scene
{
    explicit Scene(int count) : system(createSystem())
    {
        KINLaw pull;
        pull.setCoefficients(-15.0, 0.0, 0.0, 0.0);
        gravity = system->addVortex(KINVortex(KINVector(0.0, 0.0), pull, KINLaw(), 1.0, 1000000.0));
        // The fixed seed gives equal counts the same positions, so both step cases start from
        // identical scenes.
        std::mt19937_64 random(12345);
        std::uniform_real_distribution<double> x(-800.0, 800.0);
        std::uniform_real_distribution<double> y(-600.0, 600.0);
        for (int i = 0; i < count; ++i)
        {
            const KINVector position(x(random), y(random));
            system->addShape(KINSphere(20.0, 4.0, SOLID, 0.0, position, KINVector(), KINVector(), 0.0, nullptr));
        }
    }

    ~Scene() { destroySystem(system); }

    KINSystem* system;
    KINVortex* gravity;
};

// The step's forces and integration as the system does them, then every pair tested.
void bruteForceStep(const Scene& scene, std::vector<KINShapePair>& collisions, std::vector<KINShapePair>& overlaps)
{
    const std::vector<KINShape*>& shapes = scene.system->shapes();
    for (KINShape* shape : shapes)
    {
        // Clears the force left by the previous step; the lines below add friction and gravity to
        // it.
        shape->setForce(KINVector(0.0, 0.0));
        shape->setForce(shape->force() + (-shape->friction()) * shape->velocity());
        const KINVector p = shape->position();
        shape->setForce(shape->force() + (scene.gravity->radialForce(p) + scene.gravity->tangentialForce(p)));
        shape->step(kStep);
    }
    // Starts only after all shapes have moved, so each pair is compared at the same moment. With j
    // beginning at i + 1, no shape meets itself and each pair is tested once: 1000 shapes give
    // 499500 tests.
    for (std::size_t i = 0; i < shapes.size(); ++i)
    {
        for (std::size_t j = i + 1; j < shapes.size(); ++j)
            testPair(shapes[i], shapes[j], collisions, overlaps);
    }
}

void BM_SystemStep(benchmark::State& state)
{
    double contacts = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Scene scene(static_cast<int>(state.range(0)));
        scene.system->lockContacts();
        state.ResumeTiming();
        scene.system->step(kStep);
        state.PauseTiming();
        // Read while the contacts are still locked, before unlockContacts.
        contacts = static_cast<double>(scene.system->collisions().size());
        scene.system->unlockContacts();
        state.ResumeTiming();
    }
    state.counters["collisions"] = contacts;
}

void BM_BruteForceStep(benchmark::State& state)
{
    double contacts = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Scene scene(static_cast<int>(state.range(0)));
        std::vector<KINShapePair> collisions;
        std::vector<KINShapePair> overlaps;
        state.ResumeTiming();
        bruteForceStep(scene, collisions, overlaps);
        state.PauseTiming();
        contacts = static_cast<double>(collisions.size());
        collisions.clear();
        state.ResumeTiming();
    }
    state.counters["collisions"] = contacts;
}

// The broad phase alone, with the number of pairs it leaves to test.
void BM_FindGroups(benchmark::State& state)
{
    const Scene scene(static_cast<int>(state.range(0)));
    double pairs = 0;
    for (auto _ : state)
    {
        const std::vector<KINGroup> groups = findGroups(scene.system->shapes());
        benchmark::DoNotOptimize(groups.data());
        pairs = 0;
        // A group of k shapes holds k(k - 1) / 2 pairs, so a group of 4 adds 6 and a lone shape
        // adds 0.
        for (const KINGroup& group : groups)
            pairs += 0.5 * static_cast<double>(group.size()) * static_cast<double>(group.size() - 1);
    }
    state.counters["pairs"] = pairs;
    state.counters["allPairs"] = 0.5 * static_cast<double>(state.range(0)) * static_cast<double>(state.range(0) - 1);
}
} // namespace

BENCHMARK(BM_SystemStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForceStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindGroups)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
