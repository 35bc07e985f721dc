// The lost animation once she gets away, frame by frame, and the restart
// button that its last frame shows.
#include <string>
#include <tuple>
#include <vector>

#include "forms/numbers.h"
#include "tests/game/chase_helpers.h"

using namespace chase_test;

namespace {

// Puts a chase one tick before the woman gets away, lets the chase clock bring the loss, and
// compares the screen after chosen Timer4 frames with the scene that stood before them. The
// fixture returns that scene with Timer4 just started and its first frame still 10 ms off, so
// advancing 10 * n ms draws frame n. A chase has to be started first, because the fixture changes
// the state of the running form. The later tests repaint in the middle or at the end, press the
// restart button, and lose a second time in the same form.
std::string loveText(int love) { return "追跡愛;" + forms::numberText(love); }
std::string warinessText(int wariness) { return "警戒心;" + forms::numberText(wariness); }

class LostAnimationTest : public ChaseTest {
protected:
    // A chase in which she steps away on the next tick, from the pursuer at
    // `pos` with the walls as given; the screen shows the scene of the state.
    // Gives that scene, which the animation draws over.
    Bitmap loseNextTick(std::int16_t pos, std::int16_t wallGoneL, std::int16_t wallGoneR)
    {
        Form1& f = *form;
        f.state.dist = 5;
        f.state.pos = pos;
        f.state.wallGoneL = wallGoneL;
        f.state.wallGoneR = wallGoneR;
        // Leaves the counter one short of her pace, so the next chase tick completes a step: at
        // pace 6 it is set to 5. From distance 5 that step loses the chase. A test that wants
        // another pace has to set stepTicks before calling this.
        f.tick = std::int16_t(f.state.stepTicks - 1);
        // The fields above were set by hand, so without a repaint the old pursuer and walls would
        // still be on the screen when the animation draws over it.
        repaintPm();
        EXPECT_TRUE(pmShows(expectedScene(f, f.state)));
        useDraws({});
        driver->advance(100);
        EXPECT_EQ(f.Timer4.interval(), 10);
        return expectedScene(f, f.state);
    }

    // Counts the frames that Timer4 draws from now on.
    void countFrames()
    {
        watchTicks(form->Timer4, [this] { ++frames; });
    }

