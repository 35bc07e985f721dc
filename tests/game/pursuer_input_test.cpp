// Presses, double clicks and moves of the mouse on the game screen: the three
// zones, the advance from the centre with its wall rolls, and the cursor.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "forms/numbers.h"
#include "tests/game/chase_helpers.h"

using namespace chase_test;

namespace {

// Each cursor file with a picture of its own colour, to tell them apart.
const std::map<std::string, Pixel> kCursorColours = {
    {"l.ico", forms::rgb(10, 0, 0)},
    {"r.ico", forms::rgb(20, 0, 0)},
    {"ue.ico", forms::rgb(30, 0, 0)},
    {"cent.ico", forms::rgb(40, 0, 0)},
};

// The caption that the form should show in lbd for this wariness. Tests compare the whole text, so
// a label left unrefreshed after the state has changed is caught as well.
std::string warinessText(int wariness) { return "警戒心;" + forms::numberText(wariness); }

// Fixture that puts a chase straight into a chosen state instead of playing up to it, then lets a
// test send presses and moves. Tests script the random draws with useDraws: an empty list stands
// for presses that should roll nothing, and a drawsLeft() of 0 shows that the scripted draws were
// used. The screen is then compared with a scene composed from the state.
class PursuerInputTest : public ChaseTest {
protected:
    PursuerInputTest()
    {
        for (const auto& [name, colour] : kCursorColours)
            backend.addCursor(name, forms::CursorPicture{Bitmap(32, 32, colour), {16, 16}});
    }

    // A chase under way with her walking at `dist` and the screen showing it.
    Form1& walking(std::int16_t dist, std::int16_t pos, std::int16_t wallGoneL = 0, std::int16_t wallGoneR = 0)
    {
        // The fields are set directly, past the handlers, so the screen has to be repainted to
        // match; otherwise a later comparison would see the old scene in the parts that a press
        // leaves alone.
        Form1& f = startChase();
        f.state.dist = dist;
        f.state.pos = pos;
        f.state.wallGoneL = wallGoneL;
        f.state.wallGoneR = wallGoneR;
        repaintPm();
        return f;
    }

    // The same while she looks back, some ticks into the glance.
    Form1& lookingBack(std::int16_t dist, std::int16_t pos, std::int16_t wallGoneL = 0, std::int16_t wallGoneR = 0)
    {
        Form1& f = walking(dist, pos, wallGoneL, wallGoneR);
        // The two clocks take turns: the chase on Timer1 stands still while the glance on Timer2
        // runs. lookTick is set to 5 so that a press which restarted the glance would show.
        f.Timer1.setInterval(0);
        f.DrawTarget(true);
        f.Timer2.setInterval(100);
        f.lookTick = 5;
        return f;
    }

