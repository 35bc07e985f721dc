// Whole chases played through the real timers and the mouse, with fixed draws,
// each checked by its state and its screen at the end.
#include <string>
#include <vector>

#include "forms/numbers.h"
#include "tests/game/chase_helpers.h"

using namespace chase_test;

namespace {

std::string loveText(int love) { return "追跡愛;" + forms::numberText(love); }
std::string warinessText(int wariness) { return "警戒心;" + forms::numberText(wariness); }

std::vector<float> joined(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class PlaythroughTest : public ChaseTest {
protected:
    // The three presses of the next button, as the player makes them.
    void playTheOpening()
    {
        for (int i = 0; i < 3; ++i)
            driver->click(form->Command1);
        ASSERT_FALSE(form->P1.isVisible());
    }

    // Lets time pass up to `milliseconds` after the end of the opening.
    void until(std::int64_t milliseconds) { driver->advance(int(milliseconds - driver->nowMilliseconds())); }
};

// He goes to the centre at once and advances after each of her steps, so she
// is at her nearest on every tick he scores: 3 a tick, and 1500 is passed on
// the 501st tick at the centre, chase tick 502.
TEST_F(PlaythroughTest, AChaseWonAtTheCentreLeadsIntoTheEnding)
{
    Form1& f = launch(Art::Builtin);
    playTheOpening();
    useDraws(std::vector<float>(4000, 0.5f));  // no glance, no cry, every wall stands
    until(100);
    pressPm(300);
    int advances = 0;
    while (!f.Timer5.isRunning() && driver->nowMilliseconds() < 60000) {
        driver->advance(100);
        if (f.state.dist > 0) {
            pressPm(300);
            ++advances;
        }
    }

    EXPECT_EQ(driver->nowMilliseconds(), 50200);
    EXPECT_EQ(f.state.love, 1503);
    EXPECT_EQ(f.lb0.shownCaption(), loveText(1503));
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(0));
    // Her pace falls band by band from 9 to 2 as the score grows; on the way
    // she steps 105 times.
    EXPECT_EQ(advances, 105);
    EXPECT_EQ(f.state.stepTicks, 2);
    EXPECT_EQ(std::size_t(4000) - drawsLeft(), std::size_t(2 * 501 + 2 * advances)) << "no draw on the winning tick";
    EXPECT_EQ(f.state.playing, 1);
    EXPECT_EQ(f.Timer1.interval(), 0);
    EXPECT_EQ(f.Timer2.interval(), 0);
    EXPECT_EQ(f.Timer5.interval(), 2000);

    // The first ending tick: the panel over the whole window, red, with the
    // right part of the ending picture.
    ASSERT_TRUE(f.P1.isVisible());
    EXPECT_EQ(f.P1.left(), 0);
    EXPECT_EQ(f.P1.top(), 0);
    Bitmap ending(640, 480, kGround);
    copySamePlace(ending, f.Pe.picture(), {240, 0, 400, 480});
    EXPECT_TRUE(form->screen().cropped({2, 2, 640, 480}) == ending);

    // Eleven ending ticks later the closing line comes with the cry.
    const std::size_t cries = backend.soundsPlayed().size();
    driver->advance(11 * 2000);
    EXPECT_EQ(f.endTick, 12);
    EXPECT_TRUE(f.Label1.isVisible());
    EXPECT_EQ(backend.soundsPlayed().size(), cries + 1);
}

// He scores three ticks at the centre, then hides by the standing left wall;
// she glances once, he steps out for three ticks of it and hides again, and
// at the pace of 9 that he earned she walks away on chase tick 54.
TEST_F(PlaythroughTest, AChaseLostWhileHidingEndsInTheLostPictureAndRestarts)
{
    Form1& f = launch();
    playTheOpening();
    useDraws(joined({quietTicks(5), {0.99f}, quietTicks(47)}));
    until(100);
    pressPm(300);
    until(400);  // three ticks at the centre: 3, 6, 9
    pressPm(100);
    until(1600);  // the glance began on chase tick 6, at 600 ms; this is its tick 10
    pressPm(300);
    until(1900);  // seen at glance ticks 11 to 13
    pressPm(100);
    until(7790);
    ASSERT_EQ(f.state.playing, 1);
    until(7800);  // chase tick 54
    ASSERT_EQ(f.state.playing, 0);
    EXPECT_EQ(drawsLeft(), 0u);
    until(7970);  // 17 frames

    const GameState lost{5, 0, 0, 0, 0, 9, 3, 9};
    EXPECT_TRUE(sameState(f.state, lost));
    EXPECT_TRUE(f.CM2.isVisible());
    EXPECT_EQ(f.Timer4.interval(), 0);
    EXPECT_EQ(f.lb0.shownCaption(), loveText(9));
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(3));
    EXPECT_TRUE(pmShows(expectedLostFrame(expectedScene(f, lost), f.pov.picture(), 185, 95)));

