// The watch while the woman looks back: how long a glance lasts at each pace,
// when the pursuer is seen, how wariness rises, and how the glance ends.
#include <string>
#include <vector>

#include "forms/numbers.h"
#include "tests/game/chase_helpers.h"

using namespace chase_test;

namespace {

std::string warinessText(int wariness) { return "警戒心;" + forms::numberText(wariness); }

class GlanceWatchTest : public ChaseTest {
protected:
    // A chase whose first tick began a glance at distance 0.
    Form1& glanceOnTheFirstTick()
    {
        Form1& f = openGame();
        useDraws({0.99f});
        driver->advance(100);
        EXPECT_EQ(f.Timer2.interval(), 100);
        return f;
    }

    // A chase under way with a glance just begun by the chase clock at `dist`.
    Form1& glanceAt(std::int16_t dist)
    {
        Form1& f = startChase();
        f.state.dist = dist;
        repaintPm();
        useDraws({0.99f});
        driver->advance(100);
        EXPECT_EQ(f.Timer2.interval(), 100);
        EXPECT_TRUE(womanShows(f.ptn[dist].picture()));
        return f;
    }

    // Lets glance ticks pass one by one until the glance ends; gives the
    // wariness after each tick.
    std::vector<int> warinessUntilTheEnd(int most = 40)
    {
        std::vector<int> wariness;
        while (form->Timer2.isRunning() && int(wariness.size()) < most) {
            driver->advance(100);
            wariness.push_back(form->state.wariness);
        }
        return wariness;
    }
};

template <class Param>
class GlanceWatchTestWithParam : public GlanceWatchTest, public testing::WithParamInterface<Param> {};

struct LengthCase {
    std::int16_t stepTicks;
    int lookTicks;
    int firstRise;
    int mostRises;
};

using GlanceLengthTest = GlanceWatchTestWithParam<LengthCase>;

TEST_P(GlanceLengthTest, TheSlowerSheWalksTheLongerSheLooksBack)
{
    const LengthCase& c = GetParam();
    Form1& f = glanceOnTheFirstTick();
    f.state.stepTicks = c.stepTicks;
    f.state.pos = 1;  // seen at every tick
    const std::vector<int> wariness = warinessUntilTheEnd();
    ASSERT_EQ(int(wariness.size()), c.lookTicks) << "ticks until the glance ends";
    int firstRise = 0;
    for (int i = 0; i < int(wariness.size()) && firstRise == 0; ++i)
        if (wariness[std::size_t(i)] > 0)
            firstRise = i + 1;
    EXPECT_EQ(firstRise, c.firstRise);
    EXPECT_EQ(wariness.back(), c.mostRises);
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(c.mostRises));
    EXPECT_EQ(f.lookTick, 0);
    EXPECT_EQ(f.Timer1.interval(), 100);
    EXPECT_TRUE(womanShows(f.pt[0].picture()));
}

INSTANTIATE_TEST_SUITE_P(ByPace, GlanceLengthTest,
                         testing::Values(LengthCase{1, 8, 2, 7}, LengthCase{2, 10, 3, 8}, LengthCase{3, 12, 4, 9},
                                         LengthCase{4, 14, 4, 11}, LengthCase{5, 16, 5, 12},
                                         LengthCase{6, 18, 6, 13}, LengthCase{7, 20, 6, 15},
                                         LengthCase{8, 22, 7, 16}, LengthCase{9, 24, 8, 17},
                                         LengthCase{10, 26, 8, 19}));

TEST_F(GlanceWatchTest, HiddenThroughoutTheGlanceRaisesNothingAndItRunsItsFullLength)
{
    glanceOnTheFirstTick();
    const std::vector<int> wariness = warinessUntilTheEnd();
    EXPECT_EQ(wariness.size(), 26u);
    EXPECT_EQ(wariness.back(), 0);
}

struct ViewCase {
    std::int16_t pos;
    std::int16_t wallGoneL;
    std::int16_t wallGoneR;
    bool seen;
};

using InViewTest = GlanceWatchTestWithParam<ViewCase>;

TEST_P(InViewTest, OnlyAStandingWallOnHisOwnSideHidesHim)
{
    const ViewCase& c = GetParam();
    Form1& f = startChase();
    f.state.pos = c.pos;
    f.state.wallGoneL = c.wallGoneL;
    f.state.wallGoneR = c.wallGoneR;
    f.state.wariness = 40;
    f.lookTick = 10;
    f.Timer2_Timer();
    EXPECT_EQ(f.state.wariness, c.seen ? 41 : 40);
    EXPECT_EQ(f.lookTick, 11);
}

INSTANTIATE_TEST_SUITE_P(
    PlacesAndWalls, InViewTest,
    testing::Values(ViewCase{0, 0, 0, false}, ViewCase{0, 0, 1, false}, ViewCase{0, 1, 0, true},
                    ViewCase{0, 1, 1, true}, ViewCase{1, 0, 0, true}, ViewCase{1, 0, 1, true}, ViewCase{1, 1, 0, true},
                    ViewCase{1, 1, 1, true}, ViewCase{2, 0, 0, false}, ViewCase{2, 1, 0, false},
                    ViewCase{2, 0, 1, true}, ViewCase{2, 1, 1, true}));