    // The cursor file whose picture the pointer over the screen shows.
    std::string shownCursor() const
    {
        const forms::CursorPicture* cursor = backend.shownCursor();
        if (!cursor)
            return "(none)";
        for (const auto& [name, colour] : kCursorColours)
            if (cursor->image.at(0, 0) == colour)
                return name;
        return "(unknown)";
    }
};

template <class Param>
class PursuerInputTestWithParam : public PursuerInputTest, public testing::WithParamInterface<Param> {};

struct ZoneCase {
    float x;
    std::int16_t pos;            // where a press puts him (from elsewhere)
    const char* cursorAway;      // the cursor while he stands at a side
    const char* cursorAtCentre;  // the cursor while he stands at the centre
};

using ZoneTest = PursuerInputTestWithParam<ZoneCase>;

TEST_P(ZoneTest, PressesAndTheCursorShareTheZones)
{
    const ZoneCase& c = GetParam();
    Form1& f = walking(3, c.pos == 2 ? 0 : 2);
    useDraws({});
    // The handlers are called directly because the driver sends whole pixels, and the zone bounds
    // need values such as 207.9. The call also bypasses the engine, so work that the handler puts
    // off is run by hand before the screen is compared.
    f.pm_MouseDown(forms::kLeftButton, 0, c.x, 240);
    f.runDeferredWork();
    EXPECT_EQ(f.state.pos, c.pos);
    EXPECT_EQ(f.state.dist, 3);
    EXPECT_TRUE(pmShows(expectedScene(f, f.state)));

    f.state.pos = 0;
    f.pm_MouseMove(0, 0, c.x, 240);
    EXPECT_EQ(backend.cursorsLoaded().back(), c.cursorAway);
    f.state.pos = 1;
    f.pm_MouseMove(0, 0, c.x, 240);
    EXPECT_EQ(backend.cursorsLoaded().back(), c.cursorAtCentre);
}

// The left zone is x below 208, the centre runs from 208 to 409 inclusive, and anything above 409
// is the right zone: 207.9 is still left, 409.1 already right. x is not rounded first.
INSTANTIATE_TEST_SUITE_P(Bounds, ZoneTest,
                         testing::Values(ZoneCase{0.0f, 0, "l.ico", "l.ico"}, ZoneCase{207.0f, 0, "l.ico", "l.ico"},
                                         ZoneCase{207.9f, 0, "l.ico", "l.ico"},
                                         ZoneCase{208.0f, 1, "cent.ico", "ue.ico"},
                                         ZoneCase{300.0f, 1, "cent.ico", "ue.ico"},
                                         ZoneCase{409.0f, 1, "cent.ico", "ue.ico"},
                                         ZoneCase{409.1f, 2, "r.ico", "r.ico"}, ZoneCase{410.0f, 2, "r.ico", "r.ico"},
                                         ZoneCase{639.5f, 2, "r.ico", "r.ico"}),
                         [](const auto& test) {
                             const int tenths = int(test.param.x * 10 + 0.5f);
                             std::string name = "X";
                             name += std::to_string(tenths / 10);
                             name += '_';
                             name += std::to_string(tenths % 10);
                             return name;
                         });

// Through the engine, the mouse arrives in pixels of the screen's drawing
// area, which begins 2 pixels into the window.
TEST_F(PursuerInputTest, TheMouseArrivesInPixelsOfTheDrawingArea)
{
    Form1& f = walking(3, 2);
    useDraws({});
    const struct {
        int x;
        std::int16_t pos;
        const char* cursor;
    } steps[] = {{207, 0, "l.ico"}, {208, 1, "ue.ico"}, {410, 2, "r.ico"}, {409, 1, "ue.ico"}, {0, 0, "l.ico"}};
    // Each centre press here follows one at a side, so he only moves, no wall is rolled and dist
    // stays 3. The move comes after the press, which is why the centre shows ue.ico and not
    // cent.ico.
    for (const auto& step : steps) {
        pressPm(step.x);
        EXPECT_EQ(f.state.pos, step.pos) << "press at " << step.x;
        movePm(step.x);
        EXPECT_EQ(shownCursor(), step.cursor) << "move to " << step.x;
    }
    EXPECT_EQ(f.state.dist, 3);
}

TEST_F(PursuerInputTest, APressInTheCentreZoneFromASideOnlyBringsHimThere)
{
    const std::int16_t sides[] = {0, 2};
    for (const std::int16_t from : sides) {
        Form1& f = walking(3, from, 1, 0);
        f.state.wariness = 7;
        f.DrawTarget(true);
        const GameState before = f.state;
        useDraws({});
        pressPm(300);
        GameState expected = before;
        expected.pos = 1;
        EXPECT_TRUE(sameState(f.state, expected)) << "from " << from;
        EXPECT_TRUE(pmShows(expectedSceneLookingBack(f, f.state))) << "her picture is left as it was";
        EXPECT_EQ(f.Timer1.interval(), 100);
    }
}

TEST_F(PursuerInputTest, APressInHisOwnSideZoneRedrawsHimAndChangesNothingElse)
{
    const struct {
        std::int16_t pos;
        int x;
    } sides[] = {{0, 100}, {2, 500}};
    for (const auto& side : sides) {
        Form1& f = walking(4, side.pos, 1, 0);
        const GameState before = f.state;
        // A colour foreign to the scene is laid over both wall regions and his place at the
        // centre. The comparison passes only if the press repaints all three, whichever side he
        // stands at.
        for (const Rect& redrawn : {kLeftWallRegion, kPursuerBoxes[1], kRightWallRegion})
            forms::fillBox(f.pm, float(redrawn.x), float(redrawn.y), float(redrawn.right()), float(redrawn.bottom()),
                           forms::rgb(1, 2, 3));
        useDraws({});
        pressPm(side.x);
        EXPECT_TRUE(sameState(f.state, before)) << "at " << side.pos;
        EXPECT_TRUE(pmShows(expectedScene(f, f.state))) << "at " << side.pos;
    }
}

struct RollCase {
    const char* name;
    std::int16_t goneLBefore, goneRBefore;
    float drawL, drawR;
    std::int16_t goneLAfter, goneRAfter;
};

using WallRollTest = PursuerInputTestWithParam<RollCase>;

// He already stands at the centre, so the press is an advance: dist drops by one, and two draws
// are used, the left wall's first. The chase clock goes on and no glance begins.
TEST_P(WallRollTest, AnAdvanceWhileSheWalksBringsHerNearerAndRollsEachWall)
{
    const RollCase& c = GetParam();
    Form1& f = walking(3, 1, c.goneLBefore, c.goneRBefore);
    useDraws({c.drawL, c.drawR});
    pressPm(300);
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_EQ(f.state.dist, 2);
    EXPECT_EQ(f.state.pos, 1);
    EXPECT_EQ(f.state.wallGoneL, c.goneLAfter);
    EXPECT_EQ(f.state.wallGoneR, c.goneRAfter);
    EXPECT_EQ(f.state.wariness, 0);
    EXPECT_EQ(f.Timer1.interval(), 100);
    EXPECT_EQ(f.Timer2.interval(), 0);
    EXPECT_TRUE(pmShows(expectedScene(f, f.state)));
}

// A wall is gone when its draw is at most 0.2f: 0.2f itself takes it away, the next float up
// leaves it standing. The roll replaces the old flag, so a gone wall returns on 0.9 or 0.5, and
// one already gone stays gone on 0.0.
INSTANTIATE_TEST_SUITE_P(
    Rolls, WallRollTest,
    testing::Values(RollCase{"LeftGoesFirst", 0, 0, 0.1f, 0.9f, 1, 0},
                    RollCase{"RightGoesSecond", 0, 0, 0.9f, 0.1f, 0, 1},
                    RollCase{"AtTheThresholdAWallGoes", 0, 0, 0.2f, std::nextafter(0.2f, 1.0f), 1, 0},
                    RollCase{"GoneWallsStandAgain", 1, 1, 0.9f, 0.5f, 0, 0},
                    RollCase{"BothGo", 1, 0, 0.0f, 0.2f, 1, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// During a glance the advance still works as usual, and costs 5 on top: 7 becomes 12. The draws
// 0.9 and 0.1 leave the left wall and take the right one.
TEST_F(PursuerInputTest, AnAdvanceWhileSheLooksBackRaisesWarinessByFive)
{
    Form1& f = lookingBack(3, 1);
    f.state.wariness = 7;
    useDraws({0.9f, 0.1f});
    pressPm(300);
    EXPECT_EQ(f.state.dist, 2);
    EXPECT_EQ(f.state.wariness, 12);
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(12));
    EXPECT_EQ(f.state.wallGoneL, 0);
    EXPECT_EQ(f.state.wallGoneR, 1);
    EXPECT_EQ(f.Timer1.interval(), 0) << "only the end of the glance starts the chase clock";
    EXPECT_EQ(f.Timer2.interval(), 100);
    EXPECT_EQ(f.lookTick, 5);
    EXPECT_TRUE(pmShows(expectedSceneLookingBack(f, f.state)));
}

using PastTheNearestStepTest = PursuerInputTestWithParam<bool>;

// At distance 0 she cannot come nearer. The press adds 10 instead (4 becomes 14), even during a
// glance, where an ordinary advance adds 5. It rolls no wall, and it leaves the glance clock
// running and the chase clock stopped without touching lookTick.
TEST_P(PastTheNearestStepTest, SheNoticesHimAndLooksBackWithTheWallsKept)
{
    const bool duringAGlance = GetParam();
    Form1& f = duringAGlance ? lookingBack(0, 1, 1, 0) : walking(0, 1, 1, 0);
    f.state.wariness = 4;
    const std::int16_t lookTick = f.lookTick;
    useDraws({});
    pressPm(300);
    EXPECT_EQ(f.state.wariness, 14);
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(14));
    EXPECT_EQ(f.state.dist, 0);
    EXPECT_EQ(f.state.wallGoneL, 1);
    EXPECT_EQ(f.state.wallGoneR, 0);
    EXPECT_EQ(f.Timer1.interval(), 0);
    EXPECT_EQ(f.Timer2.interval(), 100);
    EXPECT_EQ(f.lookTick, lookTick);
    EXPECT_TRUE(pmShows(expectedSceneLookingBack(f, f.state)));
}

INSTANTIATE_TEST_SUITE_P(WalkingOrLookingBack, PastTheNearestStepTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "DuringAGlance" : "WhileSheWalks"; });

TEST_F(PursuerInputTest, WarinessFromPressesStopsAtTheTopOfItsRange)
{
    Form1& f = walking(0, 1);
    // Wariness is held in 16 bits and stops at 32767 instead of wrapping: 32750 + 10 is 32760, and
    // the next 10 would make 32770.
    f.state.wariness = 32750;
    useDraws({});
    std::vector<std::int16_t> seen;
    for (int i = 0; i < 3; ++i) {
        pressPm(300);
        seen.push_back(f.state.wariness);
    }
    EXPECT_EQ(seen, (std::vector<std::int16_t>{32760, 32767, 32767}));
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(32767));

