// The street scene on the game screen: the whole scene drawn on a repaint, the
// single drawing operations, and what a repaint may draw while the story panel
// still lies over the screen.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "tests/game/chase_helpers.h"

using namespace chase_test;

namespace {

const Pixel kJunk = forms::rgb(1, 2, 3);

struct SceneCase {
    const char* name;
    std::int16_t dist;
    std::int16_t wallGoneL;
    std::int16_t wallGoneR;
    std::int16_t pos;
};

// Each of the four combinations of walls appears twice, and the rows cover all six distances and
// all three places. At either side he is met both with his own wall gone and with it standing,
// which decides the picture he is drawn from.
const SceneCase kSceneCases[] = {
    {"AllZero", 0, 0, 0, 0},
    {"LeftGoneHeByTheLeftWall", 5, 1, 0, 0},
    {"RightGoneHeByTheRightWall", 2, 0, 1, 2},
    {"BothGoneHeAtTheCentre", 3, 1, 1, 1},
    {"LeftGoneHeByTheRightWall", 1, 1, 0, 2},
    {"RightGoneHeByTheLeftWall", 4, 0, 1, 0},
    {"BothStandingHeAtTheCentre", 4, 0, 0, 1},
    {"BothGoneHeByTheRightWall", 5, 1, 1, 2},
};

class RedrawSceneTest : public ChaseTestWithParam<std::tuple<SceneCase, Art>> {};

TEST_P(RedrawSceneTest, RepaintDrawsTheSceneOfTheGameState)
{
    const auto& [scene, art] = GetParam();
    Form1& f = openGame(art);
    // The state is changed behind the screen's back, so what the repaint draws must come from
    // these fields and not from anything left of the earlier scene.
    f.state.dist = scene.dist;
    f.state.wallGoneL = scene.wallGoneL;
    f.state.wallGoneR = scene.wallGoneR;
    f.state.pos = scene.pos;
    repaintPm();
    EXPECT_TRUE(pmShows(expectedScene(f, f.state)));
}

// Every scene runs with both sets of pictures, sixteen tests in all, and the art's name is added
// to the scene's to keep the test names unique.
INSTANTIATE_TEST_SUITE_P(
    States, RedrawSceneTest,
    testing::Combine(testing::ValuesIn(kSceneCases), testing::Values(Art::Builtin, Art::TellTale)),
    [](const auto& test) {
        return std::string(std::get<0>(test.param).name) +
               (std::get<1>(test.param) == Art::Builtin ? "_BuiltinArt" : "_TellTaleArt");
    });

// The drawing operations on a screen covered with a colour that no picture
// has, so that whatever an operation draws, and only that, stands out.
class SceneDrawingTest : public ChaseTest {
protected:
    void SetUp() override
    {
        openGame();
        // The cover has to go on after the game has opened, because the end of the opening draws
        // the scene and would paint over it.
        forms::fillBox(form->pm, 0, 0, 640, 480, kJunk);
    }

