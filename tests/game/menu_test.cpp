/*
 * Checks what a player sees and hears of the menu and what other machines are told. Keys go in
 * through the fixture, and each test compares the drawn lines, the highlighted label, the
 * activation sounds or the messages that reached the recorder. Drawn lines carry only their
 * lengths, so a page is recognised by its row of lengths, while the highlight is found in the
 * colours of all pages' labels, shown or not. Drawing a frame also runs an update, so it moves the
 * easing of the scales on by a step.
 */
#include "tests/game/menu_fixture.h"

#include "core/kor.h"
#include "game/mkwevent.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

using Page = std::vector<std::string>;
// The texts stand in drawing order. Their lengths tell the pages apart: 8 5 5 4, then 14 17 15,
// then 18 10, then 15 18 16.
const Page MAIN_PAGE{"GRAPHICS", "SOUND", "INPUT", "EXIT"};
const Page GRAPHICS_PAGE{"LOW RESOLUTION", "MEDIUM RESOLUTION", "HIGH RESOLUTION"};
const Page SOUND_PAGE{"SOUND EFFECTS (ON)", "MUSIC (ON)"};
const Page INPUT_PAGE{"LOW SENSITIVITY", "MEDIUM SENSITIVITY", "HIGH SENSITIVITY"};
// Stands for the hidden menu: no lines are drawn and no label is bright.
const Page NOTHING{};

constexpr std::uint32_t DARK_GREEN = 0xFF00C000u;
constexpr std::uint32_t BRIGHT_GREEN = 0xFF00FF00u;
constexpr float LINE_HEIGHT = 64.0f;

class OpenMenu : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        openModules(true);
    }

    static int activations() { return plays("activatemenuitem.wav"); }

    static std::vector<int> lengths(const std::vector<DrawnLine>& lines)
    {
        std::vector<int> result;
        for (const DrawnLine& line : lines)
            result.push_back(line.length);
        return result;
    }

    // Gives a page the same form as a drawn frame, so that the two can be compared directly.
    static std::vector<int> lengths(const Page& page)
    {
        std::vector<int> result;
        for (const std::string& text : page)
            result.push_back(static_cast<int>(text.size()));
        return result;
    }

    // The one line of all pages in bright green; every other line is dark green.
    static std::string highlighted()
    {
        // Stays empty when no label is bright, which is what a closed menu must give: closing
        // takes the highlight off.
        std::string bright;
        for (const Page* page : {&MAIN_PAGE, &GRAPHICS_PAGE, &SOUND_PAGE, &INPUT_PAGE})
        {
            for (const std::string& text : *page)
            {
                const std::vector<std::uint32_t> colors = labelColors(text);
                // Four vertices a character, so EXIT has 16. A label that is missing gives none
                // and fails here, and the checks below then skip it.
                EXPECT_EQ(colors.size(), 4 * text.size()) << text;
                if (!colors.empty() && colors.front() == BRIGHT_GREEN)
                {
                    EXPECT_EQ(bright, "") << "two lines are highlighted";
                    bright = text;
                }
                // A change of colour has to reach the whole label, not just its first character.
                for (const std::uint32_t color : colors)
                    EXPECT_EQ(color, colors.front()) << text;
                if (!colors.empty() && colors.front() != BRIGHT_GREEN)
                {
                    EXPECT_EQ(colors.front(), DARK_GREEN) << text;
                }
            }
        }
        return bright;
    }

    void closeMenuNow()
    {
        while (!menuIsHidden())
            press(KEY_ESCAPE);
    }
};

TEST_F(OpenMenu, StartsHiddenAndSaysSoOnce)
{
    EXPECT_TRUE(menuIsHidden());
    EXPECT_THAT(watched(), IsEmpty()) << "posted while starting, delivered with the first update";
    update();
    EXPECT_THAT(watched(), ElementsAre(MENU_CLOSED_EVENT));

    // Drawing updates as well, so the later check also shows that the closed message is not
    // repeated.
    EXPECT_THAT(drawFrame(), IsEmpty());
    // Only Escape opens the menu; these keys must neither show it nor play a sound.
    press({KEY_UP, KEY_DOWN, KEY_RETURN});
    EXPECT_TRUE(menuIsHidden());
    EXPECT_THAT(drawFrame(), IsEmpty());
    update();
    EXPECT_THAT(watched(), ElementsAre(MENU_CLOSED_EVENT));
    EXPECT_EQ(activations(), 0);
    EXPECT_EQ(plays("selectmenuitem.wav"), 0);
}

TEST_F(OpenMenu, EscapeOpensTheMainPageOnGraphics)
{
    update();
    press(KEY_ESCAPE);
    EXPECT_THAT(watched(), ElementsAre(MENU_CLOSED_EVENT, MENU_OPENED_EVENT));
    // Opening highlights GRAPHICS, and that counts as one activation.
    EXPECT_EQ(activations(), 1);
    EXPECT_EQ(lengths(drawFrame()), lengths(MAIN_PAGE));
    EXPECT_EQ(highlighted(), "GRAPHICS");
}

