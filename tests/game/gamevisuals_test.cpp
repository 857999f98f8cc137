/*
 * Checks what the play field shows: colour blending, explosion models, labels, explosions, the
 * dashed circle, the score label, the mouse position, laser and cursor. The explosion models,
 * scenery, laser and gun are already open when a test starts, so opening them again must fail.
 * Labels and explosions are aged by hand with tick() and leave their lists only in a separate
 * purge, while events they post reach the counters when updateMachines() runs. Shapes are checked
 * by reading positions and colours back from their vertex streams.
 */
#include "tests/game/playfixture.h"

#include "core/kor.h"
#include "game/mkwevent.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameexplosions.h"
#include "game/mkwgamelabels.h"
#include "game/mkwgamevisuals.h"
#include "game/mkwinput.h"
#include "game/mkwscorecounter.h"
#include "graphics/pxt.h"
#include "graphics/pxttext.h"

#include <gmock/gmock.h>

#include <cmath>

namespace
{
using PlayVisuals = PlayField;

TEST(BlendColors, MixesEveryChannelRoundingHalvesUp)
{
    const PXTColor red(0xFFFE015Au);
    const PXTColor none(0x00000000u);
    // The weight is the share of the second colour. At 0.5, alpha 255 gives 127.5 and rounds up to
    // 0x80, red 254 gives 0x7F, green 1 gives 0.5 and rounds up to 1, and blue 90 gives 0x2D.
    EXPECT_EQ(blendColors(red, none, 0.5f).word(), 0x807F012Du);
    EXPECT_EQ(blendColors(red, none, 0.0f).word(), red.word());
    EXPECT_EQ(blendColors(red, none, 1.0f).word(), none.word());
}

TEST_F(PlayVisuals, ExplosionModelsHoldAPointCloudPerSizeAndColour)
{
    // Entry 0 is a filler, so that the size ID, which starts at 1, can be the index.
    const std::int32_t counts[] = {0, 100, 200, 300};
    for (int size = 1; size <= 3; ++size)
    {
        for (int color = 1; color <= 6; ++color)
        {
            PXTModel* model = explosionModel(size, color);
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->range().count(), counts[size]);
            EXPECT_EQ(model->stream()->vertexCount(), counts[size]);
        }
    }
    std::vector<PXTVector> positions;
    std::vector<PXTColor> colors;
    explosionModel(3, 1)->stream()->positions(PXTRange(0, 300), positions);
    explosionModel(3, 1)->stream()->colors(PXTRange(0, 300), colors);
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        // Plots lie in a disc of radius 1, and an explosion's own scale sets the drawn size; 1e-6
        // allows for float rounding at the rim.
        EXPECT_LE(std::hypot(positions[i].x(), positions[i].y()), 1.0f + 1e-6f);
        // These lower bounds equal the alpha and red of 0xFFFE015A blended halfway to 0, as worked
        // out in the blend test.
        EXPECT_GE(colors[i].alpha(), 0x80);
        EXPECT_GE(colors[i].red(), 0x7F);
    }
}

TEST_F(PlayVisuals, ExplosionModelChecks)
{
    EXPECT_EQ(failureText([] { openExplosionModels(); }), "!explosionModelsAreInitialized()");
    const PXTColor white(0xFFFFFFFFu);
    // Size 1 with colour 1 already has its model, so building it again would overwrite a filled
    // slot.
    EXPECT_EQ(failureText([&] { buildExplosionModel(1, 1, 10, white); }), "0 == explosionModelMatrix[sizeID][colorID]");
    EXPECT_EQ(failureText([&] { buildExplosionModel(0, 1, 10, white); }), "MKWSizeIDs::isValidID(sizeID)");
    EXPECT_EQ(failureText([&] { buildExplosionModel(1, 7, 10, white); }), "MKWColorIDs::isValidID(colorID)");
    // Slot (2, 2) is filled as well, yet the plot count is what gets reported: that check comes
    // before the one for an empty slot.
    EXPECT_EQ(failureText([&] { buildExplosionModel(2, 2, 0, white); }), "0 < plotCount");
}

