/*
 * Tests the intro screen by posting its start, draw, stop and quit events, running update() to
 * have them handled, and reading the calls that reached the fake graphics device. The expected
 * particle motion comes from a clone of the random tool, taken before the intro is shown, so both
 * draw the same values in the same order. The fixture does not open the intro itself; tests that
 * do must quit the machines before closing it. Further tests cover timers, leftover library
 * objects and the failure texts of the checks.
 */
#include "game/mkwintro.h"

#include "core/kor.h"
#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwscroll.h"
#include "game/mkwtimer.h"
#include "graphics/pxt.h"
#include "machines/eca.h"
#include "platform/fake/fakekernel.h"
#include "tests/foundation/failingallocation.h"
#include "tests/game/overlayfixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <set>

namespace
{
// Only the length of this text is used, for the triangle count and width of the upper scroll text.
const std::string KEY_SUMMARY = "Quick help; [ESCAPE] - main menu; [UP/DOWN-ARROW] - menu navigation; [RETURN] - "
                                "select menu item; [LEFT MOUSE BUTTON] - Start game / Fire";
constexpr std::size_t INSTRUCTIONS_LENGTH = 1491;
// A label of n characters of the test font: 32 units a glyph, 4 between glyphs.
float labelWidth(std::size_t n)
{
    // Three characters take 3 x 32 + 2 x 4 = 104 units. n must be at least 1, because n - 1 is
    // unsigned and wraps round at 0.
    return 32.0f * static_cast<float>(n) + 4.0f * static_cast<float>(n - 1);
}

// Where a particle is drawn and which frame it shows.
struct Particle
{
    double x;
    double y;
    double xScale;
    double yScale;
    int startVertex; // 4 vertices a frame, row by row
};

// The intro's motion, computed from a copy of the random tool taken before it was shown.
class ExpectedMotion
{
public:
    // Takes its values from the given tool and so advances it by as many draws as a showing makes.
    // The order of the draws is part of the expectation: swapping two of them gives other values
    // and breaks the motion tests.
    explicit ExpectedMotion(RNDTool& tool)
    {
        const double pi = 3.141592654;
        // Draws from 0 to the width of the range and then adds the minimum, so that the tool is
        // asked for the same range as by the intro.
        auto draw = [&](double minimum, double maximum) { return tool.uniformReal(0.0, maximum - minimum) + minimum; };
        for (double* phase : {&xPhase[0], &xPhase[1]})
            *phase = draw(0.0, 2.0 * pi);
        for (double* offset : {&xOffset[0], &xOffset[1]})
            *offset = draw(0.0, pi);
        for (double* step : {&xStep[0], &xStep[1]})
            *step = draw(0.001, 0.02);
        for (double* phase : {&yPhase[0], &yPhase[1]})
            *phase = draw(0.0, 2.0 * pi);
        for (double* offset : {&yOffset[0], &yOffset[1]})
            *offset = draw(0.0, pi);
        for (double* step : {&yStep[0], &yStep[1]})
            *step = draw(0.001, 0.02);
        // The scale values are drawn per axis, phase, offset and step together, unlike x and y
        // above, where both phases come first, then both offsets, then both steps.
        for (int i = 0; i < 2; ++i)
        {
            scalePhase[i] = draw(0.0, 2.0 * pi);
            scaleOffset[i] = draw(0.1, 0.4);
            scaleStep[i] = draw(0.01, 0.02);
        }
        for (std::size_t i = 0; i < PARTICLE_COUNT; ++i)
        {
            // The column is drawn before the row. Column 1 in row 2 gives start vertex 4 x (2 x 4
            // + 1) = 36.
            const int column = tool.uniformInteger(0, 3);
            const int row = tool.uniformInteger(0, 3);
            startVertices.push_back(4 * (row * 4 + column));
        }
    }