    // Starts at 0 in each test, since googletest builds a new fixture object for each one.
    int frames = 0;
};

struct FrameCase {
    int frame;
    // Exactly: the last value times the double nearest 1.4, multiplied in
    // double and stored in single precision. A product formed in single
    // precision drifts off from frame 5 on (5.37823963 there).
    float squash;
    int top;     // of the lost picture on the screen
    int height;  // of the lost picture on the screen
};

class LostFrameTest : public LostAnimationTest, public testing::WithParamInterface<std::tuple<FrameCase, Art>> {};

TEST_P(LostFrameTest, EachFrameSquashesTheLostPictureOntoTheBandAboveRow280)
{
    const auto& [c, art] = GetParam();
    startChase(art);
    const Bitmap scene = loseNextTick(2, 0, 1);
    countFrames();
    driver->advance(10 * c.frame);
    EXPECT_EQ(frames, c.frame);
    if (c.frame < 17) {
        EXPECT_EQ(form->squash, c.squash);
        EXPECT_EQ(form->Timer4.interval(), 10);
        EXPECT_FALSE(form->CM2.isVisible());
    }
    EXPECT_TRUE(pmShows(expectedLostFrame(scene, form->pov.picture(), c.top, c.height)));
}

// The frame that ends the animation sets `squash` back to 0, so its value is
// seen only in where the picture lands.
const FrameCase kFrames[] = {
    {1, 1.39999998f, -119, 399},  {2, 1.95999992f, -118, 398},  {3, 2.74399996f, -117, 397},
    {4, 3.84159994f, -116, 396},  {5, 5.37824011f, -115, 395},  {6, 7.52953625f, -112, 392},
    {7, 10.5413504f, -109, 389},  {8, 14.7578907f, -105, 385},  {9, 20.661047f, -99, 379},
    {10, 28.9254665f, -91, 371},  {11, 40.4956512f, -80, 360},  {12, 56.6939125f, -63, 343},
    {13, 79.3714752f, -41, 321},  {14, 111.120064f, -9, 289},   {15, 155.568085f, 36, 244},
    {16, 217.795319f, 98, 182},   {17, 304.913452f, 185, 95},
};

// Pairs each frame with both kinds of art, 34 tests in all, with names such as Frame1_TellTaleArt.
INSTANTIATE_TEST_SUITE_P(SeventeenFrames, LostFrameTest,
                         testing::Combine(testing::ValuesIn(kFrames), testing::Values(Art::TellTale, Art::Builtin)),
                         [](const auto& test) {
                             return "Frame" + std::to_string(std::get<0>(test.param).frame) +
                                    (std::get<1>(test.param) == Art::Builtin ? "_BuiltinArt" : "_TellTaleArt");
                         });

TEST_F(LostAnimationTest, AfterSeventeenFramesTheRestartButtonShowsAndNothingMoves)
{
    startChase();
    const Bitmap scene = loseNextTick(0, 1, 0);
    const Rect meter = form->screenRect(form->lbd);
    const Bitmap meterBefore = form->screen().cropped(meter);
    countFrames();
    // 17 frames of 10 ms; the further 1000 ms below would show up in the count if the timer were
    // still running.
    driver->advance(170);
    EXPECT_EQ(form->Timer4.interval(), 0);
    EXPECT_EQ(form->squash, 0.0f);
    EXPECT_TRUE(form->CM2.isVisible());
    const Bitmap last = pmOnScreen();
    driver->advance(1000);
    EXPECT_EQ(frames, 17);
    EXPECT_TRUE(pmShows(last));
    EXPECT_TRUE(pmShows(expectedLostFrame(scene, form->pov.picture(), 185, 95)));
    EXPECT_EQ(form->screen().cropped(meter), meterBefore) << "the wariness meter stays over the band";
    EXPECT_EQ(form->state.playing, 0);
    EXPECT_EQ(form->state.dist, 5);
}

TEST_F(LostAnimationTest, ARepaintDuringTheAnimationShowsTheSceneUntilTheNextFrame)
{
    startChase();
    const Bitmap scene = loseNextTick(1, 0, 0);
    // Stops after frame 8, so the repaint falls between two frames and the next 10 ms bring frame
    // 9, not a fresh start.
    driver->advance(80);
    repaintPm();
    EXPECT_TRUE(pmShows(scene)) << "her farthest walking picture, the pursuer, no lost picture";
    driver->advance(10);
    EXPECT_TRUE(pmShows(expectedLostFrame(scene, form->pov.picture(), -99, 379))) << "frame 9";
    driver->advance(80);
    EXPECT_TRUE(form->CM2.isVisible());
    EXPECT_TRUE(pmShows(expectedLostFrame(scene, form->pov.picture(), 185, 95)));
}

TEST_F(LostAnimationTest, ARepaintAfterTheAnimationWipesTheLostPictureForGood)
{
    startChase();
    const Bitmap scene = loseNextTick(2, 1, 1);
    driver->advance(170);
    ASSERT_TRUE(form->CM2.isVisible());
    repaintPm();
    EXPECT_TRUE(pmShows(scene));
    EXPECT_TRUE(form->CM2.isVisible());
    driver->advance(500);
    EXPECT_TRUE(pmShows(scene));
}

TEST_F(LostAnimationTest, TheRestartSetsTheStreetBackAndTheNextTickSetsUpANewChase)
{
    Form1& f = startChase();
    f.state.love = 50;
    f.state.wariness = 30;
    f.state.stepTicks = 6;
    f.ShowLove();
    f.ShowWariness();
    f.runDeferredWork();
    loseNextTick(2, 1, 1);
    driver->advance(170);
    movePm(300);
    const std::size_t cursorLoads = backend.cursorsLoaded().size();

    driver->click(f.CM2);
    EXPECT_FALSE(f.CM2.isVisible());
    // Distance, place and walls go back to 0, while the pace of 6, wariness 30 and love 50 stay
    // until the next chase tick replaces them with 10, 0 and 0.
    EXPECT_TRUE(sameState(f.state, GameState{0, 0, 0, 0, 0, 6, 30, 50}));
    EXPECT_EQ(f.Timer1.interval(), 100);
    EXPECT_TRUE(pmShows(expectedScene(f, GameState{})));
    EXPECT_EQ(f.lb0.shownCaption(), loveText(50)) << "the meters keep the lost chase's numbers";
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(30));
    EXPECT_EQ(backend.cursorsLoaded().size(), cursorLoads) << "the cursor waits for the next move";

    // Until the next tick, presses count for nothing, and the hidden button
    // takes no second click.
    useDraws({});
    driver->click(f.CM2);
    pressPm(300);
    doubleClickPm(500);
    EXPECT_TRUE(sameState(f.state, GameState{0, 0, 0, 0, 0, 6, 30, 50}));
    EXPECT_TRUE(pmShows(expectedScene(f, GameState{})));

    useDraws(quietTicks(1));
    driver->advance(100);
    EXPECT_TRUE(sameState(f.state, GameState{0, 1, 0, 0, 0, 10, 0, 0}));
    EXPECT_EQ(f.lb0.shownCaption(), loveText(0));
    EXPECT_EQ(f.lbd.shownCaption(), warinessText(0));
    EXPECT_TRUE(pmShows(expectedScene(f, GameState{})));
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(LostAnimationTest, ASecondLossPlaysTheSameSeventeenFrames)
{
    Form1& f = startChase();
    std::vector<Bitmap> firstLoss, secondLoss;
    // The watcher is set once and writes through this pointer, so turning it to the other vector
    // separates the two losses.
    std::vector<Bitmap>* recording = &firstLoss;
    watchTicks(f.Timer4, [&] { recording->push_back(pmOnScreen()); });
    loseNextTick(0, 0, 0);
    driver->advance(500);
    ASSERT_EQ(firstLoss.size(), 17u);

    driver->click(f.CM2);
    useDraws(quietTicks(1));
    driver->advance(100);
    ASSERT_EQ(f.state.playing, 1);
    recording = &secondLoss;
    loseNextTick(2, 1, 0);
    driver->advance(500);
    ASSERT_EQ(secondLoss.size(), 17u);
    for (std::size_t i = 0; i < 17; ++i) {
        // Only the band is drawn; the rest of the scene differs on purpose.
        Bitmap expected = secondLoss[i];
        // Puts the first loss's band into a copy of the second loss's frame. The copy stays equal
        // to that frame exactly when the two bands match, whatever the pursuer and walls around
        // them look like.
        copySamePlace(expected, firstLoss[i], kLostBand);
        EXPECT_TRUE(secondLoss[i] == expected) << "frame " << i + 1;
    }
}

}  // namespace