TEST_F(PlayVisuals, LabelsAgeGrowAndPostTheirEventsOnce)
{
    EventCounter begins(GET_READY_BEGIN_EVENT);
    EventCounter ends(GET_READY_END_EVENT);
    addLabel("Get ready", PXTColor(0x8000FF00u), 3.0, eventByID(GET_READY_BEGIN_EVENT), eventByID(GET_READY_END_EVENT),
             PXTVector(10.0f, 0.0f), 1.0f, 0.0f, PXTVector(2.0f, 0.0f), 1.0f, 0.5f);
    // addLabel() has only posted the begin event; this update delivers it to the counter.
    updateMachines(0.0);
    EXPECT_EQ(begins.count(), 1);
    MKWLabel& label = *labels().back();
    // The label moves by rate times 1.5 s: scale 1 + 1.5 x 1 = 2.5, angle 0 + 1.5 x 0.5 = 0.75, x
    // 10 + 1.5 x 2 = 13. The reference is good only until the purge that removes the label.
    label.tick(0.0, 1.5);
    purgeLabels();
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(label.scale(), 2.5f);
    EXPECT_EQ(label.angle(), 0.75f);
    EXPECT_EQ(label.position().x(), 13.0f);
    label.tick(0.0, 1.5);
    purgeLabels();
    EXPECT_TRUE(labels().empty()) << "age 3.0 reaches the lifetime 3.0";
    updateMachines(0.0);
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(begins.count(), 1);

    // With NO_EVENT as the begin event, only the end event of this label can change a count.
    addLabel("x", PXTColor(0x8000FF00u), 3.0, eventByID(NO_EVENT), eventByID(GET_READY_END_EVENT), PXTVector(), 1.0f,
             0.0f, PXTVector(), 0.0f, 0.0f);
    clearLabels();
    updateMachines(0.0);
    EXPECT_EQ(ends.count(), 2) << "a cleared label posts its end event too";
}

TEST_F(PlayVisuals, ExplosionsGrowAndExpireOnceOlderThanTheirLifetime)
{
    explosions().push_back(new MKWExplosion(PXTVector(5.0f, 5.0f), 80.0, 200.0, 3, 6, 1.0, eventByID(NO_EVENT),
                                            eventByID(NO_EVENT)));
    // This second explosion is never ticked, so it must outlive both purges and shows that only
    // the old one is removed.
    explosions().push_back(new MKWExplosion(PXTVector(), 16.0, 200.0, 1, 5, 9.0, eventByID(NO_EVENT),
                                            eventByID(NO_EVENT)));
    MKWExplosion& e = *explosions().front();
    EXPECT_EQ(e.model(), explosionModel(3, 6));
    // Two ticks of 0.5 s bring the scale to 80 + 200 x 1.0 = 280. Unlike a label, which goes when
    // its age reaches the lifetime, an explosion stays until its age is greater, here at 1.5.
    e.tick(0.0, 0.5);
    e.tick(0.0, 0.5);
    purgeExplosions();
    ASSERT_EQ(explosions().size(), 2u) << "age 1.0 does not exceed 1.0";
    EXPECT_DOUBLE_EQ(e.scale(), 280.0);
    e.tick(0.0, 0.5);
    purgeExplosions();
    EXPECT_EQ(explosions().size(), 1u);
    EXPECT_EQ(failureText([] { delete new MKWExplosion(PXTVector(), 1.0, 1.0, 4, 1, 1.0, eventByID(NO_EVENT),
                                                       eventByID(NO_EVENT)); }),
              "MKWSizeIDs::isValidID(sizeID)");
    EXPECT_EQ(failureText([] { delete new MKWExplosion(PXTVector(), 1.0, 1.0, 1, 0, 1.0, eventByID(NO_EVENT),
                                                       eventByID(NO_EVENT)); }),
              "MKWColorIDs::isValidID(colorID)");
}