    // The presses above have already made her look back, so from distance 3 this one is an advance
    // during a glance: 32765 + 5 is held at 32767. It rolls the walls, hence the draws.
    f.state.dist = 3;
    f.state.wariness = 32765;
    useDraws(quietTicks(1));
    pressPm(300);
    EXPECT_EQ(f.state.wariness, 32767) << "an advance while she looks back";
}

struct DoubleClickCase {
    const char* name;
    std::int16_t from;
    int x;
    std::int16_t pos;
    std::int16_t dist;
    int draws;
};

using DoubleClickTest = PursuerInputTestWithParam<DoubleClickCase>;

// The first click is a press where it was made; the second is a press in the
// centre zone wherever the double click was.
TEST_P(DoubleClickTest, IsAPressThenAPressAtTheCentre)
{
    const DoubleClickCase& c = GetParam();
    Form1& f = walking(3, c.from);
    useDraws(std::vector<float>(std::size_t(c.draws), 0.5f));
    doubleClickPm(c.x, 450);
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_EQ(f.state.pos, c.pos);
    EXPECT_EQ(f.state.dist, c.dist);
    EXPECT_EQ(f.state.wariness, 0);
    EXPECT_TRUE(pmShows(expectedScene(f, f.state)));
}

// From the left at x 300, the first press moves him to the centre and the second advances, 3 to 2.
// From the centre both advance, 3 to 2 to 1. A first press in a side zone puts him there, so the
// second only brings him to the centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClickTest,
    testing::Values(DoubleClickCase{"CentreZoneFromTheLeftMovesThenAdvances", 0, 300, 1, 2, 2},
                    DoubleClickCase{"CentreZoneAtTheCentreAdvancesTwice", 1, 300, 1, 1, 4},
                    DoubleClickCase{"LeftZoneFromTheCentreGoesAndComesBack", 1, 100, 1, 3, 0},
                    DoubleClickCase{"LeftZoneAtTheLeftComesToTheCentre", 0, 100, 1, 3, 0},
                    DoubleClickCase{"RightZoneFromTheLeftEndsAtTheCentre", 0, 500, 1, 3, 0}),
    [](const auto& test) { return std::string(test.param.name); });

