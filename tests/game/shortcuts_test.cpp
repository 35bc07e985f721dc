// The two buttons beside the client area: Command2 starts the ending at once,
// Command3 sets the pursuit score to 1500.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/story_helpers.h"

namespace {

using forms::Point;
using forms::Rect;

// The phase methods are public because the parameter table further down takes their addresses from
// outside the class. Each begins with start(), so a test can reach several phases one after
// another, each time from a new game.
class ShortcutsTest : public StoryTest {
public:
    // The phases of the game, each reached through the game itself.
    void inTheOpening() { start(); }
    void whileSheWalks()
    {
        start();
        finishOpening();
        // Two draws of 0 let the first chase tick pass without a glance, so she goes on walking.
        useDraws({0.0f, 0.0f});
        driver->advance(100);
    }
    void duringAGlance()
    {
        start();
        finishOpening();
        useDraws({0.99f});  // the first chase tick begins a glance
        driver->advance(100);
        // The glance clock runs at 100 ms, so this leaves the glance three ticks old.
        driver->advance(300);
    }
    void duringTheLostAnimation()
    {
        start();
        finishOpening();
        // With the pursuer by the wall she steps every tenth tick and gets
        // away on the sixtieth; every tick before it draws twice.
        useDraws(std::vector<float>(118, 0.0f));
        // Sixty ticks of 100 ms. The first 59 use up the 118 draws, two each, and the sixtieth
        // takes none, because with it she gets away. The 50 ms after it are five frames of the
        // animation.
        driver->advance(6000);
        driver->advance(50);
    }
    void duringTheEnding()
    {
        start();
        finishOpening();
        clickCommand2();
    }

protected:
    // Gives the five clocks in the order of their numbers, with 0 for a stopped one, so that a
    // test can compare all of them in a single line.
    std::array<int, 5> intervals() const
    {
        return {form->Timer1.interval(), form->Timer2.interval(), form->Timer3.interval(), form->Timer4.interval(),
                form->Timer5.interval()};
    }
};

}  // namespace

TEST_F(ShortcutsTest, EachClickBeforeTheCreditsBringsTheNextTickAtOnce)
{
    struct Click {
        int endTick;
        std::optional<Point> frame;
        bool closingLine;
        bool credits;
    };
    // The first click starts the ending and already counts as tick 1. The drawings change at 3, 6
    // and 9, and the closing line comes at 12. The fourteenth click leaves the count at 13, brings
    // the credits and speeds the clock up from 2000 to 10.
    const Click clicks[] = {
        {1, {}, false, false},       {2, {}, false, false},       {3, kFrame1, false, false},
        {4, kFrame1, false, false},  {5, kFrame1, false, false},  {6, kFrame2, false, false},
        {7, kFrame2, false, false},  {8, kFrame2, false, false},  {9, kFrame3, false, false},
        {10, kFrame3, false, false}, {11, kFrame3, false, false}, {12, kFrame3, true, false},
        {13, kFrame3, true, false},  {13, kFrame3, true, true},
    };
    start();
    finishOpening();
    const std::size_t soundsBefore = backend.soundsPlayed().size();
    useDraws(shakeDraws({{0.75f, 0.25f}}));
    for (const Click& c : clicks) {
        // The click's number is its position in the table plus one, taken from the distance
        // between the pointers. This works because c is a reference into the array and not a copy.
        const int number = int(&c - clicks) + 1;
        SCOPED_TRACE("click " + std::to_string(number));
        clickCommand2();
        EXPECT_EQ(form->endTick, c.endTick);
        EXPECT_EQ(form->Timer5.interval(), c.credits ? 10 : 2000);
        EXPECT_EQ(form->Label1.isVisible(), c.closingLine);
        EXPECT_EQ(form->Label2[1].isVisible(), c.credits);
        // Measured against the count before the first click, since the opening may have played
        // sounds. It stays at 1 after tick 12, so the cry is heard once and not again at later
        // ticks.
        EXPECT_EQ(backend.soundsPlayed().size() - soundsBefore, c.closingLine ? 1u : 0u);
        EXPECT_TRUE(panelShows(endingPicture(c.frame)));
    }
    EXPECT_EQ(panelPlace(), (Point{-1, 1}));
}