TEST_F(GlanceWatchTest, WarinessFromTheWatchStopsAtTheTopOfItsRange)
{
    Form1& f = startChase();
    f.state.pos = 1;
    f.state.wariness = 32766;
    f.lookTick = 10;
    f.Timer2_Timer();
    f.Timer2_Timer();
    f.runDeferredWork();
    EXPECT_EQ(f.state.wariness, 32767);
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(32767));
}

// He steps out, hides, advances and moves about during one glance at pace 10
// (26 ticks, rises from tick 8 on); each tick reads his place and the walls as
// they stand then.
TEST_F(GlanceWatchTest, EachTickSeesHimWhereHeStandsThen)
{
    Form1& f = glanceAt(3);
    std::vector<int> wariness;
    driver->advance(800);  // ticks 1 to 8 by the standing left wall
    wariness.push_back(f.state.wariness);
    pressPm(300);
    driver->advance(200);  // ticks 9 and 10 at the centre
    wariness.push_back(f.state.wariness);
    useDraws({0.1f, 0.9f});
    pressPm(300);  // an advance: +5, and the left wall goes
    wariness.push_back(f.state.wariness);
    EXPECT_TRUE(womanShows(f.ptn[2].picture()));
    driver->advance(100);  // tick 11 at the centre
    wariness.push_back(f.state.wariness);
    pressPm(100);
    driver->advance(200);  // ticks 12 and 13 by the gone left wall
    wariness.push_back(f.state.wariness);
    pressPm(500);
    driver->advance(300);  // ticks 14 to 16 by the standing right wall
    wariness.push_back(f.state.wariness);
    pressPm(300);
    ASSERT_TRUE(f.Timer2.isRunning());
    driver->advance(1000);  // ticks 17 to 26 at the centre; the last ends the glance
    wariness.push_back(f.state.wariness);

    EXPECT_EQ(wariness, (std::vector<int>{0, 2, 7, 8, 10, 10, 20}));
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_FALSE(f.Timer2.isRunning());
    EXPECT_EQ(f.Timer1.interval(), 100);
    EXPECT_EQ(f.state.dist, 2);
    EXPECT_TRUE(pmShows(expectedScene(f, f.state))) << "her walking picture for the new distance, all else kept";
}

using LastTickTest = GlanceWatchTestWithParam<bool>;

TEST_P(LastTickTest, TheLastTickRaisesWhenHeIsSeenAndEndsTheGlance)
{
    const bool seen = GetParam();
    Form1& f = glanceOnTheFirstTick();
    f.state.dist = 4;
    f.state.stepTicks = 1;  // 8 ticks
    f.state.pos = seen ? 1 : 0;
    f.lookTick = 7;
    const Bitmap before = pmOnScreen();
    driver->advance(100);
    EXPECT_EQ(f.state.wariness, seen ? 1 : 0);
    EXPECT_EQ(f.lookTick, 0);
    EXPECT_EQ(f.Timer2.interval(), 0);
    EXPECT_EQ(f.Timer1.interval(), 100);
    Bitmap expected = before;
    copyWhole(expected, f.pt[4].picture(), kWomanBox.x, kWomanBox.y);
    EXPECT_TRUE(pmShows(expected)) << "only her walking picture is drawn";
}

INSTANTIATE_TEST_SUITE_P(SeenOrHidden, LastTickTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "Seen" : "Hidden"; });

TEST_F(GlanceWatchTest, ARepaintDuringAGlanceShowsHerWalkingAndTheGlanceGoesOn)
{
    Form1& f = glanceAt(2);
    driver->advance(500);
    repaintPm();
    EXPECT_TRUE(pmShows(expectedScene(f, f.state)));
    EXPECT_EQ(f.lookTick, 5);
    EXPECT_EQ(warinessUntilTheEnd().size(), 21u) << "the glance ends on its 26th tick as ever";
    EXPECT_EQ(f.Timer1.interval(), 100);
}

TEST_F(GlanceWatchTest, AnAdvancePastTheNearestStepDoesNotLengthenTheGlance)
{
    Form1& f = glanceOnTheFirstTick();
    driver->advance(400);
    useDraws({});
    pressPm(300);
    pressPm(300);  // past the nearest step: +10, and the watch is started again
    EXPECT_EQ(f.state.wariness, 10);
    EXPECT_EQ(f.lookTick, 4);
    driver->advance(2100);  // up to tick 25
    EXPECT_TRUE(f.Timer2.isRunning());
    driver->advance(100);
    EXPECT_FALSE(f.Timer2.isRunning());
    EXPECT_EQ(f.state.wariness, 10 + 19) << "seen from tick 8 to tick 26";
}

}  // namespace
