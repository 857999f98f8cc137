/*
 * Drives the score screen through its events and judges it by the draws, scenes and clears in the
 * fake Direct3D's log, and by the score table and its file. The screen starts hidden, then shows
 * either the table or the name entry over a field of stars. Each test starts with the screen
 * freshly opened, and a quit must end its machine before the module closes.
 */
#include "game/mkwscore.h"
#include "game/mkwscroll.h"
#include "game/mkwtimer.h"
#include "graphics/pxttext.h"
#include "tests/game/drawlog.h"
#include "tests/game/scorefixture.h"

#include <gmock/gmock.h>

namespace
{
constexpr int RETURN_DOWN_EVENT = KEY_DOWN_EVENT_BASE + KEY_RETURN;
// The stars are drawn first, so they take indices 0 to 39 and whatever follows them starts at
// index STARS.
constexpr std::size_t STARS = 40;
constexpr std::size_t TABLE_DRAWS = 32; // plate, title, ten rows of three labels

class ScoreScreen : public ScoreFixture
{
protected:
    void SetUp() override
    {
        ScoreFixture::SetUp();
        openScore();
    }

    void TearDown() override
    {
        // A test may have ended the machine itself, so the quit is posted only while one runs.
        if (!runningMachines().empty())
            postAndUpdate(QUIT_EVENT);
        closeScore();
        ScoreFixture::TearDown();
    }

    // One frame of the main loop as far as this screen answers it: its tick, then its draw event.
    static std::vector<LoggedDraw> frame()
    {
        // Clearing the log first makes the draws and scene counts those of this frame alone.
        fake::d3d8().calls.clear();
        postAndUpdate(DRAW_SCORE_EVENT);
        return loggedDraws();
    }

    static std::vector<LoggedDraw> starsOf(const std::vector<LoggedDraw>& draws)
    {
        // The list must hold at least STARS draws, so this is for frames in which the screen is
        // visible.
        return std::vector<LoggedDraw>(draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(STARS));
    }

    static int scenes() { return countStartingWith(fake::d3d8().calls, "device1.BeginScene"); }

    // Counting instead of searching also reveals a second timer of the same name left open.
    static int timersNamed(const std::string& name)
    {
        int count = 0;
        for (const MKWTimer* timer : openedTimers())
            count += timer->name() == name ? 1 : 0;
        return count;
    }
};

TEST_F(ScoreScreen, StartsHiddenAndAnswersOnlyItsShowAndInputEvents)
{
    ASSERT_EQ(runningMachines().size(), 1u);
    EXPECT_EQ(timersNamed("Draw score timer"), 1) << "the prototype's timers are closed";
    EXPECT_EQ(timersNamed("Tick score timer"), 1);
    for (int event : {HIDE_SCORE_TABLE_EVENT, STOP_SCORE_INPUT_EVENT, RETURN_DOWN_EVENT, TICK_EVENT})
    {
        SCOPED_TRACE(event);
        postAndUpdate(event);
        EXPECT_TRUE(frame().empty());
        EXPECT_EQ(scenes(), 0);
    }
    // Return on the hidden screen must not have entered a record, so the file is unchanged.
    EXPECT_EQ(readText(scoreFile()), TEN_RECORDS);
}

TEST_F(ScoreScreen, ShowsTheTableOverTwinklingStarsUntilItIsHidden)
{
    postAndUpdate(SHOW_SCORE_TABLE_EVENT);
    const std::vector<LoggedDraw> first = frame();
    EXPECT_EQ(scenes(), 1);
    EXPECT_EQ(countStartingWith(fake::d3d8().calls, "device1.EndScene"), 1);
    EXPECT_EQ(countStartingWith(fake::d3d8().calls, "device1.Clear(0, null, 0x1, 0xff202040"), 1);
    ASSERT_EQ(first.size(), STARS + TABLE_DRAWS);
    for (const LoggedDraw& star : starsOf(first))
    {
        EXPECT_EQ(star.texture, STAR_TEXTURE);
        EXPECT_LE(std::abs(star.x), 800.0f);
        EXPECT_LE(std::abs(star.y), 600.0f);
        // One tick of a phase speed from 0.01 to 0.05 into a size from 200 to 500.
        EXPECT_GT(star.size, 200.0f * std::sin(0.01f) * 0.999f);
        // A star's size is its full size times the sine of its phase. After one tick that lies
        // between 200 x sin 0.01, about 2, and 500 x sin 0.05, about 25; the factors 0.999 and
        // 1.001 leave room for float rounding.
        EXPECT_LT(star.size, 500.0f * std::sin(0.05f) * 1.001f);
    }
    EXPECT_EQ(first[STARS].texture, PLATE_TEXTURE);
    EXPECT_FLOAT_EQ(first[STARS + 1].y, 160.0f) << "the title";

    // A second show changes nothing; the stars grow from one frame to the next, in place.
    postAndUpdate(SHOW_SCORE_TABLE_EVENT);
    const std::vector<LoggedDraw> second = frame();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < STARS; ++i)
    {
        // After so few ticks the phases are far below half of pi, where the sine still rises, so
        // every star must have grown.
        EXPECT_GT(second[i].size, first[i].size);
        EXPECT_FLOAT_EQ(second[i].x, first[i].x);
        EXPECT_FLOAT_EQ(second[i].y, first[i].y);
    }

