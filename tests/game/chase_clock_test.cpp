// The chase clock: the set-up of a chase, the score and the pace while the
// pursuer stands at the centre, her steps, her getting away, the win, and the
// draws that start a glance or the cry.
#include <cmath>
#include <string>
#include <vector>

#include "forms/numbers.h"
#include "tests/game/chase_helpers.h"

using namespace chase_test;

namespace {

// The text holds no space after the semicolon, yet for a score of 0 it equals the meter's "追跡愛;
// 0", because numberText puts a space before a number that has no minus sign.
std::string loveText(int love) { return "追跡愛;" + forms::numberText(love); }

// A chase tick on which she stepped or got away: its number, its time in
// milliseconds from the end of the opening, and her distance after it.
struct Step {
    int chaseTick;
    std::int64_t when;
    std::int16_t dist;
    // Lets whole lists of steps be compared with EXPECT_EQ; the tick number, the time and the
    // distance must all match.
    friend bool operator==(const Step&, const Step&) = default;
    // GoogleTest finds this operator through the type and uses it to print the steps when a
    // comparison fails.
    friend std::ostream& operator<<(std::ostream& out, const Step& s)
    {
        return out << "{tick " << s.chaseTick << " at " << s.when << " ms, dist " << s.dist << "}";
    }
};

// Fixture for the chase tests. A test sets the state directly, queues the random draws its ticks
// will take, then either calls Timer1_Timer for a single tick or advances the driver's clock so
// that the timers fire by themselves.
class ChaseClockTest : public ChaseTest {
protected:
    // A chase under way with the pursuer at the centre and no step due soon.
    Form1& atTheCentre(std::int16_t dist, std::int16_t love)
    {
        Form1& f = startChase();
        f.state.pos = 1;
        f.state.dist = dist;
        f.state.love = love;
        // The step count is cleared last, so the next tick brings it to 1 and a step is due at
        // once only if the pace has fallen to 1.
        f.tick = 0;
        return f;
    }
};

// Joins the fixture with GoogleTest's parameter interface, so that the table-driven suites below
// can also use atTheCentre.
template <class Param>
class ChaseClockTestWithParam : public ChaseClockTest, public testing::WithParamInterface<Param> {};

struct ScoreCase {
    std::int16_t dist;
    std::int16_t before;
    std::int16_t after;
};

using ScoreGainTest = ChaseClockTestWithParam<ScoreCase>;

// The new score is the old one plus 3 - dist / 2, and the sum, not the gain, is rounded to even.
// At distance 1, 100 becomes 102.5 and so 102, while 101 becomes 103.5 and so 104.
TEST_P(ScoreGainTest, OneTickAtTheCentreAddsThreeLessHalfTheDistanceRoundedToEven)
{
    const ScoreCase& c = GetParam();
    Form1& f = atTheCentre(c.dist, c.before);
    // A quiet tick takes two draws, one for the glance and one for the cry, and starts neither.
    useDraws(quietTicks(1));
    f.Timer1_Timer();
    EXPECT_EQ(f.state.love, c.after);
    // The case that starts at 1498 with distance 1 reaches 1500.5, which rounds to 1500. The win
    // needs a score above 1500, so its timer must still be off.
    EXPECT_EQ(f.Timer5.interval(), 0) << "1500 is no win";
    EXPECT_EQ(f.lb0.caption(), loveText(c.after));
    EXPECT_EQ(f.lb0.shownCaption(), loveText(0)) << "the meter is not repainted at once";
    // The new caption reaches the screen only when the deferred work runs.
    f.runDeferredWork();
    EXPECT_EQ(f.lb0.shownCaption(), loveText(c.after));
}

// From an even and from an odd score at each distance: an odd distance makes a
// true tie, which goes to the even neighbour.
INSTANTIATE_TEST_SUITE_P(ByDistanceAndParity, ScoreGainTest,
                         testing::Values(ScoreCase{0, 100, 103}, ScoreCase{0, 101, 104}, ScoreCase{1, 100, 102},
                                         ScoreCase{1, 101, 104}, ScoreCase{2, 100, 102}, ScoreCase{2, 101, 103},
                                         ScoreCase{3, 100, 102}, ScoreCase{3, 101, 102}, ScoreCase{4, 100, 101},
                                         ScoreCase{4, 101, 102}, ScoreCase{5, 100, 100}, ScoreCase{5, 101, 102},
                                         ScoreCase{5, 0, 0}, ScoreCase{1, 1498, 1500}),
                         [](const auto& test) {
                             // GoogleTest needs names that are unique within the suite and made of
                             // letters, digits and underscores; distance and starting score
                             // together tell the cases apart.
                             return "Dist" + std::to_string(test.param.dist) + "From" + std::to_string(test.param.before);
                         });

struct ScoreRunCase {
    std::int16_t dist;
    std::int16_t start;
    std::vector<std::int16_t> scores;
};

using ScoreRunTest = ChaseClockTestWithParam<ScoreRunCase>;

// Each tick rounds the score that the tick before has already rounded, so the gains depend on
// parity and cannot be worked out from one total.
TEST_P(ScoreRunTest, ScoresOverThreeTicks)
{
    const ScoreRunCase& c = GetParam();
    Form1& f = atTheCentre(c.dist, c.start);
    useDraws(quietTicks(3));
    std::vector<std::int16_t> scores;
    for (int i = 0; i < 3; ++i) {
        f.Timer1_Timer();
        scores.push_back(f.state.love);
    }
    EXPECT_EQ(scores, c.scores);
}

// From 1 at distance 1 the sums are 3.5, 6.5 and 8.5, giving 4, 6 and 8: only the first tick gains
// 3. At distance 5 an odd 7 rises to 8 and then stays there, since 8.5 goes back to 8.
INSTANTIATE_TEST_SUITE_P(Runs, ScoreRunTest,
                         testing::Values(ScoreRunCase{1, 0, {2, 4, 6}}, ScoreRunCase{1, 1, {4, 6, 8}},
                                         ScoreRunCase{3, 1, {2, 4, 6}}, ScoreRunCase{5, 7, {8, 8, 8}}));

struct PaceCase {
    std::int16_t love;  // after the tick's score update
    std::int16_t wariness;
    std::int16_t pace;
};

using PaceTest = ChaseClockTestWithParam<PaceCase>;

// The cases fit a pace of 10, less one for every 200 points of score begun, less one for every
// full 20 of wariness, and at least 1. Score 300 with wariness 60 gives 10 - 2 - 3 = 5; score 1
// with wariness 180 would give 0 and is held at 1.
TEST_P(PaceTest, ScoreAndWarinessSetHerPaceAtTheCentre)
{
    const PaceCase& c = GetParam();
    // At distance 4 every score gains 1; at distance 5 an even one stands still.
    Form1& f = c.love == 0 ? atTheCentre(5, 0) : atTheCentre(4, std::int16_t(c.love - 1));
    f.state.wariness = c.wariness;
    useDraws(quietTicks(1));
    f.Timer1_Timer();
    // The pace is taken from the score after the tick's gain, so the case means nothing unless the
    // tick landed on exactly that score.
    ASSERT_EQ(f.state.love, c.love);
    EXPECT_EQ(f.state.stepTicks, c.pace);
}

// The pairs 200 and 201, 400 and 401 and so on pin the upper edge of each score band, and 19 and
// 20, 39 and 40 the edges of wariness. The last case checks that the largest 16-bit wariness still
// ends at 1.
INSTANTIATE_TEST_SUITE_P(
    LoveBandsAndWariness, PaceTest,
    testing::Values(PaceCase{0, 0, 10}, PaceCase{1, 0, 9}, PaceCase{200, 0, 9}, PaceCase{201, 0, 8},
                    PaceCase{400, 0, 8}, PaceCase{401, 0, 7}, PaceCase{600, 0, 7}, PaceCase{601, 0, 6},
                    PaceCase{800, 0, 6}, PaceCase{801, 0, 5}, PaceCase{1000, 0, 5}, PaceCase{1001, 0, 4},
                    PaceCase{1200, 0, 4}, PaceCase{1201, 0, 3}, PaceCase{1400, 0, 3}, PaceCase{1401, 0, 2},
                    PaceCase{1500, 0, 2}, PaceCase{0, 19, 10}, PaceCase{0, 20, 9}, PaceCase{0, 39, 9},
                    PaceCase{0, 40, 8}, PaceCase{0, 179, 2}, PaceCase{150, 25, 8}, PaceCase{300, 60, 5},
                    PaceCase{700, 100, 1}, PaceCase{1450, 20, 1}, PaceCase{1, 180, 1}, PaceCase{1500, 32767, 1}),
    [](const auto& test) {
        return "Love" + std::to_string(test.param.love) + "Wariness" + std::to_string(test.param.wariness);
    });

TEST_F(ChaseClockTest, TheFirstTickSetsTheChaseUpAndRepaintsBothMetersAtOnce)
{
    Form1& f = openGame();
    EXPECT_EQ(f.lbd.shownCaption(), "Label1");
    EXPECT_EQ(f.lb0.shownCaption(), "");
    const Bitmap before = pmOnScreen();
    useDraws(quietTicks(1));
    f.Timer1_Timer();
    EXPECT_EQ(f.lb0.shownCaption(), "追跡愛; 0");
    EXPECT_EQ(f.lbd.shownCaption(), "警戒心; 0");
    GameState expected;
    expected.playing = 1;
    expected.stepTicks = 10;
    EXPECT_TRUE(sameState(f.state, expected));
    // The set-up and the first count happen within the same tick, so the count is already 1 when
    // it ends.
    EXPECT_EQ(f.tick, 1) << "no step: the count stands at 1 of 10";
    EXPECT_EQ(f.Timer1.interval(), 100);
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_TRUE(pmShows(before)) << "the set-up draws nothing";
}

TEST_F(ChaseClockTest, TheSetUpStartsEveryChaseAfreshAndLeavesTheWallsAlone)
{
    Form1& f = openGame();
    // The two values of 1 in the middle are the walls, which must survive. The others all differ
    // from those of a fresh chase, so a reset that is left out shows up.
    f.state = GameState{4, 0, 1, 1, 2, 3, 33, 77};
    f.tick = 7;
    useDraws(quietTicks(1));
    f.Timer1_Timer();
    EXPECT_TRUE(sameState(f.state, GameState{0, 1, 1, 1, 0, 10, 0, 0}));
    EXPECT_EQ(f.tick, 1);
}

TEST_F(ChaseClockTest, AGlanceCanBeginOnTheFirstTick)
{
    Form1& f = openGame();
    // A first draw of 0.99 is above the glance's threshold of 0.98, and a tick that starts a
    // glance takes no second draw, so one value is enough.
    useDraws({0.99f});
    driver->advance(100);
    EXPECT_EQ(f.state.playing, 1);
    EXPECT_EQ(f.Timer1.interval(), 0);
    EXPECT_EQ(f.Timer2.interval(), 100);
    EXPECT_TRUE(womanShows(f.ptn[0].picture()));
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(ChaseClockTest, AStepAndAGlanceOnOneTickEndWithHerLookingBack)
{
    Form1& f = startChase();
    f.state.dist = 2;
    // The pace is still 10, so this tick brings the count to 10 and a step falls due.
    f.tick = 9;
    useDraws({0.99f});
    driver->advance(100);
    EXPECT_EQ(f.state.dist, 3);
    EXPECT_EQ(f.tick, 0);
    EXPECT_EQ(f.Timer1.interval(), 0);
    EXPECT_EQ(f.Timer2.interval(), 100);
    // The step is taken before the glance, so the picture must show her looking back at the new
    // distance of 3.
    EXPECT_TRUE(pmShows(expectedSceneLookingBack(f, f.state)));
}

TEST_F(ChaseClockTest, TheWinComesBeforeADueStepAndMakesNoDraw)
{
    // At distance 2 the gain is 2, so the tick reaches 1502 and passes 1500.
    Form1& f = atTheCentre(2, 1500);
    f.tick = 9;
    useDraws({});
    driver->advance(100);
    EXPECT_EQ(f.state.love, 1502);
    EXPECT_EQ(f.lb0.shownCaption(), loveText(1502));
    EXPECT_EQ(f.Timer5.interval(), 2000);
    EXPECT_EQ(f.Timer1.interval(), 0);
    // No glance runs on a chase tick, so the win's stop of Timer2 cannot show
    // here; the shortcut takes the same steps during a glance, where it does.
    EXPECT_EQ(f.Timer2.interval(), 0);
    EXPECT_EQ(f.endStarted, 1) << "the first ending tick ran within the winning tick";
    EXPECT_TRUE(f.P1.isVisible());
    EXPECT_EQ(f.state.playing, 1);
    EXPECT_EQ(f.state.dist, 2);
    EXPECT_EQ(f.tick, 9);
    // The winning tick ends before the pace is worked out: a score of 1502 would otherwise have
    // brought it down to 2.
    EXPECT_EQ(f.state.stepTicks, 10);
}

struct ShortcutCase {
    std::int16_t dist;
    std::int16_t love;
    bool wins;
};

using ScoreShortcutTest = ChaseClockTestWithParam<ShortcutCase>;

// The shortcut sets the score to 1500, which does not win by itself; the next tick at the centre
// has to add something. At distance 5 the sum 1500.5 rounds back to 1500, so the chase goes on.
TEST_P(ScoreShortcutTest, ATickAtTheCentreAfterTheShortcutWinsUnlessSheIsFarthest)
{
    const ShortcutCase& c = GetParam();
    Form1& f = startChase();
    pressPm(300);
    ASSERT_EQ(f.state.pos, 1);
    f.state.dist = c.dist;
    // A score of 1500 brings the pace down to 2. Starting from 0, the count reaches only 1, so at
    // distance 5 she does not get away on this tick.
    f.tick = 0;
    f.Command3_Click();
    // Runs any repaint that is waiting, so the check below shows that the shortcut did not even
    // ask for one.
    f.runDeferredWork();
    EXPECT_EQ(f.state.love, 1500);
    EXPECT_EQ(f.lb0.shownCaption(), loveText(0)) << "the shortcut leaves the meter as it was";
    useDraws(c.wins ? std::vector<float>{} : quietTicks(1));
    driver->advance(100);
    EXPECT_EQ(f.state.love, c.love);
    EXPECT_EQ(f.Timer5.interval(), c.wins ? 2000 : 0);
    EXPECT_EQ(f.Timer1.interval(), c.wins ? 0 : 100);
    EXPECT_EQ(drawsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AtEachDistance, ScoreShortcutTest,
                         testing::Values(ShortcutCase{0, 1503, true}, ShortcutCase{1, 1502, true},
                                         ShortcutCase{2, 1502, true}, ShortcutCase{3, 1502, true},
                                         ShortcutCase{4, 1501, true}, ShortcutCase{5, 1500, false}),
                         [](const auto& test) { return "Dist" + std::to_string(test.param.dist); });

TEST_F(ChaseClockTest, TheScoreShortcutBeforeTheChaseIsUndoneByTheSetUp)
{
    Form1& f = openGame();
    f.Command3_Click();
    EXPECT_EQ(f.state.love, 1500);
    useDraws(quietTicks(1));
    driver->advance(100);
    EXPECT_EQ(f.state.love, 0);
    EXPECT_EQ(f.lb0.shownCaption(), loveText(0));
}

TEST_F(ChaseClockTest, SheGetsAwayWithoutADrawOrADrawing)
{
    Form1& f = startChase();
    f.state.dist = 5;
    // A step falls due on this tick, but at distance 5 she has no farther place to go, so she gets
    // away instead of stepping.
    f.tick = 9;
    const Bitmap before = pmOnScreen();
    useDraws({});
    driver->advance(100);
    EXPECT_EQ(f.Timer1.interval(), 0);
    EXPECT_EQ(f.Timer4.interval(), 10);
    EXPECT_EQ(f.state.dist, 5);
    EXPECT_EQ(f.state.playing, 0);
    EXPECT_EQ(f.tick, 0);
    EXPECT_TRUE(pmShows(before));
}

TEST_F(ChaseClockTest, ALowerPaceAtTheCentreBringsADueStepOnTheSameTick)
{
    Form1& f = atTheCentre(0, 1000);
    // The score rises to 1003, which lowers the pace from 10 to 4. The count goes from 4 to 5,
    // already past the new pace, so the step must come when the count is at or above it, not only
    // when they are equal.
    f.tick = 4;
    useDraws(quietTicks(1));
    f.Timer1_Timer();
    EXPECT_EQ(f.state.love, 1003);
    EXPECT_EQ(f.state.stepTicks, 4);
    EXPECT_EQ(f.state.dist, 1);
    EXPECT_EQ(f.tick, 0);
    EXPECT_TRUE(womanShows(f.pt[1].picture()));
}

TEST_F(ChaseClockTest, AwayFromTheCentreThePaceStaysHoweverWarinessRises)
{
    Form1& f = atTheCentre(0, 1250);
    // Five ticks in all: one at the centre, then two after each of the presses that move the
    // pursuer away.
    useDraws(quietTicks(5));
    driver->advance(100);
    ASSERT_EQ(f.state.love, 1253);
    ASSERT_EQ(f.state.stepTicks, 3);
    pressPm(100);
    // At the centre this wariness would bring the pace down to 1, so a pace still at 3 proves that
    // it was not worked out again.
    f.state.wariness = 5000;
    driver->advance(200);
    pressPm(500);
    driver->advance(200);
    EXPECT_EQ(f.state.stepTicks, 3);
    EXPECT_EQ(f.state.love, 1253);
    EXPECT_EQ(f.lb0.caption(), loveText(1253));
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(ChaseClockTest, NeverAtTheCentreSheStepsEveryTenChaseTicksAndAGlancePausesTheCount)
{
    Form1& f = openGame();
    // Quiet ticks but one glance at chase tick 15; it lasts 26 ticks at pace 10.
    std::vector<float> draws = quietTicks(14);
    // The glance takes a single draw. The 44 quiet ticks that follow are chase ticks 16 to 59; on
    // tick 60 she gets away, which takes none.
    draws.push_back(0.99f);
    const std::vector<float> rest = quietTicks(44);
    draws.insert(draws.end(), rest.begin(), rest.end());
    useDraws(draws);

    std::vector<Step> steps;
    int chaseTicks = 0;
    std::int16_t lastDist = 0;
    // The watcher sees the state as each chase tick leaves it, and ticks of the glance do not
    // count because they run on another timer.
    watchTicks(f.Timer1, [&] {
        ++chaseTicks;
        // Getting away leaves the distance at 5, so a change of distance alone would miss the last
        // entry.
        if (f.state.dist != lastDist || f.state.playing == 0)
            steps.push_back({chaseTicks, driver->nowMilliseconds(), f.state.dist});
        lastDist = f.state.dist;
    });
    driver->advance(8600);

    // The glance starts at 1500 ms and lasts 26 ticks of 100 ms, to 4100 ms. Chase tick 16 then
    // comes at 4200 ms and tick 20 at 4600 ms, which is 2600 ms later than without the glance.
    const std::vector<Step> expected = {
        {10, 1000, 1}, {20, 4600, 2}, {30, 5600, 3}, {40, 6600, 4}, {50, 7600, 5}, {60, 8600, 5},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(f.state.playing, 0) << "she got away on chase tick 60";
    EXPECT_EQ(f.Timer4.interval(), 10);
    EXPECT_EQ(drawsLeft(), 0u);
}

// The list holds exactly the draws that the tick should take: one if a glance starts, otherwise
// two.
struct DrawCase {
    const char* name;
    std::vector<float> draws;
    bool glance;
    bool cry;
};

using ChanceTest = ChaseClockTestWithParam<DrawCase>;

TEST_P(ChanceTest, TheFirstDrawStartsAGlanceAndOtherwiseTheSecondTheCry)
{
    const DrawCase& c = GetParam();
    Form1& f = startChase();
    // Counted beforehand, so that sounds played before this tick do not matter.
    const std::size_t criesBefore = backend.soundsPlayed().size();
    useDraws(c.draws);
    f.Timer1_Timer();
    // An empty queue proves that a tick without a glance went on to take the second draw.
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_EQ(f.Timer2.interval(), c.glance ? 100 : 0);
    EXPECT_EQ(f.Timer1.interval(), c.glance ? 0 : 100);
    EXPECT_EQ(backend.soundsPlayed().size(), criesBefore + (c.cry ? 1 : 0));
    if (c.cry) {
        EXPECT_EQ(backend.soundsPlayed().back(), "UOH.WAV");
    }
}

// Both chances need a draw strictly above the threshold: 0.98 for the glance, 0.99 for the cry.
// nextafter gives the very next float, so these cases would catch a comparison that also accepts
// the threshold itself.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, ChanceTest,
    testing::Values(DrawCase{"Neither", {0.5f, 0.5f}, false, false},
                    DrawCase{"CryAtItsThresholdIsNoCry", {0.5f, 0.99f}, false, false},
                    DrawCase{"CryJustAboveItsThreshold", {0.5f, std::nextafter(0.99f, 1.0f)}, false, true},
                    DrawCase{"GlanceAtItsThresholdIsNoGlance", {0.98f, 0.999f}, false, true},
                    DrawCase{"GlanceJustAboveItsThresholdTakesNoSecondDraw", {std::nextafter(0.98f, 1.0f)}, true,
                             false},
                    DrawCase{"GlanceNearOne", {0.9999f}, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