    // Builds the expected screen: junk everywhere except in the area, which holds the pixels found
    // at the same coordinates of the picture. An operation that draws at an offset, too little or
    // too much fails the comparison.
    static Bitmap junkWith(const Bitmap& picture, const Rect& area)
    {
        Bitmap expected(640, 480, kJunk);
        copySamePlace(expected, picture, area);
        return expected;
    }
    static Bitmap junkWithRed(const Rect& area)
    {
        Bitmap expected(640, 480, kJunk);
        fillArea(expected, area, kGround);
        return expected;
    }
};

TEST_F(SceneDrawingTest, OperationsOutsideTheirPlacesDrawNothing)
{
    // The values lie just outside the valid ranges, sides 0 to 1 and places 0 to 2, and each is
    // tried with both flag values, since the two lead to different ways of drawing.
    const std::pair<const char*, std::function<void(Form1&)>> calls[] = {
        {"DrawWall(-1, 0)", [](Form1& f) { f.DrawWall(-1, 0); }},
        {"DrawWall(-1, 1)", [](Form1& f) { f.DrawWall(-1, 1); }},
        {"DrawWall(2, 0)", [](Form1& f) { f.DrawWall(2, 0); }},
        {"DrawWall(2, 1)", [](Form1& f) { f.DrawWall(2, 1); }},
        {"DrawPlayer(-1, 0)", [](Form1& f) { f.DrawPlayer(-1, 0); }},
        {"DrawPlayer(-1, 1)", [](Form1& f) { f.DrawPlayer(-1, 1); }},
        {"DrawPlayer(3, 0)", [](Form1& f) { f.DrawPlayer(3, 0); }},
        {"DrawPlayer(3, 1)", [](Form1& f) { f.DrawPlayer(3, 1); }},
    };
    const Bitmap untouched(640, 480, kJunk);
    // The cover is not renewed between calls. Nothing may be drawn at all, so one untouched screen
    // serves for the whole list, and the first name reported is the call that drew.
    for (const auto& [name, call] : calls) {
        call(*form);
        EXPECT_TRUE(pmShows(untouched)) << name;
    }
}

struct WallCase {
    std::int16_t side;
    std::int16_t gone;
    bool filledRed;
};

class DrawWallTest : public SceneDrawingTest, public testing::WithParamInterface<WallCase> {};

TEST_P(DrawWallTest, DrawsItsRegionStandingOrGone)
{
    const WallCase& wall = GetParam();
    form->DrawWall(wall.side, wall.gone);
    const Rect& region = wall.side == 0 ? kLeftWallRegion : kRightWallRegion;
    // A standing wall is copied from bp0 at its own region, while a missing one is a plain red box
    // over the same region.
    EXPECT_TRUE(pmShows(wall.filledRed ? junkWithRed(region) : junkWith(form->bp0.picture(), region)));
}

// Any value of `gone` but 0 counts as gone.
INSTANTIATE_TEST_SUITE_P(SidesAndFlags, DrawWallTest,
                         testing::Values(WallCase{0, 0, false}, WallCase{0, 1, true}, WallCase{0, 2, true},
                                         WallCase{0, -1, true}, WallCase{1, 0, false}, WallCase{1, 1, true},
                                         WallCase{1, 2, true}, WallCase{1, -1, true}));

struct PlayerCase {
    const char* name;
    std::int16_t place;
    std::int16_t erase;
    std::int16_t wallGoneL;
    std::int16_t wallGoneR;
    enum Source { Standing, Gone, Red } source;  // bp1, bp2 or a red box
};

class DrawPlayerTest : public SceneDrawingTest, public testing::WithParamInterface<PlayerCase> {};

TEST_P(DrawPlayerTest, DrawsHimFromThePictureOfHisOwnSidesWall)
{
    const PlayerCase& c = GetParam();
    form->state.wallGoneL = c.wallGoneL;
    form->state.wallGoneR = c.wallGoneR;
    form->DrawPlayer(c.place, c.erase);
    const Rect& box = kPursuerBoxes[c.place];
    // The expected box is always the one for his place; only the source changes. At a side it is
    // bp1 while that side's wall stands and bp2 once it is gone.
    const Bitmap expected = c.source == PlayerCase::Red        ? junkWithRed(box)
                            : c.source == PlayerCase::Standing ? junkWith(form->bp1.picture(), box)
                                                               : junkWith(form->bp2.picture(), box);
    EXPECT_TRUE(pmShows(expected));
}

// In the side rows the other wall always has the opposite flag, so reading the wrong side's flag
// would pick the wrong picture. At the centre neither flag counts, so he comes from bp1 even with
// both walls gone, and any erase value but 0, such as -3, gives the red box.
INSTANTIATE_TEST_SUITE_P(
    Places, DrawPlayerTest,
    testing::Values(PlayerCase{"LeftWallStanding", 0, 0, 0, 1, PlayerCase::Standing},
                    PlayerCase{"LeftWallGone", 0, 0, 1, 0, PlayerCase::Gone},
                    PlayerCase{"RightWallStanding", 2, 0, 1, 0, PlayerCase::Standing},
                    PlayerCase{"RightWallGone", 2, 0, 0, 1, PlayerCase::Gone},
                    PlayerCase{"CentreWithBothWallsGone", 1, 0, 1, 1, PlayerCase::Standing},
                    PlayerCase{"CentreErased", 1, 1, 0, 0, PlayerCase::Red},
                    PlayerCase{"CentreErasedByAnyNonZero", 1, -3, 0, 0, PlayerCase::Red}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SceneDrawingTest, TheWomanIsDrawnWalkingOrLookingBackForHerDistance)
{
    // Nothing is wiped between the drawings, so each of the twelve pictures must cover the one
    // before it completely. Drawing only part of her box would leave remains of the last one.
    for (std::int16_t dist = 0; dist <= 5; ++dist) {
        form->state.dist = dist;
        form->DrawTarget(false);
        EXPECT_TRUE(womanShows(form->pt[dist].picture())) << "walking at " << dist;
        form->DrawTarget(true);
        EXPECT_TRUE(womanShows(form->ptn[dist].picture())) << "looking back at " << dist;
    }
    // The last picture drawn was the looking-back one for distance 5, so it alone should remain,
    // with its corner at the corner of her box and junk all around.
    Bitmap expected(640, 480, kJunk);
    copyWhole(expected, form->ptn[5].picture(), kWomanBox.x, kWomanBox.y);
    EXPECT_TRUE(pmShows(expected)) << "nothing outside her box";
}

class SceneTest : public ChaseTest {};

// With the game's own pictures the ground of the street is the red of the
// filled boxes, so erasing him at the centre leaves no trace.
TEST_F(SceneTest, ErasingHimAtTheCentreRestoresTheStreet)
{
    Form1& f = openGame(Art::Builtin);
    f.DrawPlayer(1, 0);
    f.DrawPlayer(1, 1);
    // Only the centre box is compared, and with bp0, the bare street: first he was drawn into it,
    // then erased.
    EXPECT_TRUE(pmShows(f.bp0.picture(), kPursuerBoxes[1]));
}

TEST_F(SceneTest, TheEndOfTheOpeningUncoversTheSceneOfAllZeroState)
{
    Form1& f = openGame(Art::Builtin);
    EXPECT_FALSE(f.P1.isVisible());
    EXPECT_TRUE(pmShows(expectedScene(f, GameState{})));
}

// A slide smaller than the screen leaves part of it uncovered during the
// opening; the scene shows there, and drawing never reaches over the panel.
class SceneUnderThePanelTest : public ChaseTest {
protected:
    static constexpr Pixel kSlide = forms::rgb(30, 160, 90);

    void SetUp() override
    {
        // The small slide has to be in place before the launch, which already shows it on the
        // panel.
        backend.addPicture("op1.bmp", Bitmap(300, 200, kSlide));
        launch();
    }

    // Every pixel of the panel's drawing area shows the slide.
    testing::AssertionResult panelShowsTheSlide() const
    {
        // The place is asked for anew at each call, since the shake moves the panel. The lower
        // bounds are held at 0 so that a panel shifted up or left is never read outside the
        // screen.
        const Rect slide = form->screenDrawingArea(form->P1);
        for (int y = std::max(0, slide.y); y < slide.bottom(); ++y)
            for (int x = std::max(0, slide.x); x < slide.right(); ++x)
                if (form->screen().at(x, y) != kSlide)
                    return testing::AssertionFailure() << "client (" << x << ", " << y << ") is not the slide";
        return testing::AssertionSuccess();
    }
};

TEST_F(SceneUnderThePanelTest, TheUncoveredPartShowsTheScene)
{
    // The panel is the slide's size plus 4 each way, 300 by 200 becoming 304 by 204, so it covers
    // only part of the game screen.
    ASSERT_EQ(form->P1.width(), 304);
    ASSERT_EQ(form->P1.height(), 204);
    EXPECT_TRUE(pmShows(expectedScene(*form, GameState{})));
    EXPECT_TRUE(panelShowsTheSlide());
}

TEST_F(SceneUnderThePanelTest, ARedrawDrawsOnlyWhereTheScreenIsVisible)
{
    forms::fillBox(form->pm, 0, 0, 640, 480, kJunk);
    // Makes sure that the junk really shows in the uncovered part. Otherwise the check after
    // RedrawScene would pass even if that call drew nothing.
    ASSERT_FALSE(pmShows(expectedScene(*form, GameState{})));
    form->RedrawScene();
    EXPECT_TRUE(pmShows(expectedScene(*form, GameState{})));
    EXPECT_TRUE(panelShowsTheSlide());
}

TEST_F(SceneUnderThePanelTest, TheShakeUncoversStripsThatShowTheScene)
{
    // One shake up and to the left uncovers a row and a column of the screen.
    useDraws({0.1f, 0.1f});
    // One tick of the opening's shake takes two draws, and 0.1 moves the panel by -1 in each
    // direction. Its right column and bottom row then lie free, and the scene must have been
    // painted there.
    driver->advance(10);
    ASSERT_EQ(form->P1.left(), -1);
    ASSERT_EQ(form->P1.top(), -1);
    EXPECT_TRUE(pmShows(expectedScene(*form, GameState{})));
    EXPECT_TRUE(panelShowsTheSlide());
    EXPECT_EQ(drawsLeft(), 0u);
}

}  // namespace