    // The particles after the animation step of the index (0 for the first).
    std::vector<Particle> afterStep(int step) const
    {
        std::vector<Particle> particles;
        double x[2], y[2], s[2];
        for (int i = 0; i < 2; ++i)
        {
            x[i] = xPhase[i];
            y[i] = yPhase[i];
            s[i] = scalePhase[i];
            // Step 0 adds nothing, so the first drawn frame shows the phases exactly as they were
            // drawn.
            for (int k = 0; k < step; ++k)
            {
                x[i] += xStep[i];
                y[i] += yStep[i];
                s[i] += scaleStep[i];
            }
        }
        for (std::size_t p = 0; p < PARTICLE_COUNT; ++p)
        {
            // The sum of two sines lies between -2 and 2; adding 2 and taking a quarter brings it
            // to 0 to 1, which is stretched to -800 to 800 for x and -600 to 600 for y. Both sines
            // at 0 give the centre. One sine each sets the scales, from 150 to 200.
            particles.push_back({(std::sin(x[1]) + std::sin(x[0]) + 2.0) * 0.25 * 1600.0 - 800.0,
                                 (std::sin(y[1]) + std::sin(y[0]) + 2.0) * 0.25 * 1200.0 - 600.0,
                                 (std::sin(s[0]) + 1.0) * 0.5 * 50.0 + 150.0, (std::sin(s[1]) + 1.0) * 0.5 * 50.0 + 150.0,
                                 startVertices[p]});
            // Each particle runs ahead of the one before by the offsets, so particle 3 has the
            // starting phases plus three offsets. This happens after the particle is stored, which
            // leaves particle 0 at the plain phases.
            for (int i = 0; i < 2; ++i)
            {
                x[i] += xOffset[i];
                y[i] += yOffset[i];
                s[i] += scaleOffset[i];
            }
        }
        return particles;
    }

private:
    // For x and y the two entries are two waves that are added together; for the scale, entry 0 is
    // the x scale and entry 1 the y scale.
    double xPhase[2], xOffset[2], xStep[2], yPhase[2], yOffset[2], yStep[2];
    double scalePhase[2], scaleOffset[2], scaleStep[2];
    std::vector<int> startVertices;
};

// Keeps track of whether the intro is open, so that the clean-up closes it exactly when open() was
// used. Tests that call openIntro() directly close it themselves.
class Intro : public OverlayFixture
{
protected:
    void TearDown() override
    {
        if (opened)
        {
            // The machines must end before the parts they draw are closed, and both before the
            // base fixture takes the graphics down.
            quitMachines();
            closeIntro();
        }
        OverlayFixture::TearDown();
    }

    void open()
    {
        openIntro();
        // Set after openIntro() returns, so an opening that throws is not followed by a close.
        opened = true;
    }

    // The draws of one frame's DRAW_INTRO_EVENT.
    static std::vector<DrawCall> drawFrame()
    {
        // The mark comes before the update, since the event is only handled and drawn inside
        // update().
        const std::size_t from = mark();
        post(DRAW_INTRO_EVENT);
        update();
        return drawsSince(from);
    }

    // Shown, then one frame: the first animation step is drawn.
    static std::vector<DrawCall> showAndDraw()
    {
        // The start has an update of its own; the draw event then meets an intro that is already
        // shown.
        post(START_INTRO_EVENT);
        update();
        return drawFrame();
    }

    static void expectParticles(const std::vector<DrawCall>& draws, const std::vector<Particle>& expected)
    {
        // Guards the indexing below. A failed ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_GE(draws.size(), PARTICLE_COUNT);
        for (std::size_t i = 0; i < PARTICLE_COUNT; ++i)
        {
            SCOPED_TRACE("particle " + std::to_string(i));
            EXPECT_EQ(draws[i].texture, "tex8");
            EXPECT_EQ(draws[i].arguments, (std::vector<std::string>{"5", std::to_string(expected[i].startVertex), "2"}));
            // The positions get a wider tolerance than the scales, as they span up to 1600 units
            // against 50.
            EXPECT_NEAR(draws[i].x(), expected[i].x, 0.05);
            EXPECT_NEAR(draws[i].y(), expected[i].y, 0.05);
            EXPECT_NEAR(draws[i].xScale(), expected[i].xScale, 0.01);
            EXPECT_NEAR(draws[i].yScale(), expected[i].yScale, 0.01);
        }
    }

