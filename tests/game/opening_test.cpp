// Start-up and the three opening slides on the shaking story panel.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "forms/error.h"
#include "tests/game/story_helpers.h"

namespace {

using forms::Point;
using forms::Rect;

// Fixture for the start-up and slide tests. Its helper rebuilds the resting scene pixel by pixel
// from the form's own pictures and compares it with what pmPixel reads, so a test can ask about
// one part of the screen while the panel covers the rest.
class OpeningTest : public StoryTest {
protected:
    // Whether the game screen shows, within `area` of its drawing
    // coordinates, the scene as it stands before the first chase: the
    // street, the woman walking at her nearest and the pursuer by the left
    // wall. The meters are left out.
    ::testing::AssertionResult sceneAtRestShows(Rect area) const
    {
        // The two boxes do not overlap (the pursuer ends at x 143, the woman begins at x 270), so
        // the order in which they are tested below does not matter.
        const Rect woman{270, 140, 100, 200}, pursuer{42, 127, 102, 353};
        const Rect wariness = form->lbd.bounds(), score = form->lb0.bounds();
        int wrong = 0;
        for (int y = area.y; y < area.bottom(); ++y) {
            for (int x = area.x; x < area.right(); ++x) {
                if (wariness.contains(x, y) || score.contains(x, y))
                    continue;
                // bp0 and bp1 are read at the screen's own coordinates, while pt[0] is read from
                // the corner of her box: screen (270, 140) is its pixel (0, 0).
                forms::Pixel expected = form->bp0.picture().at(x, y);
                if (woman.contains(x, y))
                    expected = form->pt[0].picture().at(x - woman.x, y - woman.y);
                else if (pursuer.contains(x, y))
                    expected = form->bp1.picture().at(x, y);
                wrong += pmPixel(x, y) != expected;
            }
        }
        if (wrong == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels of the game screen differ from the scene";
    }
};

}  // namespace

// Start-up must seed the form's generator from the time of day and take no draw itself: the first
// draw here has to equal the first draw of a generator seeded just before or just after start().
TEST_F(OpeningTest, LoadSeedsShowsTheFirstSlideAndStartsTheShake)
{
    forms::Random before, after;
    before.seedFromTimeOfDay();
    start();
    after.seedFromTimeOfDay();
    const float first = form->random().draw();
    // The second of the day may turn during start-up.
    EXPECT_TRUE(first == before.draw() || first == after.draw());

    EXPECT_EQ(backend.picturesLoaded(), std::vector<std::string>{"op1.bmp"});
    EXPECT_EQ(form->P1.picture(), patternedSlide(1));
    // The panel is the 640 by 480 slide plus a border of 2 pixels on each side, hence 644 by 484
    // and a drawing area that begins at (2, 2).
    EXPECT_EQ(form->P1.bounds(), (Rect{0, 0, 644, 484}));
    EXPECT_EQ(form->screenDrawingArea(form->P1), (Rect{2, 2, 640, 480}));
    EXPECT_TRUE(panelShows(slideOnPanel(1)));

    EXPECT_EQ(form->Timer3.interval(), 10);
    for (const forms::Timer* idle : {&form->Timer1, &form->Timer2, &form->Timer4, &form->Timer5})
        EXPECT_EQ(idle->interval(), 0) << idle->name();
    EXPECT_EQ(fieldsOf(form->state), (std::array<std::int16_t, 8>{}));
    EXPECT_EQ(form->slide, 0);
    EXPECT_TRUE(form->Command1.isVisible());
    EXPECT_FALSE(form->Label1.isVisible());
    EXPECT_TRUE(backend.soundsPlayed().empty());
}

// Each press raises slide by one and loads the next picture, except the third, which loads
// nothing. The sounds are compared as a whole list, so a second cry on a later press would show as
// a second entry.
TEST_F(OpeningTest, SlidesFollowInOrderWithTheCryAtTheFirstPressOnly)
{
    start();
    struct Step {
        int slide;
        int picture;  // the slide on the panel, 0 for none
        std::size_t sounds;
        std::vector<std::string> loaded;
    };
    const Step steps[] = {
        {1, 2, 1, {"op1.bmp", "op2.bmp"}},
        {2, 3, 1, {"op1.bmp", "op2.bmp", "op3.bmp"}},
        {3, 0, 1, {"op1.bmp", "op2.bmp", "op3.bmp"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("press " + std::to_string(step.slide));
        driver->click(form->Command1);
        EXPECT_EQ(form->slide, step.slide);
        EXPECT_EQ(backend.picturesLoaded(), step.loaded);
        EXPECT_EQ(backend.soundsPlayed(), std::vector<std::string>(step.sounds, "UOH.WAV"));
        if (step.picture != 0) {
            EXPECT_EQ(form->P1.picture(), patternedSlide(step.picture));
            EXPECT_TRUE(panelShows(slideOnPanel(step.picture)));
            EXPECT_EQ(form->Timer3.interval(), 10);
            EXPECT_EQ(form->Timer1.interval(), 0);
        }
    }
}

TEST_F(OpeningTest, ThirdPressEndsTheOpeningAndUncoversTheScene)
{
    start();
    // Each pair is the top's draw, then the left's: 0.75 moves the panel down one pixel and 0.25
    // moves it left one, so two ticks of 10 ms leave it at left -2, top 2.
    useDraws(shakeDraws({{0.75f, 0.25f}, {0.75f, 0.25f}}));
    driver->advance(20);
    ASSERT_EQ(form->P1.bounds(), (Rect{-2, 2, 644, 484}));
    for (int i = 0; i < 3; ++i)
        driver->click(form->Command1);

    EXPECT_EQ(form->Timer3.interval(), 0);
    EXPECT_FALSE(form->P1.hasPicture());
    EXPECT_FALSE(form->P1.isVisible());
    EXPECT_EQ(form->Timer1.interval(), 100);
    EXPECT_FALSE(form->Command1.isVisible());
    EXPECT_EQ(form->state.playing, 0);
    EXPECT_EQ(form->controlAt(300, 200), &form->pm);
    EXPECT_TRUE(sceneAtRestShows({0, 0, 640, 480}));

    // The panel no longer shakes; the first chase tick comes 100 ms later.
    useDraws({});
    // Timer1 was set to 100 by the third press, and no time has passed since. In 99 ms a shake
    // still running would have ticked nine times, so the unmoved panel shows that Timer3 has
    // stopped.
    driver->advance(99);
    EXPECT_EQ(form->P1.bounds(), (Rect{-2, 2, 644, 484}));
    EXPECT_EQ(form->state.playing, 0);
    useDraws({0.0f, 0.0f});
    driver->advance(1);
    EXPECT_EQ(form->state.playing, 1);
}

// A double click counts as two presses: {true, false} gives 2 + 1 = 3 and ends the opening, just
// as three single presses do.
TEST_F(OpeningTest, PressesInQuickSuccessionEachCount)
{
    struct Case {
        const char* name;
        std::vector<bool> clicks;  // true for a double click, false for a single one
        int slide;
    };
    const Case cases[] = {
        {"two presses", {false, false}, 2},
        {"a double click", {true}, 2},
        {"three presses", {false, false, false}, 3},
        {"a double click and a press", {true, false}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        for (const bool twice : c.clicks) {
            const Rect next = form->screenRect(form->Command1);
            if (twice)
                driver->doubleClick(next.x + 10, next.y + 10);
            else
                driver->press(next.x + 10, next.y + 10);
        }
        EXPECT_EQ(form->slide, c.slide);
        EXPECT_EQ(form->P1.isVisible(), c.slide < 3);
        EXPECT_EQ(form->Timer1.interval(), c.slide < 3 ? 0 : 100);
    }
}

TEST_F(OpeningTest, SlideLoadedWhileShakingShowsWhereThePanelStands)
{
    start();
    // Traced as (left, top) from (0, 0), the first three pairs give (-1, 1), (-2, 0), (-3, 1). The
    // last two are used after the first press and give (-2, 0), (-1, -1), so loading a slide must
    // neither move the panel nor take a draw.
    useDraws(shakeDraws({{0.75f, 0.25f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.25f, 0.75f}}));
    driver->advance(30);
    driver->click(form->Command1);
    EXPECT_EQ(form->P1.bounds(), (Rect{-3, 1, 644, 484}));
    EXPECT_TRUE(panelShows(slideOnPanel(2)));

    // The shake goes on from there.
    driver->advance(20);
    driver->click(form->Command1);
    EXPECT_EQ(form->P1.bounds(), (Rect{-1, -1, 644, 484}));
    EXPECT_TRUE(panelShows(slideOnPanel(3)));
}

// JigglePanel takes one from an axis for a draw below 0.5 and adds one otherwise, then pulls the
// result back into -3 to 2. It is called directly here, so that a case can start from any place
// without the timer.
TEST_F(OpeningTest, JigglePanelStepsEachAxisByOnePixelWithinItsBounds)
{
    struct Case {
        Point from;  // left, top
        float topDraw, leftDraw;
        Point to;
    };
    const Case cases[] = {
        {{0, 0}, 0.0f, 0.0f, {-1, -1}},
        {{0, 0}, 0.49999997f, 0.5f, {1, -1}},  // the halves meet at 0.5
        {{0, 0}, 0.99999994f, 0.25f, {-1, 1}},  // the top's draw comes first
        {{-2, 1}, 0.75f, 0.25f, {-3, 2}},     // onto both bounds
        {{-3, -3}, 0.25f, 0.25f, {-3, -3}},   // -4 becomes -3
        {{2, 2}, 0.75f, 0.75f, {2, 2}},       // 3 becomes 2
        {{-3, 2}, 0.75f, 0.25f, {-3, 2}},     // both corrections at once
        {{2, -3}, 0.25f, 0.75f, {2, -3}},
        {{-3, -3}, 0.75f, 0.75f, {-2, -2}},   // away from the bounds again
        {{2, 2}, 0.25f, 0.25f, {1, 1}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE("from (" + std::to_string(c.from.x) + ", " + std::to_string(c.from.y) + ") with " +
                     std::to_string(c.topDraw) + ", " + std::to_string(c.leftDraw));
        form->P1.move(c.from.x, c.from.y);
        useDraws({c.topDraw, c.leftDraw});
        form->JigglePanel();
        EXPECT_EQ((Point{form->P1.left(), form->P1.top()}), c.to);
        EXPECT_EQ(form->random().drawsLeft(), 0u);
        EXPECT_EQ(form->P1.width(), 644);
        EXPECT_EQ(form->P1.height(), 484);
    }
}

TEST_F(OpeningTest, ShakeReachesSixPlacesOnEachAxisAndNeverThree)
{
    start();
    // Eight steps one way and eight the other, twice over, the two axes in
    // opposite directions.
    std::vector<float> draws;
    // The ends of the range lie five steps apart, so eight steps one way reach the bound and press
    // against it for a while. That makes 32 ticks and 64 draws in all.
    for (int round = 0; round < 2; ++round)
        for (const float top : {0.25f, 0.75f})
            for (int i = 0; i < 8; ++i) {
                draws.push_back(top);
                draws.push_back(1.0f - top);
            }
    useDraws(draws);
    std::set<int> tops, lefts;
    while (form->random().drawsLeft() > 0) {
        driver->advance(10);
        tops.insert(form->P1.top());
        lefts.insert(form->P1.left());
    }
    const std::set<int> six{-3, -2, -1, 0, 1, 2};
    EXPECT_EQ(tops, six);
    EXPECT_EQ(lefts, six);
}

TEST_F(OpeningTest, MissingSlideEndsTheProgramWhenItIsNeeded)
{
    struct Case {
        const char* missing;
        int pressesBefore;  // presses that go well before the one that fails
    };
    // With -1 it is load() that fails, since op1.bmp is read at start-up; op3.bmp needs one good
    // press before the failing one.
    const Case cases[] = {{"op1.bmp", -1}, {"op2.bmp", 0}, {"op3.bmp", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        forms::headless::HeadlessBackend files;
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "op" + std::to_string(i) + ".bmp";
            if (name != c.missing)
                files.addPicture(name, patternedSlide(i));
        }
        Form1 game(files);
        forms::headless::Driver player(files, game);
        auto failsNamingTheFile = [&](auto&& action) {
            try {
                action();
                ADD_FAILURE() << "nothing was raised";
            } catch (const forms::Error& error) {
                EXPECT_NE(std::string(error.what()).find(c.missing), std::string::npos) << error.what();
            }
        };

        if (c.pressesBefore < 0) {
            failsNamingTheFile([&] { game.load(); });
            EXPECT_EQ(game.Timer3.interval(), 0);
            EXPECT_FALSE(game.P1.hasPicture());
            continue;
        }
        game.load();
        for (int i = 0; i < c.pressesBefore; ++i)
            player.click(game.Command1);
        // The cry normally sounds on the first press. With op2.bmp missing, that press fails
        // before the sound, so the list must stay empty.
        const std::vector<std::string> soundsBefore = files.soundsPlayed();
        failsNamingTheFile([&] { player.click(game.Command1); });
        // The counter goes up before the file is read, so the failed press is counted too.
        EXPECT_EQ(game.slide, c.pressesBefore + 1);
        // The panel lets its picture go before the file is read; until the
        // program ends, the screen still shows the slide that was up.
        EXPECT_FALSE(game.P1.hasPicture());
        const Rect shown = game.screenDrawingArea(game.P1);
        EXPECT_EQ(game.screen().cropped({shown.x + 10, shown.y + 10, 400, 400}),
                  patternedSlide(c.pressesBefore + 1).cropped({10, 10, 400, 400}));
        EXPECT_EQ(files.soundsPlayed(), soundsBefore);
    }
}

TEST_F(OpeningTest, UncoveredGameScreenShowsTheSceneAndTakesOnlyMoves)
{
    // This has to come before start(), which reads op1.bmp. A slide of 320 by 240 gives a panel of
    // 324 by 244 and leaves the rest of the game screen in view.
    backend.addPicture("op1.bmp", patternedSlide(1, 320, 240));
    start();
    ASSERT_EQ(form->P1.bounds(), (Rect{0, 0, 324, 244}));
    // The part of the game screen around the small slide is painted.
    EXPECT_TRUE(sceneAtRestShows({0, 244, 640, 236}));
    EXPECT_TRUE(sceneAtRestShows({324, 0, 316, 244}));

    struct Input {
        const char* name;
        Point at;
        bool twice;
    };
    // (500, 400) lies outside the small panel and reaches the game screen; (100, 100) lies on the
    // panel.
    const Input inputs[] = {
        {"a press on the uncovered game screen", {500, 400}, false},
        {"a double click on the uncovered game screen", {500, 400}, true},
        {"a press on the panel beside the button", {100, 100}, false},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        const forms::Bitmap screen = form->screen();
        if (input.twice)
            driver->doubleClick(input.at.x, input.at.y);
        else
            driver->press(input.at.x, input.at.y);
        EXPECT_EQ(form->screen(), screen);
        EXPECT_EQ(fieldsOf(form->state), (std::array<std::int16_t, 8>{}));
        EXPECT_EQ(form->slide, 0);
        EXPECT_EQ(form->Timer1.interval(), 0);
    }
    EXPECT_EQ(form->controlAt(500, 400), &form->pm);

    // Both points lie clear of the panel, the second because y 300 is below its 244 rows. The list
    // of loaded cursors also shows that the presses above loaded none.
    driver->move(500, 400);
    driver->move(300, 300);
    EXPECT_EQ(backend.cursorsLoaded(), (std::vector<std::string>{"r.ico", "cent.ico"}));
    EXPECT_NE(backend.shownCursor(), nullptr);
}
