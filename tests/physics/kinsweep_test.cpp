#include "kintesting.h"

#include <map>
#include <memory>
#include <random>
#include <set>

namespace
{
using Spheres = std::vector<std::unique_ptr<KINSphere>>;

std::vector<KINShape*> pointers(const Spheres& spheres)
{
    std::vector<KINShape*> shapes;
    for (const auto& sphere : spheres)
        shapes.push_back(sphere.get());
    return shapes;
}

Spheres spheres(std::initializer_list<std::pair<KINVector, double>> placed)
{
    Spheres result;
    for (const auto& [position, radius] : placed)
        result.push_back(newSphereAt(position, radius));
    return result;
}
} // namespace

TEST(KINSweep, NoGroupForFewerThanTwoShapesOrShapesApart)
{
    EXPECT_TRUE(findGroups({}).empty());
    const Spheres one = spheres({{{0, 0}, 10}});
    EXPECT_TRUE(findGroups(pointers(one)).empty());
    const Spheres apart = spheres({{{0, 0}, 10}, {{30, 0}, 10}, {{-30, 5}, 10}});
    EXPECT_TRUE(findGroups(pointers(apart)).empty());
}

TEST(KINSweep, OverlapOnXAloneIsSplitOnY)
{
    const Spheres s = spheres({{{0, 0}, 10}, {{5, 100}, 10}});
    EXPECT_TRUE(findGroups(pointers(s)).empty());
}

TEST(KINSweep, GroupsStandInSweepOrder)
{
    // Distinct bottoms, so that the order on y does not rest on equal coordinates.
    const Spheres s = spheres({{{215, 1}, 10}, {{0, 0}, 10}, {{200, 0}, 10}, {{12, 3}, 10}, {{500, 0}, 10}});
    const std::vector<KINGroup> groups = findGroups(pointers(s));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (KINGroup{s[1].get(), s[3].get()}));
    EXPECT_EQ(groups[1], (KINGroup{s[2].get(), s[0].get()}));
}

TEST(KINSweep, GroupSplitOnYIsSplitAgainOnX)
{
    // One chain on x; y splits it into the low row and the high row; x splits the low
    // row again and separates the high row.
    const Spheres s = spheres({{{0, 0}, 10}, {{15, 0}, 10}, {{30, 100}, 10}, {{60, 0}, 25}, {{90, 100}, 10}});
    const std::vector<KINGroup> groups = findGroups(pointers(s));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], (KINGroup{s[0].get(), s[1].get()}));
}

TEST(KINSweep, GroupConnectedOnBothAxesIsNotSplitFurther)
{
    // A diagonal row: each extent overlaps the next on x and on y, but no two spheres touch.
    // Neither axis can split it, so it stays one group, in which no pair is a contact.
    const Spheres s = spheres({{{32, 32}, 10}, {{0, 0}, 10}, {{16, 16}, 10}});
    const std::vector<KINGroup> groups = findGroups(pointers(s));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], (KINGroup{s[1].get(), s[2].get(), s[0].get()}));
    std::vector<KINShapePair> collisions;
    std::vector<KINShapePair> overlaps;
    testGroup(groups[0], collisions, overlaps);
    EXPECT_TRUE(collisions.empty());
    EXPECT_TRUE(overlaps.empty());
}

TEST(KINSweep, UncomputedEdgeIsAnError)
{
    struct UnsweptSphere : KINSphere
    {
        UnsweptSphere() : KINSphere(1, 1, SOLID, 0, KINVector(), KINVector(), KINVector(), 0, nullptr) {}
        const KINEdge& edge(int) const override { return mEdge; }
        KINEdge mEdge;
    };
    UnsweptSphere unswept;
    KINSphere sphere = sphereAt(KINVector(), 1);
    expectReport([&] { findGroups({&sphere, &unswept}); }, "Unknoen edge type.", "kinsweep.cpp");
}

// Every pair whose spheres touch lies in one group, on random scenes from sparse to dense.
TEST(KINSweep, NeverMissesATouchingPair)
{
    struct Scene
    {
        unsigned seed;
        int count;
        double halfWidth, halfHeight;
    };
    const Scene scenes[] = {
        {1, 300, 800, 600},  {2, 300, 4000, 3000}, {3, 200, 20000, 400}, {4, 400, 400, 20000},
        {5, 300, 200, 150},  {6, 500, 8000, 6000}, {7, 250, 1000, 1000},
    };
    for (const Scene& scene : scenes)
    {
        SCOPED_TRACE(scene.seed);
        std::mt19937_64 random(scene.seed);
        std::uniform_real_distribution<double> x(-scene.halfWidth, scene.halfWidth);
        std::uniform_real_distribution<double> y(-scene.halfHeight, scene.halfHeight);
        std::uniform_real_distribution<double> radius(1.0, 80.0);
        Spheres s;
        for (int i = 0; i < scene.count; ++i)
        {
            // Mixed sizes: mostly the game's three blob radii, some arbitrary.
            const double radii[] = {20.0, 40.0, 80.0, radius(random)};
            const double r = radii[random() % 4];
            s.push_back(newSphereAt(KINVector(x(random), y(random)), r));
        }
        const std::vector<KINShape*> shapes = pointers(s);
        const std::vector<KINGroup> groups = findGroups(shapes);

        std::map<const KINShape*, std::size_t> groupOf;
        for (std::size_t g = 0; g < groups.size(); ++g)
        {
            EXPECT_GE(groups[g].size(), 2u);
            for (const KINShape* shape : groups[g])
                EXPECT_TRUE(groupOf.emplace(shape, g).second) << "a shape in two groups";
        }
        int touching = 0;
        for (std::size_t i = 0; i < shapes.size(); ++i)
        {
            for (std::size_t j = i + 1; j < shapes.size(); ++j)
            {
                const KINShape* a = shapes[i];
                const KINShape* b = shapes[j];
                if (!(a->position().to(b->position()).length() < a->radius() + b->radius()))
                    continue;
                ++touching;
                ASSERT_TRUE(groupOf.count(a) && groupOf.count(b)) << i << " and " << j << " touch";
                EXPECT_EQ(groupOf[a], groupOf[b]) << i << " and " << j << " touch";
            }
        }
        EXPECT_GT(touching, 0);
    }
}