    bool opened = false;
};

TEST_F(Intro, HiddenDrawsNothingAndIgnoresStop)
{
    open();
    const std::size_t from = mark();
    post(STOP_INTRO_EVENT);
    post(DRAW_INTRO_EVENT);
    update();
    // Looks at all device calls, not just draws: a hidden intro must not even begin a scene.
    EXPECT_TRUE(callsSince(from).empty());
}

TEST_F(Intro, DrawsParticlesThenLogosAroundTheScrollTexts)
{
    open();
    const std::size_t from = mark();
    const std::vector<DrawCall> draws = showAndDraw();
    const std::vector<std::string> calls = callsSince(from);
    EXPECT_EQ(countStartingWith(calls, "device1.BeginScene"), 1);
    EXPECT_EQ(countStartingWith(calls, "device1.EndScene"), 1);
    EXPECT_EQ(countStartingWith(calls, "device1.Clear(0, null, 0x1, 0x303080, 0, 0)"), 1);
    // The six draws after the particles are the title, a box and a text for each of two scroll
    // texts, and the maker's logo last.
    ASSERT_EQ(draws.size(), PARTICLE_COUNT + 6);
    for (std::size_t i = 0; i < PARTICLE_COUNT; ++i)
        EXPECT_EQ(draws[i].texture, "tex8");

    const DrawCall& title = draws[PARTICLE_COUNT];
    EXPECT_EQ(title.texture, "tex6");
    EXPECT_EQ(title.x(), 0.0f);
    EXPECT_EQ(title.y(), 600.0f);
    EXPECT_EQ(title.xScale(), 1.0f);
    const DrawCall& maker = draws.back();
    EXPECT_EQ(maker.texture, "tex7");
    EXPECT_EQ(maker.x(), 0.0f);
    EXPECT_EQ(maker.y(), -600.0f);

    // Each scroll text: its box, then its text, at its band; they start on the right edge and
    // have moved one step.
    struct Band
    {
        float y;
        std::size_t length;
        float speed;
    };
    // The lower band holds the key summary at 1 unit a frame, the upper one the instructions at 2.
    const Band bands[] = {{-536.0f, KEY_SUMMARY.size(), 1.0f}, {-472.0f, INSTRUCTIONS_LENGTH, 2.0f}};
    std::set<float> drawnBands;
    // Steps over box and text pairs. Either band may come first, so each box is matched by its y,
    // and the set checked afterwards shows that both were found.
    for (std::size_t i = PARTICLE_COUNT + 1; i < PARTICLE_COUNT + 5; i += 2)
    {
        const DrawCall& box = draws[i];
        const DrawCall& text = draws[i + 1];
        EXPECT_EQ(box.texture, "null");
        EXPECT_EQ(box.arguments, (std::vector<std::string>{"6", "0", "2"}));
        EXPECT_EQ(text.texture, "tex1");
        EXPECT_EQ(text.call, "DrawIndexedPrimitive");
        // The text shares the box's transform, so they cannot drift apart.
        EXPECT_EQ(text.view, box.view);
        for (const Band& band : bands)
        {
            if (box.y() != band.y)
                continue;
            drawnBands.insert(band.y);
            // Two triangles for each character.
            EXPECT_EQ(text.primitiveCount(), static_cast<int>(2 * band.length));
            // x is the middle of the box. A text of 3 characters, 104 wide and at speed 1, would
            // start at 800 + 52 with its left edge on the right border and stand at 851 after one
            // step.
            EXPECT_FLOAT_EQ(box.x(), 800.0f + labelWidth(band.length) / 2.0f - band.speed);
        }
    }
    EXPECT_EQ(drawnBands, (std::set<float>{-536.0f, -472.0f}));

    // The next frame moves both by their speeds.
    const std::vector<DrawCall> next = drawFrame();
    ASSERT_EQ(next.size(), draws.size());
    // The texts move to the left, so x falls by the speed of the band.
    for (std::size_t i = PARTICLE_COUNT + 1; i < PARTICLE_COUNT + 5; i += 2)
        EXPECT_FLOAT_EQ(draws[i].x() - next[i].x(), draws[i].y() == -536.0f ? 1.0f : 2.0f);
}

TEST_F(Intro, FollowsTheMotionDrawnFromTheRandomTool)
{
    randomTool()->setSeed(1234.0);
    open();
    // Cloned after opening and before showing, so the comparison covers just the values that the
    // showing draws.
    const std::unique_ptr<RNDTool> copy(randomTool()->clone());
    const ExpectedMotion motion(*copy);

    expectParticles(showAndDraw(), motion.afterStep(0));
    expectParticles(drawFrame(), motion.afterStep(1));
    // Every random value the showing drew has been drawn: the tool goes on like the copy.
    EXPECT_EQ(randomTool()->uniformReal(0.0, 1.0), copy->uniformReal(0.0, 1.0));
}

TEST_F(Intro, StartWhileShownKeepsTheMotion)
{
    open();
    const std::unique_ptr<RNDTool> copy(randomTool()->clone());
    const ExpectedMotion motion(*copy);
    post(START_INTRO_EVENT);
    update();
    // Animated once, and the second start ignored.
    post(START_INTRO_EVENT);
    // The first update shows the intro, this one animates step 0 without drawing it, and the one
    // in drawFrame() reaches step 1. A restart would have shown step 0 of a new motion.
    update();
    expectParticles(drawFrame(), motion.afterStep(1));
    // Equal next values prove that the second start drew no random numbers.
    EXPECT_EQ(randomTool()->uniformReal(0.0, 1.0), copy->uniformReal(0.0, 1.0));
}

TEST_F(Intro, SameSeedSameFramesAndMotion)
{
    const auto run = [this](bool first) {
        randomTool()->setSeed(99.0);
        if (first)
            open();
        else
        {
            // The particles are made again from the same seed.
            quitMachines();
            closeIntro();
            // Seeded again right before the opening, so that both runs open from the same state
            // whatever the quitting and closing did to the tool.
            randomTool()->setSeed(99.0);
            // Not open(): the flag is still set from the first run, and the clean-up closes this
            // second intro.
            openIntro();
        }
        return showAndDraw();
    };
    const std::vector<DrawCall> first = run(true);
    const std::vector<DrawCall> second = run(false);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < PARTICLE_COUNT; ++i)
    {
        EXPECT_EQ(first[i].arguments, second[i].arguments);
        // Compared without a tolerance, since the same seed must lead to the very same arithmetic.
        EXPECT_EQ(first[i].view, second[i].view);
    }
}