TEST_F(ShortcutsTest, ClickBetweenTheClocksTicksAddsOneTick)
{
    start();
    finishOpening();
    clickCommand2();
    // The count goes 1 at the start, 2 after the clock's first 2000 ms, 3 with the click and 4
    // after another 2000 ms, so a click adds a tick and the clock keeps running.
    driver->advance(2000);
    ASSERT_EQ(form->endTick, 2);
    clickCommand2();
    EXPECT_EQ(form->endTick, 3);
    EXPECT_TRUE(panelShows(endingPicture(kFrame1)));
    EXPECT_EQ(form->Timer5.interval(), 2000);
    driver->advance(2000);
    EXPECT_EQ(form->endTick, 4);
}

TEST_F(ShortcutsTest, ClickDuringTheShakeIsOneMoreShakeStep)
{
    duringTheEnding();
    // In each pair the first number moves the panel vertically and the second sideways, 0.75 by +1
    // and 0.25 by -1. Two steps lead from (0, 0) to (2, 2). The third goes up one, but its step to
    // the right is held at 2, giving (2, 1).
    useDraws(shakeDraws({{0.75f, 0.75f}, {0.75f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.25f}}));
    driver->advance(13 * 2000 + 10);
    ASSERT_EQ(panelPlace(), (Point{2, 2}));
    // The click falls in the middle of a 10 ms interval. If it did not begin a new interval, the
    // next step would come 5 ms after it and not the 10 ms checked below.
    driver->advance(5);
    const forms::Bitmap drawing = endingPicture(kFrame3);
    const std::size_t sounds = backend.soundsPlayed().size();

    clickCommand2();
    EXPECT_EQ(panelPlace(), (Point{2, 1}));
    EXPECT_EQ(form->endTick, 13);
    EXPECT_EQ(form->Timer5.interval(), 10);
    // Eight draws were supplied and three steps have taken two each, so the click made exactly one
    // step.
    EXPECT_EQ(form->random().drawsLeft(), 2u);
    EXPECT_EQ(backend.soundsPlayed().size(), sounds);
    EXPECT_EQ(form->P1.bounds().width, 644);
    EXPECT_EQ(form->P1.bounds().height, 488);
    EXPECT_TRUE(panelShows(drawing));

    // The shake goes on 10 ms after the click.
    driver->advance(9);
    EXPECT_EQ(panelPlace(), (Point{2, 1}));
    driver->advance(1);
    EXPECT_EQ(panelPlace(), (Point{1, 0}));
}

TEST_F(ShortcutsTest, SecondStartRepeatsNothingOfTheSetUp)
{
    duringTheEnding();
    useDraws(shakeDraws({{0.75f, 0.25f}, {0.75f, 0.75f}}));
    // Twelve ticks of the clock bring the count from 1 to 13, and the thirteenth starts the shake
    // with its first step, from (0, 0) to (-1, 1).
    driver->advance(13 * 2000);
    ASSERT_EQ(panelPlace(), (Point{-1, 1}));
    // A mark on the ground, which a second set-up would paint over.
    forms::fillBox(form->P1, 20, 100, 60, 140, forms::rgb(0, 0, 255));
    forms::Bitmap marked = endingPicture(kFrame3);
    // The same square as on the panel, given here by corner and size where fillBox takes two
    // corners: 20 to 60 and 100 to 140 are 40 pixels each way.
    marked.fill({20, 100, 40, 40}, forms::rgb(0, 0, 255));

    clickCommand2();
    EXPECT_EQ(panelPlace(), (Point{0, 2}));
    EXPECT_EQ(form->P1.bounds().width, 644);
    EXPECT_EQ(form->P1.bounds().height, 488);
    EXPECT_EQ(form->endTick, 13);
    EXPECT_EQ(form->endStarted, 1);
    EXPECT_TRUE(panelShows(marked));
}