TEST_F(PlayVisuals, CircleDrawsTwentyDashesTwice)
{
    MKWCircle circle(PXTVector(), 0.0f, 0.0f, 1.0f, PXTColor(0x80FF0000u));
    EXPECT_TRUE(circle.invariant()) << "a radius of 0 is valid";
    std::vector<PXTVector> positions;
    // 80 vertices are 20 dashes of 2 ends each, laid round the circle twice, so dash 20 begins at
    // vertex 40.
    circle.stream()->positions(PXTRange(0, 80), positions);
    ASSERT_EQ(positions.size(), 80u);
    EXPECT_NEAR(positions[0].y(), -positions[1].y(), 1e-6) << "segment 0 is centred on angle 0";
    // Dash 0 ends at pi/40, or 4.5 degrees, and begins at the mirrored angle, so it spans 9
    // degrees.
    EXPECT_NEAR(std::atan2(positions[1].y(), positions[1].x()), 3.141592654 / 40.0, 1e-6);
    EXPECT_NEAR(positions[40].x(), positions[0].x(), 1e-5);
    EXPECT_NEAR(positions[41].y(), positions[1].y(), 1e-5) << "segment 20 lies on segment 0";
    circle.setRadius(12.0f);
    EXPECT_EQ(circle.target(), 12.0f);
}

TEST_F(PlayVisuals, ScoreLabelShowsTheScoreInDecimal)
{
    updateScoreLabel();
    EXPECT_EQ(scoreLabel().text(), "0");
    // Amounts add up and the total may fall below zero: 0 - 5 = -5, then -5 + 12350 = 12345. The
    // label is refreshed after each change before its text is read.
    scoreCounter().add(-5);
    updateScoreLabel();
    EXPECT_EQ(scoreLabel().text(), "-5");
    scoreCounter().add(12350);
    updateScoreLabel();
    EXPECT_EQ(scoreLabel().text(), "12345");
}

TEST_F(PlayVisuals, MouseLaserAndCursorResets)
{
    setMousePosition(PXTVector(-10.0f, 10.0f));
    // The mouse's centre is not the origin but 300 units above it.
    centerMouse();
    EXPECT_EQ(mousePosition().x(), 0.0f);
    EXPECT_EQ(mousePosition().y(), 300.0f);
    // Aim away from the origin first, or the zeros read after the reset would prove nothing.
    aimLaser(PXTVector(), PXTVector(100.0f, 50.0f));
    resetLaser();
    std::vector<PXTVector> ends;
    laserStream()->positions(PXTRange(0, 2), ends);
    EXPECT_EQ(ends[1].x(), 0.0f);
    EXPECT_EQ(ends[1].y(), 0.0f);

    // Entry 0 is a filler for the IDs 1 to 4. The whole word is compared, so alpha counts too, on
    // all 8 cursor vertices.
    const std::uint32_t colors[] = {0, 0xFFFE015A, 0xFF90FF00, 0xFF008AFF, 0xFFD200FF};
    for (int id = 1; id <= 4; ++id)
    {
        colorCursor(id);
        std::vector<PXTColor> vertexColors;
        cursorStream()->colors(PXTRange(0, 8), vertexColors);
        for (const PXTColor& c : vertexColors)
            EXPECT_EQ(c.word(), colors[id]);
    }
    // 5 and 0 are the nearest IDs outside the range; the cursor knows fewer colours than the
    // explosions, which go up to 6.
    EXPECT_EQ(failureText([] { colorCursor(5); }), "Unknoen color ID.");
    EXPECT_EQ(failureText([] { colorCursor(0); }), "Unknoen color ID.");
}

TEST_F(PlayVisuals, ScreenPartsCannotOpenTwice)
{
    EXPECT_EQ(failureText([] { openScenery(); }), "!sceneryIsInitialized()");
    EXPECT_EQ(failureText([] { openLaser(); }), "!laserIsInitialized()");
    EXPECT_EQ(failureText([] { openGun(); }), "!gunIsInitialized()");
    // The refused openings must leave the parts open.
    EXPECT_TRUE(sceneryIsInitialized() && laserIsInitialized() && gunIsInitialized());
}
} // namespace