TEST_F(Intro, ParticlesStayInTheSpaceAtTheirSizes)
{
    open();
    for (const double seed : {1.0, 77.0, 4242.0})
    {
        randomTool()->setSeed(seed);
        post(START_INTRO_EVENT);
        update();
        for (int frame = 0; frame < 40; ++frame)
        {
            const std::vector<DrawCall> draws = drawFrame();
            ASSERT_GE(draws.size(), PARTICLE_COUNT);
            for (std::size_t i = 0; i < PARTICLE_COUNT; ++i)
            {
                // The bounds are the extremes of the sine formulas in ExpectedMotion, whatever
                // values the seed yields.
                EXPECT_THAT(draws[i].x(), testing::AllOf(testing::Ge(-800.0f), testing::Le(800.0f)));
                EXPECT_THAT(draws[i].y(), testing::AllOf(testing::Ge(-600.0f), testing::Le(600.0f)));
                EXPECT_THAT(draws[i].xScale(), testing::AllOf(testing::Ge(150.0f), testing::Le(200.0f)));
                EXPECT_THAT(draws[i].yScale(), testing::AllOf(testing::Ge(150.0f), testing::Le(200.0f)));
            }
        }
        // Without the stop, the next start would be ignored and the motion of the first seed would
        // go on.
        post(STOP_INTRO_EVENT);
        update();
    }
}

TEST_F(Intro, StopHidesIt)
{
    open();
    showAndDraw();
    post(STOP_INTRO_EVENT);
    update();
    // Marked after the stop, so that the frame drawn while it was shown does not count.
    const std::size_t from = mark();
    drawFrame();
    EXPECT_TRUE(callsSince(from).empty());
}

std::set<std::string> timerNames()
{
    // A set drops order and duplicates; a test that needs the number of timers must check it
    // separately.
    std::set<std::string> names;
    for (const MKWTimer* timer : openedTimers())
        names.insert(timer->name());
    return names;
}

TEST_F(Intro, QuitEndsTheMachineAndItsTimersFromEitherState)
{
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        // Opened directly and closed at the end of each round, which leaves the clean-up nothing
        // to do and also shows that the intro can be opened again.
        openIntro();
        EXPECT_EQ(runningMachines().size(), 1u);
        EXPECT_EQ(timerNames(), (std::set<std::string>{"Draw intro", "Tick intro"}));
        if (shown)
            showAndDraw();
        // Quitting must work from the hidden state too, and must remove both timers before
        // closeIntro() is called.
        post(QUIT_EVENT);
        update();
        EXPECT_TRUE(runningMachines().empty());
        EXPECT_TRUE(openedTimers().empty());
        closeIntro();
    }
}