struct MouseCase {
    int button;
    int shift;
    int y;
};

using AnyPressTest = PursuerInputTestWithParam<MouseCase>;

TEST_P(AnyPressTest, ButtonShiftAndHeightDoNotMatter)
{
    const MouseCase& c = GetParam();
    Form1& f = walking(3, 0);
    useDraws({0.1f, 0.9f});
    pressPm(300, c.y, c.button, c.shift);
    EXPECT_EQ(f.state.pos, 1);
    pressPm(300, c.y, c.button, c.shift);
    EXPECT_EQ(f.state.dist, 2);
    EXPECT_EQ(f.state.wallGoneL, 1);
    EXPECT_EQ(f.state.wallGoneR, 0);
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_TRUE(pmShows(expectedScene(f, f.state)));
}

INSTANTIATE_TEST_SUITE_P(Presses, AnyPressTest,
                         testing::Values(MouseCase{forms::kRightButton, 0, 0}, MouseCase{forms::kMiddleButton, 0, 479},
                                         MouseCase{forms::kLeftButton, 1, 100},
                                         MouseCase{forms::kRightButton, 3, 300},
                                         MouseCase{forms::kLeftButton, 2, 20}));

// The game screen's 2-pixel border is not its drawing area: presses, double
// clicks and moves there reach none of its handlers, and its cursor does not
// show there.
TEST_F(PursuerInputTest, ItsBorderTakesNoPressOrMove)
{
    Form1& f = walking(3, 1);
    useDraws({});
    // The window is 644 by 484 and the drawing area covers x 2 to 641 and y 2 to 481, so each of
    // these points lies just outside it on one axis.
    const forms::Point onBorder[] = {{1, 240}, {0, 100}, {643, 240}, {642, 10}, {300, 483}, {300, 482}, {300, 1}};
    for (const forms::Point& p : onBorder) {
        driver->press(p.x, p.y);
        driver->doubleClick(p.x, p.y);
        driver->move(p.x, p.y);
        EXPECT_EQ(f.state.pos, 1) << p.x << ", " << p.y;
        EXPECT_EQ(f.state.dist, 3) << p.x << ", " << p.y;
        EXPECT_TRUE(backend.cursorsLoaded().empty()) << p.x << ", " << p.y;
        EXPECT_EQ(shownCursor(), "(none)") << p.x << ", " << p.y;
    }
    // One pixel further in, the press and the move count.
    driver->press(2, 240);
    EXPECT_EQ(f.state.pos, 0);
    driver->move(641, 481);
    EXPECT_EQ(shownCursor(), "r.ico");
}

