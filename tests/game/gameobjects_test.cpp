/*
 * Checks the rules by which game objects are created, split, scheduled, culled and deleted, mostly
 * by calling the update functions directly with a chosen time. The lists own their objects, and
 * each object owns its shape in the physics system, so the number of shapes shows whether
 * something was left behind. Killing only marks an object; it stays listed, and counts for the
 * spawner, until a purge deletes it. Machine updates are needed only where a posted event has to
 * arrive.
 */
#include "tests/game/playfixture.h"

#include "game/mkwevent.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameclip.h"
#include "game/mkwgameexplosions.h"
#include "game/mkwgamefield.h"
#include "game/mkwgameobjects.h"
#include "physics/kinshape.h"
#include "physics/kinsystem.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace
{
using testing::UnorderedElementsAre;
using PlayObjects = PlayField;

// The list holds pointers, so the reference stays valid while the list grows and ends when the
// blob is deleted.
MKWBlob& addBlob(int sizeID, int colorID, const KINVector& position, const KINVector& velocity = KINVector())
{
    blobs().push_back(createBlob(sizeID, colorID, position, velocity));
    return *blobs().back();
}

// One expected position and velocity for each half, in list order; empty lists mean the blob does
// not split.
struct SplitCase
{
    int size;
    KINVector position;
    KINVector velocity;
    std::vector<KINVector> positions;
    std::vector<KINVector> velocities;
};

TEST_F(PlayObjects, SplitMakesTwoBlobsOfTheNextSizeAcrossTheMotion)
{
    // Each half keeps the parent's speed of 100 but turns 45 degrees to either side, which gives
    // components of about 70.7.
    const double d = 100.0 / std::sqrt(2.0);
    // Halves sit one new radius to each side of the parent, 40 or 20, so they just touch. The
    // resting parent at (0, 300) has no direction of motion, so its halves are placed across the
    // line from the centre instead.
    const std::vector<SplitCase> cases = {
        {3, {300, 0}, {100, 0}, {{300, 40}, {300, -40}}, {{d, d}, {d, -d}}},
        {2, {300, 0}, {100, 0}, {{300, 20}, {300, -20}}, {{d, d}, {d, -d}}},
        {2, {0, 300}, {0, 0}, {{-20, 300}, {20, 300}}, {{0, 0}, {0, 0}}},
        {1, {300, 0}, {100, 0}, {}, {}},
    };
    for (const SplitCase& c : cases)
    {
        clearBlobs();
        MKWBlob& parent = addBlob(c.size, 3, c.position, c.velocity);
        splitBlob(parent);
        // The parent stays listed, so even size 1, which leaves no halves, gives one blob.
        ASSERT_EQ(blobs().size(), 1 + c.positions.size()) << "size " << c.size;
        EXPECT_TRUE(parent.alive()) << "the caller kills the parent";
        for (std::size_t i = 0; i < c.positions.size(); ++i)
        {
            const MKWBlob& half = *blobs()[1 + i];
            EXPECT_EQ(half.sizeID(), c.size - 1);
            EXPECT_EQ(half.colorID(), 3);
            EXPECT_EQ(half.shape()->radius(), c.size == 3 ? 40.0 : 20.0);
            EXPECT_NEAR(half.shape()->position().x(), c.positions[i].x(), 1e-6);
            EXPECT_NEAR(half.shape()->position().y(), c.positions[i].y(), 1e-6);
            EXPECT_NEAR(half.shape()->velocity().x(), c.velocities[i].x(), 1e-6);
            EXPECT_NEAR(half.shape()->velocity().y(), c.velocities[i].y(), 1e-6);
        }
    }
}

TEST_F(PlayObjects, SpawnerFillsTheFieldToTheTargetWeightOutsideEveryShape)
{
    // A large blob weighs 7: five give 35, short of the target 40, and the sixth makes 42.
    updateBlobs(0.0, 0.0);
    ASSERT_EQ(blobs().size(), 6u);
    for (const MKWBlob* blob : blobs())
    {
        EXPECT_EQ(blob->sizeID(), 3);
        // The field's corner (800, 600) lies 1000 from the centre; 80 more keeps a large blob
        // wholly outside the circle through the corners.
        EXPECT_GE(blob->shape()->position().length(), 1080.0 - 1e-9);
        EXPECT_EQ(blob->shape()->velocity().length(), 0.0);
        for (const MKWBlob* other : blobs())
        {
            if (other == blob)
                continue;
            EXPECT_GE((blob->shape()->position() - other->shape()->position()).squaredLength(), 2 * 80.0 * 80.0);
        }
    }
    updateBlobs(0.4, 0.0);
    EXPECT_EQ(blobs().size(), 6u) << "weight 42 covers the target 40";
    updateBlobs(2.6, 0.0);
    EXPECT_EQ(blobs().size(), 7u) << "target 43";
}

TEST_F(PlayObjects, SpawnerCountsBlobsThatAreDeadButNotYetSwept)
{
    addBlob(3, 1, {0, 400}).kill();
    addBlob(2, 1, {0, -400}).kill();
    updateBlobs(0.0, 0.0);
    // The dead blobs weigh 7 + 3 = 10. Four new ones would reach only 38, so a fifth is needed to
    // cover 40.
    EXPECT_EQ(blobs().size(), 2u + 5u) << "10 of weight are on the field already";
}

// A multiset keeps duplicates, so an effect created twice would fail the comparison.
std::multiset<int> pillEffects()
{
    std::multiset<int> effects;
    for (const MKWPill* pill : pills())
        effects.insert(pill->effectID());
    return effects;
}

TEST_F(PlayObjects, PillScheduleCreatesTheRowsDueAtTheRoundedSecond)
{
    // 19.6 rounds to second 20, the first at which effects 1 and 41 are due.
    spawnPills(19.6);
    EXPECT_THAT(pillEffects(), UnorderedElementsAre(1, 41));
    clearPills();
    spawnPills(120.0);
    EXPECT_THAT(pillEffects(), UnorderedElementsAre(4, 17, 18, 25, 26, 44, 57, 58)) << "never the rows of 3 and 43";
    for (const MKWPill* pill : pills())
    {
        EXPECT_GE(pill->shape()->position().length(), 1016.0 - 1e-9);
        EXPECT_EQ(pill->shape()->velocity().length(), 0.0);
        // The colour follows the effect's range: 2 up to 24, 5 from 25 to 40, and 1 above.
        const int expected = pill->effectID() <= 24 ? 2 : pill->effectID() <= 40 ? 5 : 1;
        EXPECT_EQ(pill->colorID(), expected) << "effect " << pill->effectID();
    }
    clearPills();
    spawnPills(440.0);
    EXPECT_TRUE(pills().empty()) << "a gap in both series, and neither 30 nor 60 divides 440";
}

TEST_F(PlayObjects, PillScheduleIsConsultedAboutOnceASecond)
{
    updatePills(0.0, 0.0);
    // The timer holds the next time at which the schedule may be read, one second after the last
    // reading.
    EXPECT_EQ(gameTimer()->time, 1.0);
    updatePills(19.4, 0.0);
    EXPECT_TRUE(pills().empty()) << "second 19 is due for nothing";
    // Reading at 19.4 rounds to second 19 and moves the timer to 20.4, even though nothing was
    // created.
    EXPECT_EQ(gameTimer()->time, 20.4);
    updatePills(20.0, 0.0);
    EXPECT_TRUE(pills().empty()) << "not consulted before 20.4";
    // A time equal to the timer is enough. It rounds to 20, and the next reading at 21.4 rounds to
    // 21, so no second is served twice.
    updatePills(20.4, 0.0);
    EXPECT_THAT(pillEffects(), UnorderedElementsAre(1, 41));
    EXPECT_DOUBLE_EQ(gameTimer()->time, 21.4);
}

TEST_F(PlayObjects, ShieldEasesItsRadiusAndPostsTheCollapseAtSixtyFourOrLess)
{
    MKWShield& s = shield();
    s.changeShieldTarget(-300.0f);
    // 200 - 300 would be negative; the target stops at 1.
    EXPECT_EQ(s.circle().target(), 1.0f);

    // Sets the target to 66 as well, so the change below makes it 20 and leaves room for several
    // full steps.
    s.circle().setRadius(66.0f);
    s.changeShieldTarget(-46.0f);
    // Has to exist before the updates, since it counts only events delivered while it listens.
    EventCounter collapses(SHIELD_COLLAPSED_EVENT);
    const float expected[] = {65.0f, 64.0f, 63.0f};
    // Running totals: 65 posts nothing, 64 is already low enough, and 63 posts again, since the
    // event repeats on every update at or below the limit.
    const int posted[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
    {
        // 0.02 s at 50 a second moves the radius by 1.
        s.updateShield(0.0, 0.02);
        updateMachines(0.0);
        EXPECT_FLOAT_EQ(s.circle().radius(), expected[i]);
        EXPECT_DOUBLE_EQ(s.shape()->radius(), s.circle().radius()) << "the reach follows the drawn radius";
        EXPECT_EQ(collapses.count(), posted[i]);
    }
    // The target moves here too, so the update leaves the radius at 64.001, just above the limit,
    // and the count stays at 2.
    s.circle().setRadius(64.001f);
    s.updateShield(0.0, 0.02);
    updateMachines(0.0);
    EXPECT_EQ(collapses.count(), 2);
    s.circle().setRadius(20.5f);
    s.changeShieldTarget(-0.5f);
    s.updateShield(0.0, 0.02);
    // A full step of 1 would give 19.5, past the target of 20.
    EXPECT_EQ(s.circle().radius(), 20.0f) << "a step beyond the target ends on it";
}

TEST_F(PlayObjects, FarObjectsAreDeletedWithoutAnExplosion)
{
    // The limit is inclusive: a bullet at exactly 1600 stays and one slightly beyond goes. Blobs
    // get ten times that distance.
    for (double x : {1600.0, 1600.01})
        bullets().push_back(createBullet(1, {x, 0}, {}));
    for (double y : {16000.0, 16000.5})
        addBlob(1, 1, {0, y});
    cullBullets();
    cullBlobs();
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(bullets()[0]->shape()->position().x(), 1600.0);
    ASSERT_EQ(blobs().size(), 1u);
    EXPECT_EQ(blobs()[0]->shape()->position().y(), 16000.0);
    EXPECT_TRUE(explosions().empty());
}

TEST_F(PlayObjects, PurgesDeleteTheDeadAndKeepTheOrder)
{
    for (int color : {1, 2, 3, 4})
        addBlob(1, color, {0.0, 300.0 + 50.0 * color});
    // One dead blob between living ones and one at the end, so the purge has to handle both
    // places.
    blobs()[1]->kill();
    blobs()[3]->kill();
    purgeBlobs();
    ASSERT_EQ(blobs().size(), 2u);
    EXPECT_EQ(blobs()[0]->colorID(), 1);
    EXPECT_EQ(blobs()[1]->colorID(), 3);
}

TEST_F(PlayObjects, NearestBlobColorPrefersTheEarlierOfEqualDistances)
{
    // Both blobs lie 500 from the centre, so only list order can decide between them; the third,
    // at 400, then wins although it comes last.
    addBlob(1, 2, {500, 0});
    addBlob(1, 3, {0, 500});
    EXPECT_EQ(nearestBlobColor(), 2);
    addBlob(1, 4, {0, -400});
    EXPECT_EQ(nearestBlobColor(), 4);
}

TEST_F(PlayObjects, RandomColoursAreTheFourShellColours)
{
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(randomShellColor());
    // With even odds, missing a colour in 200 draws is practically impossible. Equality of the
    // sets also rejects values outside 1 to 4.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(PlayObjects, ObjectsOwnTheirShapeWhoseClientDataIsTheObject)
{
    // The field has shapes of its own, such as the shield's, so the count is compared with this
    // starting value.
    const std::size_t shapes = physics()->shapes().size();
    MKWBlob& blob = addBlob(2, 1, {400, 0});
    // The contact code gets from a shape back to its object through this pointer.
    EXPECT_EQ(blob.shape()->clientData(), &blob);
    EXPECT_EQ(blob.objectID(), BLOB_OBJECT);
    EXPECT_EQ(physics()->shapes().size(), shapes + 1);
    clearBlobs();
    EXPECT_EQ(physics()->shapes().size(), shapes);
    EXPECT_EQ(shield().shape()->clientData(), &shield());
    // Blobs overlap the shield instead of bouncing off it.
    EXPECT_EQ(shield().shape()->solid(), NON_SOLID);
}

TEST_F(PlayObjects, UnknownIdentifiersAreReported)
{
    const std::size_t shapes = physics()->shapes().size();
    // The delete matters only if no error is reported: the object is then freed and the test fails
    // on the text alone.
    EXPECT_EQ(failureText([] { delete createBullet(5, {}, {}); }), "Unknown color ID.");
    EXPECT_EQ(failureText([] { deleteShell(createShell(0)); }), "Unknown color ID.");
    EXPECT_EQ(failureText([] { delete createBlob(4, 1, {}, {}); }), "Unknown size ID.");
    EXPECT_EQ(failureText([] { delete createBlob(1, 5, {}, {}); }), "Unknoen color ID.");
    EXPECT_EQ(failureText([] { delete createPill(65, {}, {}); }), "Unknown effect ID.");
    EXPECT_EQ(physics()->shapes().size(), shapes) << "a rejected object leaves no shape behind";
}

TEST_F(PlayObjects, ClipStartsWithTwoShellsAndFiresFromTheFront)
{
    ASSERT_EQ(clip().size(), 2u);
    const int second = clip()[1]->colorID;
    // The new shell joins the back while two are still loaded, so dropping the front one leaves
    // the old second shell first and colour 4 behind it.
    loadShell(4);
    dropFrontShell();
    ASSERT_EQ(clip().size(), 2u);
    EXPECT_EQ(clip()[0]->colorID, second);
    EXPECT_EQ(clip()[1]->colorID, 4);
    EXPECT_TRUE(clipInvariant());
}
} // namespace
