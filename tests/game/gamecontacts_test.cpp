/*
 * Feeds pairs of game objects to the contact handlers, or runs a whole tick, and checks what the
 * contact leaves behind. The outcome is read from the shared lists of blobs, bullets, pills,
 * explosions and labels, from the score, the shield's target radius and the recorded sounds. A
 * handler only marks an object dead; the tick sweeps the lists afterwards, so after a direct
 * handler call the dead object still counts in its list. Loops that run several cases clear the
 * shared state they check at the start of each pass.
 */
#include "tests/game/playfixture.h"

#include "game/mkwgameactions.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameclip.h"
#include "game/mkwgameclock.h"
#include "game/mkwgamecontacts.h"
#include "game/mkwgameexplosions.h"
#include "game/mkwgamefield.h"
#include "game/mkwgamelabels.h"
#include "game/mkwgameobjects.h"
#include "game/mkwgametick.h"
#include "game/mkwgamevisuals.h"
#include "game/mkwinput.h"
#include "game/mkwscorecounter.h"
#include "graphics/pxt.h"
#include "graphics/pxttext.h"
#include "physics/kinsphere.h"
#include "platform/fake/fakekernel.h"

#include <gmock/gmock.h>

namespace
{
using PlayContacts = PlayField;

// The list stores pointers, so the returned reference survives later additions. It dangles once
// the blob is swept, culled or cleared.
MKWBlob& addBlob(int sizeID, int colorID, const KINVector& position, const KINVector& velocity = KINVector())
{
    blobs().push_back(createBlob(sizeID, colorID, position, velocity));
    return *blobs().back();
}

// As with blobs, the reference holds until the bullet leaves its list and is deleted.
MKWBullet& addBullet(int colorID, const KINVector& position, const KINVector& velocity = KINVector())
{
    bullets().push_back(createBullet(colorID, position, velocity));
    return *bullets().back();
}

// The default position lies 700 from the centre, well outside the shield's initial radius of 200,
// so a test that doesn't care about the place gets no shield contact.
MKWPill& addPill(int effectID, const KINVector& position = KINVector(0, 700), const KINVector& velocity = KINVector())
{
    pills().push_back(createPill(effectID, position, velocity));
    return *pills().back();
}

// One tick action with the frame time given: the clock is reset and updated once first.
void tickAfter(double seconds)
{
    // The reset empties the history, so the mean holds a single delta and the frame time equals
    // the seconds given. This holds up to 0.1, where the clock cuts longer deltas.
    resetGameClock();
    fake::kernel().counter += static_cast<std::int64_t>(seconds * 1000000.0 + 0.5);
    updateGameClock();
    tickAction();
}

// What one matching hit must yield: halves counts the new blobs, which is 0 for size 1 because it
// has no smaller size to split into.
struct BurstCase
{
    int size;
    int points;
    std::size_t halves;
};

TEST_F(PlayContacts, BulletOfTheBlobsColourBurstsItForPointsByItsSize)
{
    const BurstCase cases[] = {{1, 100, 0}, {2, 500, 2}, {3, 1000, 2}};
    for (const BurstCase& c : cases)
    {
        // The physics may name a pair in either order, so both orders must give the same result.
        for (bool bulletFirst : {true, false})
        {
            clearBlobs();
            clearBullets();
            clearLabels();
            clearExplosions();
            scoreCounter().reset();
            forgetPlays();
            MKWBlob& blob = addBlob(c.size, 2, {300, 0}, {0, 50});
            MKWBullet& bullet = addBullet(2, {250, 0}, {1000, 0});
            if (bulletFirst)
                handleBounce(bullet, blob);
            else
                handleBounce(blob, bullet);
            EXPECT_FALSE(bullet.alive());
            EXPECT_FALSE(blob.alive());
            // No tick has swept the dead parent, so it still counts: size 2 gives 1 + 2 = 3 blobs.
            EXPECT_EQ(blobs().size(), 1 + c.halves);
            EXPECT_EQ(scoreCounter().value(), c.points);
            // One explosion belongs to the bullet and one to the blob.
            EXPECT_EQ(explosions().size(), 2u);
            EXPECT_EQ(plays("bulletexplosion.wav"), 1);
            EXPECT_EQ(plays("blobexplosion.wav"), 1);
            ASSERT_EQ(labels().size(), 1u);
            EXPECT_EQ(labels()[0]->graphicsLabel().text(), std::to_string(c.points));
            // The label stands where the blob was, at 300, and not at the bullet's 250.
            EXPECT_EQ(labels()[0]->position().x(), 300.0f);
            EXPECT_EQ(labels()[0]->lifetime(), 2.0f);
        }
    }
}

TEST_F(PlayContacts, BulletOfAnotherColourOnlyExplodes)
{
    MKWBlob& blob = addBlob(3, 1, {300, 0});
    // Colour 4 against colour 1: only the bullet dies, and neither score nor label appears.
    MKWBullet& bullet = addBullet(4, {210, 0}, {1000, 0});
    handleBounce(blob, bullet);
    EXPECT_FALSE(bullet.alive());
    EXPECT_TRUE(blob.alive());
    EXPECT_EQ(blobs().size(), 1u);
    EXPECT_EQ(scoreCounter().value(), 0);
    EXPECT_EQ(explosions().size(), 1u);
    EXPECT_EQ(plays("bulletexplosion.wav"), 1);
    EXPECT_EQ(plays("blobexplosion.wav"), 0);
    EXPECT_TRUE(labels().empty());
}

TEST_F(PlayContacts, TickSplitsAMatchingBlobAndRepelsAnotherThenSweepsTheDead)
{
    for (bool matching : {true, false})
    {
        clearBlobs();
        clearBullets();
        scoreCounter().reset();
        MKWBlob& blob = addBlob(2, 1, {400, 0});
        // In 0.02 s the bullet covers 20 units, from 335 to 355, which brings it to the blob whose
        // edge lies at 400 - 40 = 360. The contact therefore falls inside the single tick.
        addBullet(matching ? 1 : 3, {335, 0}, {1000, 0});
        tickAfter(0.02);
        EXPECT_TRUE(bullets().empty()) << "the dead bullet is swept after the tick";
        // The halves of a size 2 blob have size 1, so this count tells whether the blob was split.
        const auto small = std::count_if(blobs().begin(), blobs().end(), [](const MKWBlob* b) { return b->sizeID() == 1; });
        if (matching)
        {
            // The sweep has deleted the blob by now, so only its address may be compared; reading
            // through the reference would be a use after free.
            EXPECT_EQ(std::find(blobs().begin(), blobs().end(), &blob), blobs().end());
            EXPECT_EQ(small, 2);
            EXPECT_EQ(scoreCounter().value(), 500);
        }
        else
        {
            EXPECT_NE(std::find(blobs().begin(), blobs().end(), &blob), blobs().end());
            EXPECT_GT(blob.shape()->velocity().x(), 0.0) << "the physics pushed the blob away";
            EXPECT_EQ(small, 0);
            EXPECT_EQ(scoreCounter().value(), 0);
        }
    }
}

TEST_F(PlayContacts, PairsNamingADeadObjectChangeNothing)
{
    MKWBlob& blob = addBlob(1, 1, {300, 0});
    MKWBullet& bullet = addBullet(1, {280, 0});
    // Killed but still listed, as happens when an earlier contact of the same tick ended it.
    blob.kill();
    handleBounce(bullet, blob);
    handleOverlap(shield(), blob);
    EXPECT_TRUE(bullet.alive());
    EXPECT_TRUE(explosions().empty());
    // A living blob of size 1 would have cost 20 here.
    EXPECT_EQ(shield().circle().target(), 200.0f);
}

TEST_F(PlayContacts, TwoBulletsBothExplode)
{
    MKWBullet& a = addBullet(1, {300, 0}, {1000, 0});
    MKWBullet& b = addBullet(2, {310, 0}, {-1000, 0});
    handleBounce(a, b);
    EXPECT_FALSE(a.alive());
    EXPECT_FALSE(b.alive());
    EXPECT_EQ(explosions().size(), 2u);
    // One contact plays the sample once, although it makes two explosions.
    EXPECT_EQ(plays("bulletexplosion.wav"), 1);
}

TEST_F(PlayContacts, BlobReachingTheShieldSplitsAndCostsTargetRadiusBySize)
{
    // Indexed by size; entry 0 only fills the place so that size 1 finds 20.
    const float costs[] = {0.0f, 20.0f, 40.0f, 60.0f};
    for (int size = 1; size <= 3; ++size)
    {
        clearBlobs();
        // Sets the target along with the radius. Without that the cost of the previous pass would
        // carry over, and size 2 would end at 140 instead of 160.
        shield().circle().setRadius(200.0f);
        forgetPlays();
        MKWBlob& blob = addBlob(size, 3, {0, 250});
        // Size 2 passes the pair the other way round, so both argument orders are covered.
        if (size == 2)
            handleOverlap(blob, shield());
        else
            handleOverlap(shield(), blob);
        EXPECT_FALSE(blob.alive());
        // The dead blob is still listed: 1 for size 1, and 1 + 2 halves for the larger sizes.
        EXPECT_EQ(blobs().size(), size == 1 ? 1u : 3u);
        EXPECT_EQ(shield().circle().target(), 200.0f - costs[size]);
        // Points come from shooting; a blob that reaches the shield gives none.
        EXPECT_EQ(scoreCounter().value(), 0);
        EXPECT_EQ(plays("blobexplosion.wav"), 1);
    }
}

TEST_F(PlayContacts, TickShrinksTheShieldThatABlobReaches)
{
    // With a radius of 20 the blob reaches in to 190, inside the shield's 200.
    MKWBlob& blob = addBlob(1, 1, {210, 0});
    tickAfter(0.02);
    EXPECT_EQ(std::find(blobs().begin(), blobs().end(), &blob), blobs().end());
    EXPECT_EQ(shield().circle().target(), 180.0f);
    // The target drops to 180 and the radius then moves 50 * 0.02 = 1 towards it. The tick must
    // handle contacts before it eases the shield, or the radius would still be 200.
    EXPECT_FLOAT_EQ(shield().circle().radius(), 199.0f) << "the radius eases by 50 a second";
}

TEST_F(PlayContacts, BulletsPassOutwardThroughTheShieldAndExplodeInward)
{
    MKWBullet& outward = addBullet(1, {50, 0}, {1000, 0});
    MKWBullet& inward = addBullet(1, {0, 50}, {0, -1000});
    // The direction is judged by position against velocity: 50 * 1000 is positive and passes, 50 *
    // -1000 is negative and explodes. Here the product is 0, and motion along the shield counts as
    // not outward.
    MKWBullet& along = addBullet(1, {0, 50}, {1000, 0});
    handleOverlap(shield(), outward);
    handleOverlap(inward, shield());
    handleOverlap(shield(), along);
    EXPECT_TRUE(outward.alive());
    EXPECT_FALSE(inward.alive());
    EXPECT_FALSE(along.alive());
    EXPECT_EQ(plays("bulletexplosion.wav"), 2);
}

TEST_F(PlayContacts, PillReachingTheShieldExplodesWithoutItsEffect)
{
    // Only a shot applies a pill's effect, so the score must stay at 0.
    MKWPill& pill = addPill(5, {0, 210});
    handleOverlap(shield(), pill);
    EXPECT_FALSE(pill.alive());
    EXPECT_EQ(scoreCounter().value(), 0);
    EXPECT_EQ(plays("pillexplosion.wav"), 1);
}

// The sample follows the pill's colour, which depends on the effect and not on the sign of the
// points: effects 20 and 64 both give 0 but sound different.
struct PillCase
{
    int effect;
    int points;
    const char* sample;
};

TEST_F(PlayContacts, ShotPillsGivePointsByEffectAndSoundByColour)
{
    const PillCase cases[] = {
        {1, 100, "greenpill.wav"},      {2, 1000, "greenpill.wav"},  {16, 15000, "greenpill.wav"},
        {20, 0, "greenpill.wav"},       {30, 0, "yellowpill.wav"},   {41, -100, "redpill.wav"},
        {42, -1000, "redpill.wav"},     {56, -15000, "redpill.wav"}, {64, 0, "redpill.wav"},
    };
    for (const PillCase& c : cases)
    {
        scoreCounter().reset();
        clearLabels();
        forgetPlays();
        // Dead pills and bullets of earlier passes stay listed. They do no harm because the
        // handler works on the two references it is given.
        MKWPill& pill = addPill(c.effect);
        MKWBullet& bullet = addBullet(3, {0, 680});
        handleBounce(bullet, pill);
        EXPECT_FALSE(pill.alive());
        EXPECT_FALSE(bullet.alive());
        EXPECT_EQ(scoreCounter().value(), c.points) << "effect " << c.effect;
        EXPECT_EQ(plays(c.sample), 1) << "effect " << c.effect;
        EXPECT_EQ(plays("pillexplosion.wav"), 1);
        EXPECT_EQ(plays("bulletexplosion.wav"), 1);
        // An effect without points shows no label, so there is no text to compare.
        if (c.points == 0)
        {
            EXPECT_TRUE(labels().empty());
            continue;
        }
        ASSERT_EQ(labels().size(), 1u);
        EXPECT_EQ(labels()[0]->graphicsLabel().text(), std::to_string(c.points));
    }
    EXPECT_EQ(pointsColor(100).word(), 0x8000FF00u);
    EXPECT_EQ(pointsColor(-100).word(), 0x80FF0000u);
    // Zero shares the colour of negative points; only a positive value gets the other one.
    EXPECT_EQ(pointsColor(0).word(), 0x80FF0000u);
}

TEST_F(PlayContacts, PillEffectsOnTheShieldAndTheSpeeds)
{
    MKWBullet& bullet = addBullet(1, {0, 0});
    applyPillEffect(addPill(17), bullet);
    EXPECT_EQ(shield().circle().target(), 250.0f);
    // Starting from 40, the loss ends at the floor of 1 and never reaches zero or below.
    shield().circle().setRadius(40.0f);
    applyPillEffect(addPill(57), bullet);
    EXPECT_EQ(shield().circle().target(), 1.0f);

    // The factor multiplies the velocity, so -1 reverses the motion and keeps the speed.
    struct SpeedCase
    {
        int effect;
        double factor;
    };
    // A blob moving at 40 ends at 10, -40 and 70 in turn.
    for (const SpeedCase& c : {SpeedCase{18, 0.25}, SpeedCase{25, -1.0}, SpeedCase{58, 1.75}})
    {
        clearBlobs();
        clearPills();
        MKWBlob& blob = addBlob(1, 1, {500, 0}, {40, 0});
        MKWPill& pill = addPill(c.effect, {0, 700}, {0, -20});
        applyPillEffect(pill, bullet);
        EXPECT_DOUBLE_EQ(blob.shape()->velocity().x(), 40.0 * c.factor);
        // The pill that carries the effect is itself in the list, so its own velocity is scaled as
        // well.
        EXPECT_DOUBLE_EQ(pill.shape()->velocity().y(), -20.0 * c.factor);
    }
}

TEST_F(PlayContacts, BurstAllBlobsBurstsEveryListedBlobButNotTheHalves)
{
    addBlob(3, 1, {500, 0});
    addBlob(1, 2, {-500, 0}).kill();
    MKWBullet& bullet = addBullet(1, {0, 0});
    applyPillEffect(addPill(26), bullet);
    // Two blobs from the start, one of them already dead, plus the two halves of the large one.
    EXPECT_EQ(blobs().size(), 4u);
    EXPECT_FALSE(blobs()[0]->alive());
    // Index 2 is a half appended during the burst. The burst must stop at the blobs listed when it
    // began, or the halves would burst too and the score would pass 1000.
    EXPECT_TRUE(blobs()[2]->alive());
    EXPECT_EQ(scoreCounter().value(), 1000) << "a blob killed earlier is not burst again";
    EXPECT_EQ(labels().size(), 1u);
}

// A medium blob dies earlier in the tick and leaves two small halves; then a shot pill bursts every
// blob: the halves burst, the dead blob does not split, explode or score again.
TEST_F(PlayContacts, BurstAllBlobsAfterAKillInTheSameTickBurstsOnlyTheLiving)
{
    // The bullet case totals 500 for the medium blob and 100 for each half, 700 in all. Reaching
    // the shield scores nothing, so only the halves' 200 remain.
    const struct
    {
        const char* how;
        bool byBullet;
        int points;
    } cases[] = {{"burst by a bullet", true, 500 + 2 * 100}, {"reached the shield", false, 2 * 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        clearBlobs();
        clearBullets();
        clearPills();
        clearLabels();
        clearExplosions();
        scoreCounter().reset();
        forgetPlays();
        MKWBlob& blob = addBlob(2, 3, {300, 0}, {0, 50});
        if (c.byBullet)
            handleBounce(addBullet(3, {250, 0}, {1000, 0}), blob);
        else
            handleOverlap(shield(), blob);
        ASSERT_FALSE(blob.alive());
        // The dead parent and its two living halves.
        ASSERT_EQ(blobs().size(), 3u);
        // The first contact has made explosions of its own, and their number differs by case, so
        // only the increase is checked.
        const std::size_t explosionsBefore = explosions().size();

        applyPillEffect(addPill(26), addBullet(1, {0, 0}));
        EXPECT_EQ(blobs().size(), 3u) << "small halves leave no blobs, the dead one no new halves";
        EXPECT_TRUE(std::none_of(blobs().begin(), blobs().end(), [](const MKWBlob* b) { return b->alive(); }));
        EXPECT_EQ(explosions().size(), explosionsBefore + 2);
        // One from the medium blob's end and one from each half.
        EXPECT_EQ(plays("blobexplosion.wav"), 3);
        EXPECT_EQ(scoreCounter().value(), c.points);
        // Each scoring burst adds a label: 500, 100 and 100 after a bullet, only the two of 100
        // after the shield.
        EXPECT_EQ(labels().size(), c.byBullet ? 3u : 2u);
    }
}

TEST_F(PlayContacts, BouncesSoundWhenTheVelocitiesMeetAtFortyFiveDegreesOrMore)
{
    struct Case
    {
        KINVector a;
        KINVector b;
        bool audible;
    };
    // The angle between the velocities decides. (100, 90) against (100, 0) is about 42 degrees and
    // silent, a right angle and a head-on meeting sound, and a resting partner has no direction,
    // so that bounce is silent too.
    const Case cases[] = {
        {{100, 0}, {100, 0}, false}, {{100, 0}, {-100, 0}, true}, {{100, 0}, {0, 0}, false},
        {{100, 0}, {100, 90}, false}, {{100, 0}, {0, 100}, true},
    };
    for (const Case& c : cases)
    {
        clearBlobs();
        forgetPlays();
        MKWBlob& a = addBlob(1, 1, {500, 0}, c.a);
        MKWBlob& b = addBlob(1, 2, {540, 0}, c.b);
        EXPECT_EQ(bounceIsAudible(a, b), c.audible);
        handleBounce(a, b);
        EXPECT_EQ(plays("blobblobbounce.wav"), c.audible ? 1 : 0);
        // A bounce between blobs harms neither of them.
        EXPECT_TRUE(a.alive() && b.alive());
    }
    MKWPill& pill = addPill(20, {600, 0}, {-10, 0});
    // The first blob comes from the last case and was given velocity (100, 0), against the pill's
    // (-10, 0), so the two meet head on.
    handleBounce(*blobs()[0], pill);
    handleBounce(pill, addPill(20, {700, 0}, {10, 0}));
    EXPECT_EQ(plays("pillblobbounce.wav"), 1);
    EXPECT_EQ(plays("pillpillbounce.wav"), 1);
}

TEST_F(PlayContacts, PairsThatThisFieldNeverReportsAreErrors)
{
    const KINSphere sphere(10.0, 1.0, SOLID, 0.0, KINVector(0, 900), KINVector(), KINVector(), 0.0, nullptr);
    // The field has one shield, so a second object with the shield's identifier is needed to form
    // a shield pair.
    MKWGameObject other(sphere, SHIELD_OBJECT, 3, 1);
    // No object kind has the identifier 5.
    MKWGameObject unknown(sphere, 5, 1, 1);
    MKWBlob& blob = addBlob(1, 1, {500, 0});
    MKWBlob& blob2 = addBlob(1, 1, {600, 0});
    MKWBullet& bullet = addBullet(1, {0, 700});
    MKWBullet& bullet2 = addBullet(1, {0, 750});
    MKWPill& pill = addPill(1);
    MKWPill& pill2 = addPill(1, {0, -700});
    MKWShield& s = shield();
    // A null message marks a contact that is legal for the pair, such as two blobs bouncing or a
    // blob overlapping the shield. That handler is not called, because it would act instead of
    // reporting.
    struct Case
    {
        MKWGameObject& a;
        MKWGameObject& b;
        const char* bounce;
        const char* overlap;
    };
    const Case cases[] = {
        {s, other, "Shield bounces against itself.", "Shield overlaps itself."},
        {blob, s, "Blob bounces against non solid shield.", nullptr},
        {s, bullet, "Bullet bounces against non solid shield.", nullptr},
        {pill, s, "Pill bounces against non solid shield.", nullptr},
        {blob, blob2, nullptr, "Two blobs overlap."},
        {bullet, blob, nullptr, "A bullet and a blob overlaps.."},
        {bullet, bullet2, nullptr, "Two bullets overlap."},
        {blob, pill, nullptr, "Pill and blob overlap."},
        {pill, bullet, nullptr, "Pill and bullet overlap."},
        {pill, pill2, nullptr, "Two pills overlap."},
        {unknown, blob, "Unknown object ID.", "Unknown object ID."},
        {blob, unknown, "Unknown object ID.", "Unknown object ID."},
    };
    for (const Case& c : cases)
    {
        if (c.bounce)
        {
            // The whole text is compared, so the messages must match the reporting code to the
            // letter, including the two dots after overlaps.
            EXPECT_EQ(failureText([&] { handleBounce(c.a, c.b); }), c.bounce);
        }
        if (c.overlap)
        {
            EXPECT_EQ(failureText([&] { handleOverlap(c.a, c.b); }), c.overlap);
        }
    }
}

TEST_F(PlayContacts, PhysicsStepsOfAboutAHundredthOfASecond)
{
    // Even an empty frame gets one step, so the count is never zero and can divide the frame time;
    // 0.015 s gives two steps of 0.0075 s.
    EXPECT_EQ(physicsStepCount(0.0), 1);
    EXPECT_EQ(physicsStepCount(0.004), 1);
    EXPECT_EQ(physicsStepCount(0.015), 2);
    EXPECT_EQ(physicsStepCount(0.1), 10);
}

TEST_F(PlayContacts, TickKeepsTheMouseInTheFieldAndAimsTheLaserAndCursorThere)
{
    // Outside the field on both axes, so both coordinates must be clamped.
    setMousePosition(PXTVector(900.0f, -700.0f));
    // The front shell's colour decides the colour of the cursor checked below.
    clip().front()->colorID = 3;
    tickAfter(0.02);
    EXPECT_EQ(mousePosition().x(), 800.0f);
    EXPECT_EQ(mousePosition().y(), -600.0f);
    std::vector<PXTVector> ends;
    laserStream()->positions(PXTRange(0, 2), ends);
    // The beam starts at the centre and ends at the clamped mouse position.
    EXPECT_EQ(ends[0].x(), 0.0f);
    EXPECT_EQ(ends[1].x(), 800.0f);
    EXPECT_EQ(ends[1].y(), -600.0f);
    std::vector<PXTColor> colors;
    cursorStream()->colors(PXTRange(0, 8), colors);
    EXPECT_EQ(colors[7].word(), 0xFF008AFFu);
    // The angle uses the clamped position: about -36.9 degrees, where the raw (900, -700) would
    // give -37.9.
    EXPECT_FLOAT_EQ(shield().circle().angle(), static_cast<float>(std::atan2(-600.0, 800.0)));
}
} // namespace