TEST_F(ShortcutsTest, EndingDuringTheOpeningLeavesTheSlidesGoingOn)
{
    start();
    useDraws(shakeDraws({{0.75f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}}));
    // Two steps of the opening's shake take the panel away from (0, 0), so the click has to put it
    // back for the ending's bounds to match.
    driver->advance(20);
    ASSERT_EQ(panelPlace(), (Point{-2, 2}));

    // The ending is painted over the slide, which the panel keeps.
    clickCommand2();
    EXPECT_EQ(form->P1.bounds(), kEndingPanel);
    EXPECT_EQ(form->P1.picture(), patternedSlide(1));
    EXPECT_TRUE(form->Command1.isVisible());
    EXPECT_TRUE(panelShows(endingPicture(std::nullopt)));
    // The opening's clock is left running beside the ending's, which is why the slides can still
    // go on and shake the panel.
    EXPECT_EQ(form->Timer3.interval(), 10);
    EXPECT_EQ(form->slide, 0);

    // The opening's shake carries it along.
    driver->advance(10);
    EXPECT_EQ(panelPlace(), (Point{1, -1}));
    EXPECT_TRUE(panelShows(endingPicture(std::nullopt)));

    // The next slide takes the panel back, where it stands.
    driver->click(form->Command1);
    EXPECT_EQ(form->slide, 1);
    EXPECT_EQ(form->P1.bounds(), (Rect{1, -1, 644, 484}));
    EXPECT_TRUE(panelShows(slideOnPanel(2)));
    EXPECT_EQ(backend.soundsPlayed(), std::vector<std::string>{"UOH.WAV"});

    // A second start draws nothing, moves nothing and sizes nothing.
    clickCommand2();
    // The count was 1, and tick 2 has no drawing of its own, as the first one comes at 3. The
    // slide therefore stays on the panel.
    EXPECT_EQ(form->endTick, 2);
    EXPECT_EQ(form->P1.bounds(), (Rect{1, -1, 644, 484}));
    EXPECT_TRUE(panelShows(slideOnPanel(2)));
}

TEST_F(ShortcutsTest, ThirdPressHidesTheEndingWhichTicksOnOutOfSight)
{
    start();
    clickCommand2();
    // Three presses of Command1 finish the opening and hide the panel. The chase clock starts
    // while the ending's clock runs on, so both are at work at once.
    for (int i = 0; i < 3; ++i)
        driver->click(form->Command1);
    EXPECT_FALSE(form->P1.isVisible());
    EXPECT_EQ(intervals(), (std::array<int, 5>{100, 0, 0, 0, 2000}));
    EXPECT_EQ(form->controlAt(300, 200), &form->pm);

    // A win in the chase that follows stops the chase clock and brings the
    // ending one tick on, with the panel left hidden.
    useDraws({0.0f, 0.0f});
    driver->advance(100);
    driver->press(322, 300);
    ASSERT_EQ(form->state.pos, 1);
    // With him at the centre and her at distance 0 the next tick adds 3, and 1503 is enough to
    // win. This is how the win is reached while the ending is already under way.
    form->Command3_Click();
    driver->advance(100);
    EXPECT_EQ(form->state.love, 1503);
    EXPECT_EQ(form->lb0.shownCaption(), "追跡愛; 1503");
    EXPECT_EQ(form->endTick, 2);
    EXPECT_FALSE(form->P1.isVisible());
    EXPECT_EQ(intervals(), (std::array<int, 5>{0, 0, 0, 0, 2000}));

    // Of the rest only the cry of the closing line is noticed.
    const std::size_t sounds = backend.soundsPlayed().size();
    const forms::Bitmap screen = form->screen();
    // The win came 200 ms after the first click and added tick 2 without shifting the clock's
    // beat. Nine beats of 2000 ms bring the count to 11 by 18000, so at 19999 it is still 11, and
    // the twelfth falls on 20000.
    driver->advance(20000 - 200 - 1);
    EXPECT_EQ(form->endTick, 11);
    EXPECT_EQ(backend.soundsPlayed().size(), sounds);
    driver->advance(1);
    EXPECT_EQ(form->endTick, 12);
    EXPECT_EQ(backend.soundsPlayed().size(), sounds + 1);
    EXPECT_TRUE(form->Label1.isVisible());
    EXPECT_FALSE(form->P1.isVisible());
    // The closing line has become visible, but it belongs to the hidden panel, so not one pixel of
    // the screen may differ.
    EXPECT_EQ(form->screen(), screen);
}