TEST_F(Intro, TimesItsTicksAndDraws)
{
    open();
    post(START_INTRO_EVENT);
    update();
    // Each reading of the clock is 2 ms after the one before: every timed interval lasts 2 ms.
    fake::kernel().counterStep = 2000;
    for (int frame = 0; frame < 10; ++frame)
        drawFrame();
    // Stops the clock again, so that later readings add no time.
    fake::kernel().counterStep = 0;
    ASSERT_EQ(openedTimers().size(), 2u);
    for (const MKWTimer* timer : openedTimers())
    {
        SCOPED_TRACE(timer->name());
        EXPECT_NEAR(timer->history().back(), 0.002, 1e-9);
        // The ten frames show up as a single 0.002 in the last entry, with 0.0 still in the one
        // before.
        EXPECT_EQ(timer->history()[MKWTimer::HISTORY_LENGTH - 2], 0.0);
    }
}

TEST_F(Intro, CloseLeavesNothingBehind)
{
    // The counts are taken before the opening, because the fixture has objects of its own in the
    // library.
    PXTLibrary* library = graphicsLibrary();
    const std::size_t transforms = library->transforms().size();
    const std::size_t streams = library->streams().size();
    const std::size_t models = library->models().size();
    const std::size_t states = createdStates().size();

    openIntro();
    showAndDraw();
    // Shows that the intro did add objects, two transforms for each particle and four more, so the
    // equal counts after closing mean something.
    EXPECT_EQ(library->transforms().size(), transforms + 2 * PARTICLE_COUNT + 2 + 2);
    quitMachines();
    closeIntro();

    EXPECT_EQ(library->transforms().size(), transforms);
    EXPECT_EQ(library->streams().size(), streams);
    EXPECT_EQ(library->models().size(), models);
    EXPECT_EQ(createdStates().size(), states);
    EXPECT_TRUE(createdMachineTypes().empty());
    // No scroll text is left to draw.
    const std::size_t from = mark();
    // With the machine gone no event draws a frame any more, so the frame is begun and ended by
    // hand around the scroll texts.
    library->beginFrame(space());
    drawScrollTexts();
    library->endFrame();
    EXPECT_TRUE(drawsSince(from).empty());
}

TEST_F(Intro, ChecksItsParts)
{
    struct Case
    {
        const char* name;
        std::function<void()> scenario;
        const char* text;
    };
    // The close cases show the order of its checks: maker's logo, title, then particles, each case
    // opening one part more to reach the next check. The allocation cases number the allocations
    // in buildIntroMachine(): 1 is the process, 2 the draw action, 3 the randomize action.
    const Case cases[] = {
        {"particles twice", [] { openParticleSystem(); openParticleSystem(); }, "!particleSystemIsInitialized()"},
        {"title twice", [] { openMurkwellLogo(); openMurkwellLogo(); }, "!murkwellLogoIsInitialized()"},
        {"maker logo twice", [] { openTarnholtLogo(); openTarnholtLogo(); }, "!tarnholtLogoIsInitialized()"},
        {"close unopened", [] { closeIntro(); }, "tarnholtLogoIsInitialized()"},
        {"close without title", [] { openTarnholtLogo(); closeIntro(); }, "murkwellLogoIsInitialized()"},
        {"close without particles", [] { openTarnholtLogo(); openMurkwellLogo(); closeIntro(); },
         "particleSystemIsInitialized()"},
        {"particle", [] { FailingNextAllocation failing(1); createParticle(); }, "particle"},
        {"process", [] { FailingNextAllocation failing(1); buildIntroMachine(); }, "introMachineProcess"},
        {"draw action", [] { FailingNextAllocation failing(2); buildIntroMachine(); }, "drawIntroMachine"},
        {"randomize action", [] { FailingNextAllocation failing(3); buildIntroMachine(); }, "randomizeIntroMachine"},
        // Two samplers for the prototype's timers, then the clone.
        {"clone", [] { buildIntroMachine(); FailingNextAllocation failing(3); startIntroMachine(); }, "clone"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each scenario leaves parts open or half built, so it runs in a process of its own and
        // cannot disturb the next. The file name is compared too, to make sure that the intro's
        // own check failed and not one further down.
        inOwnProcess([&] {
            const Failure failure = failureOf(c.scenario);
            return failure.text == c.text && failure.fileName == "mkwintro.cpp";
        });
    }
}
} // namespace