TEST_F(OpenMenu, KeysMoveWithinAPageWithoutWrappingAndBetweenPages)
{
    struct Case
    {
        const char* name;
        std::vector<KORKeyID> keys; // after the Escape that opens the menu
        const Page& page;
        const char* highlighted;
        int activations; // the opening's included
    };
    const KORKeyID ESC = KEY_ESCAPE, UP = KEY_UP, DOWN = KEY_DOWN, RET = KEY_RETURN;
    // Each newly highlighted item adds one activation, and a move that is blocked at the end of a
    // page adds none. Back from the sound page: opening 1, SOUND 2, its page 3, MUSIC 4, SOUND
    // again 5. Closing adds nothing, so reopening after SOUND gives 3.
    const Case cases[] = {
        {"opened", {}, MAIN_PAGE, "GRAPHICS", 1},
        {"up on the first item", {UP}, MAIN_PAGE, "GRAPHICS", 1},
        {"down to the last item", {DOWN, DOWN, DOWN}, MAIN_PAGE, "EXIT", 4},
        {"down on the last item", {DOWN, DOWN, DOWN, DOWN}, MAIN_PAGE, "EXIT", 4},
        {"down and up", {DOWN, DOWN, UP}, MAIN_PAGE, "SOUND", 4},
        {"graphics page", {RET}, GRAPHICS_PAGE, "LOW RESOLUTION", 2},
        {"up on low resolution", {RET, UP}, GRAPHICS_PAGE, "LOW RESOLUTION", 2},
        {"down on high resolution", {RET, DOWN, DOWN, DOWN}, GRAPHICS_PAGE, "HIGH RESOLUTION", 4},
        {"back from the graphics page", {RET, DOWN, ESC}, MAIN_PAGE, "GRAPHICS", 4},
        {"sound page", {DOWN, RET}, SOUND_PAGE, "SOUND EFFECTS (ON)", 3},
        {"down on music", {DOWN, RET, DOWN, DOWN}, SOUND_PAGE, "MUSIC (ON)", 4},
        {"up on sound effects", {DOWN, RET, DOWN, UP, UP}, SOUND_PAGE, "SOUND EFFECTS (ON)", 5},
        {"back from the sound page", {DOWN, RET, DOWN, ESC}, MAIN_PAGE, "SOUND", 5},
        {"input page", {DOWN, DOWN, RET}, INPUT_PAGE, "LOW SENSITIVITY", 4},
        {"up on low sensitivity", {DOWN, DOWN, RET, UP}, INPUT_PAGE, "LOW SENSITIVITY", 4},
        {"down on high sensitivity", {DOWN, DOWN, RET, DOWN, DOWN, DOWN}, INPUT_PAGE, "HIGH SENSITIVITY", 6},
        {"back from the input page", {DOWN, DOWN, RET, DOWN, DOWN, ESC}, MAIN_PAGE, "INPUT", 7},
        {"reopened after closing on sound", {DOWN, ESC, ESC}, MAIN_PAGE, "GRAPHICS", 3},
        {"closed from graphics", {ESC}, NOTHING, "", 1},
        {"closed from exit", {DOWN, DOWN, DOWN, ESC}, NOTHING, "", 4},
        {"closed from a sub-page", {RET, ESC, ESC}, NOTHING, "", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The sound log runs on over all cases, so each case counts from here.
        const int before = activations();
        press(KEY_ESCAPE);
        press(c.keys);
        EXPECT_EQ(activations() - before, c.activations);
        EXPECT_EQ(lengths(drawFrame()), lengths(c.page));
        EXPECT_EQ(menuIsHidden(), c.page.empty());
        EXPECT_EQ(highlighted(), c.highlighted);
        // Otherwise the next case's Escape would climb or close instead of opening.
        closeMenuNow();
    }
}

TEST_F(OpenMenu, TellsTheOtherScreensWhenItOpensAndCloses)
{
    update();
    press(KEY_ESCAPE);
    press({KEY_RETURN, KEY_DOWN, KEY_ESCAPE}); // into a sub-page and back: still open
    EXPECT_THAT(watched(), ElementsAre(MENU_CLOSED_EVENT, MENU_OPENED_EVENT));
    press(KEY_ESCAPE);
    EXPECT_THAT(watched(), ElementsAre(MENU_CLOSED_EVENT, MENU_OPENED_EVENT, MENU_CLOSED_EVENT));
    // This time the menu closes from INPUT, further down the main page, and the same pair of
    // messages must follow.
    press({KEY_ESCAPE, KEY_DOWN, KEY_DOWN, KEY_ESCAPE});
    EXPECT_THAT(watched(), ElementsAre(MENU_CLOSED_EVENT, MENU_OPENED_EVENT, MENU_CLOSED_EVENT, MENU_OPENED_EVENT,
                                       MENU_CLOSED_EVENT));
}

TEST_F(OpenMenu, DrawsTheHighlightedLineOneAndAHalfTimesAsLargeInBrightGreen)
{
    press(KEY_ESCAPE);
    std::vector<DrawnLine> lines;
    // The gap to the target shrinks to nine tenths with each update. After 200 updates the 0.5
    // left to grow is below 1e-9, far inside the tolerances.
    for (int frame = 0; frame < 200; ++frame)
        lines = drawFrame();
    EXPECT_EQ(activations(), 1) << "holding the highlight plays nothing";
    EXPECT_EQ(highlighted(), "GRAPHICS");

    // 64 x 4.5 = 288 units high, from y = 144 down; each line hangs from the middle of its top edge.
    ASSERT_EQ(lines.size(), 4u);
    const float scales[] = {1.5f, 1.0f, 1.0f, 1.0f};
    // Each top lies below the last by 64 times that line's scale: 144 - 96 = 48, then 48 - 64 =
    // -16, then -80.
    const float tops[] = {144.0f, 48.0f, -16.0f, -80.0f};
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE(MAIN_PAGE[i]);
        EXPECT_NEAR(lines[i].scale, scales[i], 1e-3);
        EXPECT_NEAR(lines[i].x, 0.0f, 1e-6);
        EXPECT_NEAR(lines[i].y, tops[i], 1e-2);
    }
}