    until(8000);
    driver->click(f.CM2);
    EXPECT_FALSE(f.CM2.isVisible());
    EXPECT_TRUE(pmShows(expectedScene(f, GameState{})));
    EXPECT_EQ(f.lb0.shownCaption(), loveText(9));
    useDraws(quietTicks(1));
    until(8100);
    EXPECT_TRUE(sameState(f.state, GameState{0, 1, 0, 0, 0, 10, 0, 0}));
    EXPECT_EQ(f.lb0.shownCaption(), loveText(0));
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(0));
    EXPECT_TRUE(pmShows(expectedScene(f, GameState{})));
    EXPECT_EQ(drawsLeft(), 0u);
}

// Two glances with moves between the walls, wall rolls and advances in both
// phases of the chase. Wariness, worked out by the rules:
//   first glance (chase tick 10, pace 9: 24 ticks, rises from tick 8 on):
//     ticks 8-9 by the gone left wall +2, ticks 10-15 behind the standing right
//     wall 0, ticks 16-18 at the centre +3, an advance past her nearest step
//     +10, ticks 19-20 +2, another +10, ticks 21-24 +4: 31;
//   second glance (chase tick 18, pace 9 - 31/20 = 8: 22 ticks, from tick 7):
//     an advance while she looks back +5, ticks 7-12 by the gone right wall
//     +6, ticks 13-22 behind the standing left wall 0: 42.
TEST_F(PlaythroughTest, GlancesRollsAndAdvancesAddUpToAKnownWariness)
{
    Form1& f = launch();
    playTheOpening();
    useDraws(joined({quietTicks(9), {0.1f, 0.9f}, {0.99f}, quietTicks(7), {0.99f}, {0.5f, 0.2f}, quietTicks(1)}));
    until(100);
    pressPm(300);
    until(900);  // ticks 2 to 9 at the centre: 24, and her first step
    ASSERT_EQ(f.state.dist, 1);
    pressPm(300);  // an advance while she walks: the left wall goes
    EXPECT_EQ(f.state.wallGoneL, 1);
    until(1000);  // tick 10: 27, and she looks back
    ASSERT_TRUE(f.Timer2.isRunning());
    until(1200);
    pressPm(100);
    until(1900);
    pressPm(500);
    until(2500);
    pressPm(300);
    until(2800);
    pressPm(300);
    until(3000);
    pressPm(300);
    until(3400);  // the glance ends
    EXPECT_EQ(f.state.wariness, 31);
    ASSERT_TRUE(f.Timer1.isRunning());
    until(4100);  // ticks 11 to 17 at the centre: 48, pace 8, her step on tick 17
    ASSERT_EQ(f.state.dist, 1);
    until(4200);  // tick 18: 50, and she looks back at distance 1
    ASSERT_TRUE(f.Timer2.isRunning());
    until(4500);
    pressPm(300);  // an advance while she looks back: the left wall stands again, the right one goes
    until(4700);
    pressPm(500);
    until(5400);
    pressPm(100);
    until(6500);  // the glance ends at 6400; tick 19 by the left wall

    EXPECT_TRUE(sameState(f.state, GameState{0, 1, 0, 1, 0, 8, 42, 50}));
    EXPECT_EQ(f.tick, 2);
    EXPECT_EQ(f.lookTick, 0);
    EXPECT_TRUE(f.Timer1.isRunning());
    EXPECT_FALSE(f.Timer2.isRunning());
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(42));
    EXPECT_EQ(f.lb0.shownCaption(), loveText(50));
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_TRUE(pmShows(expectedScene(f, f.state)));
}

}  // namespace