// Only quick pairs of left clicks are double clicks: two quick right clicks
// in the left zone are two presses there, and leave him at the left.
TEST_F(PursuerInputTest, AQuickPairOfRightClicksIsTwoPresses)
{
    Form1& f = walking(3, 1);
    useDraws({});
    for (int click = 0; click < 2; ++click) {
        // The clicks are sent as raw events with no time between them, and the 2 turns
        // drawing-area coordinates into window ones. Had the pair counted as a double click, he
        // would end at the centre.
        form->mouseDown(100 + 2, 240 + 2, forms::kRightButton);
        form->mouseUp(100 + 2, 240 + 2, forms::kRightButton);
    }
    EXPECT_EQ(f.state.pos, 0);
    for (int click = 0; click < 2; ++click) {
        form->mouseDown(100 + 2, 240 + 2, forms::kLeftButton);
        form->mouseUp(100 + 2, 240 + 2, forms::kLeftButton);
    }
    EXPECT_EQ(f.state.pos, 1);  // the second was a double click: a press at the centre
    EXPECT_EQ(f.state.dist, 3);
}

TEST_F(PursuerInputTest, PressesBeforeTheFirstTickChangeNothingButMovesSetTheCursor)
{
    Form1& f = openGame();
    // playing is still 0 until the first chase tick, and presses have no effect until then, while
    // moves already pick a cursor. He stands at the left, hence cent.ico over the centre zone.
    const GameState before = f.state;
    const Bitmap screen = pmOnScreen();
    useDraws({});
    for (const int x : {100, 300, 500}) {
        pressPm(x);
        doubleClickPm(x);
    }
    EXPECT_TRUE(sameState(f.state, before));
    EXPECT_TRUE(pmShows(screen));
    movePm(300);
    EXPECT_EQ(shownCursor(), "cent.ico");
    movePm(500);
    EXPECT_EQ(shownCursor(), "r.ico");
}

TEST_F(PursuerInputTest, PressesDuringTheLostAnimationChangeNothingButMovesSetTheCursor)
{
    Form1& f = walking(5, 1);
    // A tick of 9 leaves her one chase tick short of a step. That tick comes after 100 ms and
    // takes her past distance 5, and the remaining 50 ms give five frames of 10 ms.
    f.tick = 9;
    useDraws({});
    driver->advance(150);  // she gets away, and five frames follow
    ASSERT_EQ(f.Timer4.interval(), 10);
    ASSERT_EQ(f.state.playing, 0);
    const GameState before = f.state;
    const Bitmap screen = pmOnScreen();
    for (const int x : {100, 300, 500}) {
        pressPm(x);
        doubleClickPm(x);
    }
    EXPECT_TRUE(sameState(f.state, before));
    EXPECT_TRUE(pmShows(screen));
    movePm(300);
    EXPECT_EQ(shownCursor(), "ue.ico") << "he still stands at the centre";
    movePm(100);
    EXPECT_EQ(shownCursor(), "l.ico");
}

TEST_F(PursuerInputTest, TheCursorChangesOnlyWhenTheMouseMoves)
{
    Form1& f = walking(3, 0);
    movePm(300);
    ASSERT_EQ(shownCursor(), "cent.ico");
    // The count is taken after the first move, so that the press can be seen to add none and each
    // later move to add one, even when the pointer stays on the same pixel.
    const std::size_t loads = backend.cursorsLoaded().size();
    useDraws({});
    pressPm(300);
    ASSERT_EQ(f.state.pos, 1);
    EXPECT_EQ(shownCursor(), "cent.ico");
    EXPECT_EQ(backend.cursorsLoaded().size(), loads) << "a press loads no cursor";
    movePm(301);
    EXPECT_EQ(shownCursor(), "ue.ico");
    movePm(301);
    EXPECT_EQ(backend.cursorsLoaded().size(), loads + 2) << "the file is read anew at every move";
}

}  // namespace