    postAndUpdate(HIDE_SCORE_TABLE_EVENT);
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(scenes(), 0);
}

TEST_F(ScoreScreen, StarsComeBackElsewhereAfterTheirPhase)
{
    postAndUpdate(SHOW_SCORE_TABLE_EVENT);
    const std::vector<LoggedDraw> start = starsOf(frame());
    std::vector<LoggedDraw> last;
    std::size_t moved = 0;
    // The slowest star's phase passes pi after 315 ticks.
    for (int tick = 0; tick < 320; ++tick)
    {
        last = starsOf(frame());
        for (const LoggedDraw& star : last)
            EXPECT_LT(star.size, 500.0f);
    }
    // A change in either coordinate counts as a move. The slowest star has only just come back by
    // now, while one at speed 0.05 does so every 63 ticks.
    for (std::size_t i = 0; i < STARS; ++i)
        moved += (last[i].x != start[i].x || last[i].y != start[i].y) ? 1 : 0;
    EXPECT_EQ(moved, STARS);
}

TEST_F(ScoreScreen, RunsTheScrollTextsBetweenTheStarsAndTheTable)
{
    PXTLibrary* library = graphicsLibrary();
    // The text starts at x = 800 or thereabouts and y = -500, and its last argument is the step to
    // the left per tick that the final check expects.
    MKWScrollText* scrollText =
        openScrollText(fontByID(1), library->blender(PXTBlender::ALPHA_BLENDING), PXTColor(0x80000000u),
                       PXTColor(0xFFFFFFFFu), "Scroll", -500.0f, -800.0f, 800.0f, 2.0f);
    postAndUpdate(SHOW_SCORE_TABLE_EVENT);
    const std::vector<LoggedDraw> first = frame();
    const std::vector<LoggedDraw> second = frame();
    // Closed before the assertions, because a fatal one returns from the test and would leave the
    // text open for the next.
    closeScrollText(scrollText);
    ASSERT_EQ(first.size(), STARS + 2 + TABLE_DRAWS) << "the box and the text";
    for (const std::vector<LoggedDraw>* draws : {&first, &second})
    {
        // The box behind the text is drawn without a texture, so its place in the order shows as
        // "null".
        EXPECT_EQ((*draws)[STARS].texture, "null");
        EXPECT_EQ((*draws)[STARS + 1].texture, FONT_TEXTURE);
        EXPECT_FLOAT_EQ((*draws)[STARS + 1].y, -500.0f);
        EXPECT_EQ((*draws)[STARS + 2].texture, PLATE_TEXTURE);
    }
    EXPECT_FLOAT_EQ(second[STARS + 1].x, first[STARS + 1].x - 2.0f) << "one step a tick";
}