TEST_F(OpenMenu, LinesGrowAndShrinkByATenthOfTheRestPerUpdateWhileShown)
{
    press(KEY_ESCAPE);
    // The process runs before the draw event of the same update.
    std::vector<DrawnLine> lines = drawFrame();
    ASSERT_EQ(lines.size(), 4u);
    // The update that opened the menu eased nothing, so this is the first step: 1 + (1.5 - 1) / 10
    // = 1.05.
    EXPECT_NEAR(lines[0].scale, 1.05f, 1e-5);
    EXPECT_NEAR(lines[1].scale, 1.0f, 1e-5);
    // 64 x 4.05 = 259.2, so the first top is at 129.6. The second lies 67.2 lower, at 62.4, and
    // the fourth at -65.6.
    const float height = LINE_HEIGHT * (1.05f + 3.0f);
    EXPECT_NEAR(lines[0].y, height / 2.0f, 1e-3);
    EXPECT_NEAR(lines[1].y, height / 2.0f - LINE_HEIGHT * 1.05f, 1e-3);
    EXPECT_NEAR(lines[3].y, height / 2.0f - LINE_HEIGHT * 3.05f, 1e-3);

    press(KEY_DOWN); // its update eases GRAPHICS to 1.095 before the move
    lines = drawFrame();
    ASSERT_EQ(lines.size(), 4u);
    // GRAPHICS now heads back to 1: 1.095 - 0.0095 = 1.0855. SOUND takes its first step up to
    // 1.05.
    EXPECT_NEAR(lines[0].scale, 1.0855f, 1e-5);
    EXPECT_NEAR(lines[1].scale, 1.05f, 1e-5);

    press(KEY_ESCAPE); // eases once more on SOUND, then closes
    // The scales must rest while the menu is hidden; ten more steps here would change the values
    // below.
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_THAT(drawFrame(), IsEmpty());
    press(KEY_ESCAPE);
    lines = drawFrame();
    ASSERT_EQ(lines.size(), 4u);
    // From 1.07695 and 1.095, where closing left them.
    EXPECT_NEAR(lines[0].scale, 1.119255f, 1e-5);
    // GRAPHICS is highlighted again and grows by a tenth of 1.5 - 1.07695, to 1.119255. SOUND
    // shrinks from 1.095 to 1.0855.
    EXPECT_NEAR(lines[1].scale, 1.0855f, 1e-5);
    EXPECT_NEAR(lines[2].scale, 1.0f, 1e-5);
}

TEST_F(OpenMenu, ExitPostsQuitAndEndsTheMenuMachine)
{
    update();
    press({KEY_ESCAPE, KEY_DOWN, KEY_DOWN, KEY_DOWN});
    ASSERT_EQ(highlighted(), "EXIT");
    press(KEY_RETURN);
    // Leaving through EXIT posts no closed message; QUIT_EVENT is the last thing told.
    EXPECT_THAT(watched(), ElementsAre(MENU_CLOSED_EVENT, MENU_OPENED_EVENT, QUIT_EVENT));
    EXPECT_EQ(menuMachine(), nullptr) << "collected in the same update";
    EXPECT_EQ(runningMachines().size(), 1u) << "the recorder, which does not end on QUIT_EVENT";
    // Unlike the other choices that change something, EXIT plays no select sound.
    EXPECT_EQ(plays("selectmenuitem.wav"), 0);
}

TEST_F(OpenMenu, KeysArriveThroughTheWindow)
{
    send(WM_KEYDOWN, VK_ESCAPE);
    send(WM_KEYUP, VK_ESCAPE);
    send(WM_KEYDOWN, VK_DOWN);
    // One update has to handle both key presses in their order: Escape opens the menu, then Down
    // moves to SOUND. The message from starting arrives in it too.
    update();
    EXPECT_THAT(watched(), ElementsAre(MENU_CLOSED_EVENT, MENU_OPENED_EVENT));
    EXPECT_EQ(lengths(drawFrame()), lengths(MAIN_PAGE));
    EXPECT_EQ(highlighted(), "SOUND");
}
} // namespace