TEST_F(ShortcutsTest, EndingDuringAGlanceStopsItAndKeepsItsCount)
{
    duringAGlance();
    ASSERT_EQ(form->lookTick, 3);
    ASSERT_EQ(form->Timer2.interval(), 100);
    clickCommand2();
    EXPECT_EQ(intervals(), (std::array<int, 5>{0, 0, 0, 0, 2000}));
    EXPECT_EQ(form->endStarted, 1);
    driver->advance(1000);
    // The glance clock is stopped, so a second of waiting adds nothing to its count. The chase
    // still counts as being played, because starting the ending does not touch that field.
    EXPECT_EQ(form->lookTick, 3);
    EXPECT_EQ(form->endTick, 1);
    EXPECT_EQ(form->state.playing, 1);
}

TEST_F(ShortcutsTest, EndingDuringTheLostAnimationLetsItRunToItsEndUnderThePanel)
{
    duringTheLostAnimation();
    ASSERT_EQ(form->Timer4.interval(), 10);
    ASSERT_EQ(form->state.playing, 0);
    clickCommand2();
    EXPECT_EQ(intervals(), (std::array<int, 5>{0, 0, 0, 10, 2000}));

    // The animation has already run 50 ms and ends at 170, so it has twelve frames of 10 ms left.
    // One millisecond earlier its clock must still be going and the restart button hidden.
    driver->advance(119);
    EXPECT_EQ(form->Timer4.interval(), 10);
    EXPECT_FALSE(form->CM2.isVisible());
    driver->advance(1);
    EXPECT_EQ(form->Timer4.interval(), 0);
    EXPECT_EQ(form->squash, 0.0f);
    EXPECT_TRUE(form->CM2.isVisible());
    // The restart button lies under the panel, out of reach.
    const Rect restart = form->screenRect(form->CM2);
    EXPECT_EQ(form->controlAt(restart.x + 5, restart.y + 5), &form->P1);
    EXPECT_TRUE(panelShows(endingPicture(std::nullopt)));
}

TEST_F(ShortcutsTest, EndingIsReachedByWideningTheWindow)
{
    start();
    finishOpening();
    // Command2 lies beside the normal client area, so a real click can reach it only once the
    // window is wide enough.
    form->resizeClient(700, 486);
    driver->click(form->Command2);
    EXPECT_EQ(form->endStarted, 1);
    EXPECT_EQ(form->P1.bounds(), kEndingPanel);
}

namespace {

struct Phase {
    const char* name;
    void (ShortcutsTest::*reach)();
};

class Command3PhaseTest : public ShortcutsTest, public ::testing::WithParamInterface<Phase> {};

}  // namespace

TEST_P(Command3PhaseTest, SetsTheScoreAndNothingElse)
{
    (this->*GetParam().reach)();
    // Everything is recorded first, so that the click can be compared with its own phase. The
    // score is the eighth field; the step count is not in this array and is checked on its own.
    std::array<std::int16_t, 8> expected = fieldsOf(form->state);
    expected[7] = 1500;
    const std::array<int, 5> timers = intervals();
    // Both the caption and the text on the screen are kept, because the score changes here without
    // its label being refreshed. The label catches up only at a later chase tick.
    const std::string caption = form->lb0.caption(), shown = form->lb0.shownCaption();
    const std::int16_t stepTicks = form->state.stepTicks;
    const forms::Bitmap screen = form->screen();
    const std::size_t draws = form->random().drawsLeft(), sounds = backend.soundsPlayed().size();

    form->Command3_Click();
    // Any drawing that the click had put off would happen now, before the screen is compared, and
    // so could not go unnoticed.
    form->runDeferredWork();
    EXPECT_EQ(fieldsOf(form->state), expected);
    EXPECT_EQ(form->state.stepTicks, stepTicks);
    EXPECT_EQ(intervals(), timers);
    EXPECT_EQ(form->lb0.caption(), caption);
    EXPECT_EQ(form->lb0.shownCaption(), shown);
    EXPECT_EQ(form->screen(), screen);
    EXPECT_EQ(form->random().drawsLeft(), draws);
    EXPECT_EQ(backend.soundsPlayed().size(), sounds);
}