TEST_F(ScoreScreen, TheSameSeedMakesTheSameStars)
{
    // The old machine is ended and the module closed before the seed is set, so the new stars are
    // drawn from the start of that seed's sequence. This also discards the stars that SetUp made.
    const auto starsAfterOpening = [this](double seed) {
        postAndUpdate(QUIT_EVENT);
        closeScore();
        randomTool()->setSeed(seed);
        openScore();
        postAndUpdate(SHOW_SCORE_TABLE_EVENT);
        return starsOf(frame());
    };
    const std::vector<LoggedDraw> a = starsAfterOpening(99.0);
    const std::vector<LoggedDraw> b = starsAfterOpening(99.0);
    const std::vector<LoggedDraw> other = starsAfterOpening(100.0);
    for (std::size_t i = 0; i < STARS; ++i)
    {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // Another seed must give other stars, and two stars of one set must differ, or a constant
    // position would pass the checks above.
    EXPECT_NE(a[0].x, other[0].x);
    EXPECT_NE(a[0].x, a[1].x);
}

TEST_F(ScoreScreen, TakesTheNameFromTheCharacterBufferUntilReturn)
{
    scoreCounter().add(5000);
    // Typed before the entry opens, so these letters must not end up in the name.
    type("zz");
    postAndUpdate(START_SCORE_INPUT_EVENT);
    EXPECT_EQ(characterBuffer(), "") << "the entry starts empty";

    std::vector<LoggedDraw> draws = frame();
    // Three draws follow the stars: the plate, the congratulation and the input line.
    ASSERT_EQ(draws.size(), STARS + 3);
    const LoggedDraw& plate = draws[STARS];
    EXPECT_EQ(plate.texture, PLATE_TEXTURE);
    EXPECT_FLOAT_EQ(plate.scaleY, 104.0f);
    EXPECT_GT(plate.scaleX, 40.0f);
    EXPECT_FLOAT_EQ(draws[STARS + 1].y, 16.0f) << "the congratulation";
    EXPECT_FLOAT_EQ(draws[STARS + 2].y, -16.0f) << "the input line";
    // Each character is a quad of two triangles, so the bare markers of an empty entry make four
    // primitives.
    EXPECT_EQ(draws[STARS + 2].primitives, 2 * 2) << "><";

    // Printable characters join, Backspace takes the last one back, control characters do not.
    type("Ab1");
    press(VK_BACK, '\b');
    type("\tc");
    // "Ab1" loses its 1 to the Backspace, the tab is ignored and the c joins.
    EXPECT_EQ(characterBuffer(), "Abc");
    draws = frame();
    EXPECT_EQ(draws.at(STARS + 2).primitives, 2 * 5) << ">Abc<";

    press(VK_RETURN, '\r');
    update();
    const std::vector<MKWScoreRecord*>& table = scoreTable();
    // The new 5000 ties with Flo's and goes below it, at index 6 with rank 7. Gus and those after
    // him move down one, and the former last record drops out of the ten.
    EXPECT_EQ(table[6]->name(), "Abc");
    EXPECT_EQ(table[6]->score(), 5000);
    EXPECT_EQ(table[6]->rankLabel()->text(), "7.");
    EXPECT_EQ(readText(scoreFile()), tableText({{"Ada", 10000}, {"Bo", 9000}, {"Cy", 8000}, {"Di", 7000},
                                                {"Ed", 6000}, {"Flo", 5000}, {"Abc", 5000}, {"Gus", 4000},
                                                {"Hal", 3000}, {"Ivy", 2000}}));
    EXPECT_EQ(frame().size(), STARS + TABLE_DRAWS) << "the table shows at once";

    // Return while the table shows enters nothing more.
    press(VK_RETURN, '\r');
    update();
    EXPECT_EQ(table[6]->name(), "Abc");
    EXPECT_EQ(table[7]->name(), "Gus");
}

TEST_F(ScoreScreen, ReturnOnAnEmptyEntryEntersAnonymous)
{
    scoreCounter().add(1500);
    postAndUpdate(START_SCORE_INPUT_EVENT);
    // Only the key event is posted, with nothing typed before it, so the name is still empty when
    // the entry ends.
    postAndUpdate(RETURN_DOWN_EVENT);
    EXPECT_EQ(scoreTable().back()->name(), "Anonymous");
    EXPECT_EQ(scoreTable().back()->score(), 1500);
    // The expected ending has 15 characters: nine for the name, four for the score and two line
    // ends.
    EXPECT_EQ(readText(scoreFile()).substr(readText(scoreFile()).size() - 15), "Anonymous\n1500\n");
}

TEST_F(ScoreScreen, QuitEndsTheMachineFromEveryState)
{
    // Zero stands for no event and leaves the screen hidden, so the quit is tried from the hidden,
    // table and entry states.
    for (int shown : {0, SHOW_SCORE_TABLE_EVENT, START_SCORE_INPUT_EVENT})
    {
        SCOPED_TRACE(shown);
        if (shown != 0)
            postAndUpdate(shown);
        postAndUpdate(QUIT_EVENT);
        EXPECT_TRUE(runningMachines().empty());
        EXPECT_EQ(timersNamed("Draw score timer"), 0);
        EXPECT_EQ(timersNamed("Tick score timer"), 0);
        // The quit has ended the machine, so the module is closed and opened again to give the
        // next round a new one; the last round leaves one for TearDown to end.
        closeScore();
        openScore();
    }
}
} // namespace