INSTANTIATE_TEST_SUITE_P(Phases, Command3PhaseTest,
                         ::testing::Values(Phase{"Opening", &ShortcutsTest::inTheOpening},
                                           Phase{"Walking", &ShortcutsTest::whileSheWalks},
                                           Phase{"Glance", &ShortcutsTest::duringAGlance},
                                           Phase{"Lost", &ShortcutsTest::duringTheLostAnimation},
                                           Phase{"Ending", &ShortcutsTest::duringTheEnding}),
                         [](const ::testing::TestParamInfo<Phase>& phase) { return std::string(phase.param.name); });

TEST_F(ShortcutsTest, ScoreSetBeforeAChaseIsSetUpIsUndone)
{
    // In the opening: the first chase tick sets the score up from 0.
    inTheOpening();
    form->Command3_Click();
    finishOpening();
    // The first chase tick finds no chase set up, so it resets the score. He is not at the centre,
    // so that tick adds nothing either and the score is exactly 0.
    useDraws({0.0f, 0.0f});
    driver->advance(100);
    EXPECT_EQ(form->state.love, 0);

    // After a loss: the first tick after the restart does the same.
    duringTheLostAnimation();
    driver->advance(120);
    ASSERT_TRUE(form->CM2.isVisible());
    form->Command3_Click();
    driver->click(form->CM2);
    useDraws({0.0f, 0.0f});
    driver->advance(100);
    EXPECT_EQ(form->state.love, 0);
    EXPECT_EQ(form->state.playing, 1);
}

TEST_F(ShortcutsTest, ScoreThenEndingKeepsTheScoreAndItsOldText)
{
    whileSheWalks();
    driver->press(322, 300);
    useDraws({0.0f, 0.0f});
    // He is at the centre and she at distance 0, so this tick scores 3 and writes it on the label.
    // No chase tick follows, since the ending stops the clock, and the label keeps its 3 while the
    // score is 1500.
    driver->advance(100);
    const std::string before = form->lb0.shownCaption();
    ASSERT_EQ(before, "追跡愛; 3");

    form->Command3_Click();
    clickCommand2();
    EXPECT_EQ(form->endStarted, 1);
    EXPECT_EQ(form->state.love, 1500);
    EXPECT_EQ(form->lb0.shownCaption(), before);
}

TEST_F(ShortcutsTest, NextTickAtTheCentreWinsFromAScoreOf1500UnlessSheIsFarthest)
{
    struct Case {
        std::int16_t dist;
        std::int16_t love;
        bool win;
    };
    // A tick at the centre adds 3 at distance 0, 2 at distances 1 to 3, 1 at distance 4 and
    // nothing at 5. Winning takes more than 1500, so the last case stays at exactly 1500 and the
    // chase goes on.
    const Case cases[] = {
        {0, 1503, true}, {1, 1502, true}, {2, 1502, true}, {3, 1502, true}, {4, 1501, true}, {5, 1500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.dist));
        // Each case begins with a new game, as the ending started by a win would otherwise still
        // be running in the next one.
        whileSheWalks();
        driver->press(322, 300);
        ASSERT_EQ(form->state.pos, 1);
        // She stands at this distance with a fresh count towards her next step.
        form->state.dist = c.dist;
        form->tick = 0;
        form->Command3_Click();
        useDraws({0.0f, 0.0f});

        // The tick is called directly rather than by advancing the clock, so exactly one runs, and
        // the deferred work has to be run by hand before the label's shown text is read.
        form->Timer1_Timer();
        form->runDeferredWork();
        EXPECT_EQ(form->state.love, c.love);
        EXPECT_EQ(form->lb0.shownCaption(), "追跡愛; " + std::to_string(c.love));
        EXPECT_EQ(form->endStarted, c.win ? 1 : 0);
        EXPECT_EQ(intervals(), (c.win ? std::array<int, 5>{0, 0, 0, 0, 2000} : std::array<int, 5>{100, 0, 0, 0, 0}));
        EXPECT_EQ(form->P1.isVisible(), c.win);
        EXPECT_EQ(form->state.dist, c.dist);
        // The winning tick makes no draw; the other one goes on with the pace.
        EXPECT_EQ(form->random().drawsLeft(), c.win ? 2u : 0u);
        if (!c.win) {
            EXPECT_EQ(form->state.stepTicks, 2);
        }
    }
}
