// The ending: the profile on red, its three frames, the closing line with the
// cry, the credits, and the shake without end.
#include <optional>
#include <string>
#include <vector>

#include "tests/game/story_helpers.h"

namespace {

using forms::Point;
using forms::Rect;

class EndingTest : public StoryTest {
protected:
    // The ending as a player reaches it at once after the opening, before the
    // first chase tick: the panel hidden where the shake left it.
    void endAfterTheOpening()
    {
        start();
        finishOpening();
        soundsBefore = backend.soundsPlayed().size();
        clickCommand2();
    }

    std::size_t newSounds() const { return backend.soundsPlayed().size() - soundsBefore; }

    std::size_t soundsBefore = 0;
};

}  // namespace

TEST_F(EndingTest, EachTickOnTheTwoSecondClockShowsItsStep)
{
    struct Tick {
        int tick;
        std::optional<Point> frame;  // the frame over the lips
        bool closingLine;
        bool credits;
        std::size_t sounds;  // played since the ending began
    };
    const Tick ticks[] = {
        {1, {}, false, false, 0},        {2, {}, false, false, 0},        {3, kFrame1, false, false, 0},
        {4, kFrame1, false, false, 0},   {5, kFrame1, false, false, 0},   {6, kFrame2, false, false, 0},
        {7, kFrame2, false, false, 0},   {8, kFrame2, false, false, 0},   {9, kFrame3, false, false, 0},
        {10, kFrame3, false, false, 0},  {11, kFrame3, false, false, 0},  {12, kFrame3, true, false, 1},
        {13, kFrame3, true, false, 1},   {14, kFrame3, true, true, 1},
    };
    endAfterTheOpening();
    useDraws(shakeDraws({{0.75f, 0.75f}}));
    for (const Tick& t : ticks) {
        SCOPED_TRACE("ending tick " + std::to_string(t.tick));
        if (t.tick > 1) {
            driver->advance(1999);
            EXPECT_EQ(form->endTick, t.tick - 1);
            driver->advance(1);
        }
        const bool shaking = t.tick == 14;
        EXPECT_EQ(form->endTick, shaking ? 13 : t.tick);
        EXPECT_EQ(form->Timer5.interval(), shaking ? 10 : 2000);
        EXPECT_EQ(form->P1.bounds(), (Rect{shaking ? 1 : 0, shaking ? 1 : 0, 644, 488}));
        EXPECT_EQ(form->Label1.isVisible(), t.closingLine);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(form->Label2[i].isVisible(), t.credits) << "credit line " << i;
        EXPECT_EQ(newSounds(), t.sounds);
        if (t.sounds > 0) {
            EXPECT_EQ(backend.soundsPlayed().back(), "UOH.WAV");
        }
        EXPECT_TRUE(panelShows(endingPicture(t.frame)));
    }
    EXPECT_EQ(form->random().drawsLeft(), 0u);
}

// The closing line and the credits have the ground's red behind their text, so
// the drawing under each of their boxes must be that red and nothing else, or
// the box shows as a patch cut out of the profile.
TEST_F(EndingTest, EveryLabelLiesOnPlainRedGround)
{
    endAfterTheOpening();
    const forms::Label* const labels[] = {&form->Label1, &form->Label2[0], &form->Label2[1], &form->Label2[2]};
    for (const int tick : {1, 11}) {
        SCOPED_TRACE("ending tick " + std::to_string(tick));
        if (tick > 1)
            driver->advance(2000 * (tick - 1));
        ASSERT_EQ(form->endTick, tick);
        ASSERT_EQ(panelPlace(), (Point{0, 0}));
        const Rect drawing = form->screenDrawingArea(form->P1);
        for (const forms::Label* label : labels) {
            ASSERT_FALSE(label->isVisible()) << label->name();
            const Rect box = label->bounds();
            int notRed = 0;
            for (int y = box.y; y < box.bottom(); ++y)
                for (int x = box.x; x < box.right(); ++x)
                    notRed += form->screen().at(drawing.x + x, drawing.y + y) != kRed;
            EXPECT_EQ(notRed, 0) << "under " << label->name() << ", " << box.width << "x" << box.height << " at (" << box.x
                                  << ", " << box.y << ")";
        }
    }
}

namespace {

struct StartingPlace {
    Point panel;   // where the shake left the panel
    bool opening;  // still showing a slide, or hidden after the opening
    forms::Size slide{640, 480};  // of every slide, which sizes the panel
};

class EndingSetUpTest : public EndingTest, public ::testing::WithParamInterface<StartingPlace> {};

}  // namespace

TEST_P(EndingSetUpTest, DrawingStandsOnceThePanelIsShownMovedAndResized)
{
    const StartingPlace& c = GetParam();
    for (int i = 1; i <= 3; ++i)
        backend.addPicture("op" + std::to_string(i) + ".bmp", patternedSlide(i, c.slide.width, c.slide.height));
    start();
    ASSERT_EQ(form->P1.bounds(), (Rect{0, 0, c.slide.width + 4, c.slide.height + 4}));
    form->P1.move(c.panel.x, c.panel.y);
    if (!c.opening)
        finishOpening();
    clickCommand2();
    EXPECT_TRUE(form->P1.isVisible());
    EXPECT_EQ(form->P1.bounds(), kEndingPanel);
    EXPECT_EQ(form->Command1.isVisible(), c.opening);
    EXPECT_TRUE(panelShows(endingPicture(std::nullopt)));
}

INSTANTIATE_TEST_SUITE_P(Places, EndingSetUpTest,
                         ::testing::Values(StartingPlace{{0, 0}, false}, StartingPlace{{-3, -3}, false},
                                           StartingPlace{{2, 2}, false}, StartingPlace{{-3, 2}, true},
                                           StartingPlace{{2, -3}, true}, StartingPlace{{0, 0}, true},
                                           // Slides smaller than the game screen leave the panel to
                                           // be widened and heightened both.
                                           StartingPlace{{0, 0}, true, {500, 400}},
                                           StartingPlace{{-3, 2}, false, {320, 240}}));

TEST_F(EndingTest, ShakeStepsEveryTenMillisecondsCarryingTheDrawing)
{
    struct Step {
        float topDraw, leftDraw;
        Point place;  // left, top
    };
    const Step steps[] = {
        {0.25f, 0.25f, {-1, -1}},  // the step of tick 14 itself
        {0.25f, 0.25f, {-2, -2}}, {0.25f, 0.75f, {-1, -3}}, {0.25f, 0.75f, {0, -3}}, {0.75f, 0.75f, {1, -2}},
        {0.75f, 0.75f, {2, -1}},  {0.75f, 0.75f, {2, 0}},   {0.75f, 0.25f, {1, 1}},  {0.75f, 0.25f, {0, 2}},
        {0.75f, 0.25f, {-1, 2}},  {0.25f, 0.25f, {-2, 1}},  {0.25f, 0.25f, {-3, 0}}, {0.25f, 0.25f, {-3, -1}},
    };
    std::vector<float> draws;
    for (const Step& s : steps) {
        draws.push_back(s.topDraw);
        draws.push_back(s.leftDraw);
    }
    endAfterTheOpening();
    useDraws(draws);
    driver->advance(13 * 2000 - 1);
    ASSERT_EQ(form->endTick, 13);
    ASSERT_EQ(panelPlace(), (Point{0, 0}));

    Point before = panelPlace();
    for (const Step& s : steps) {
        SCOPED_TRACE("to (" + std::to_string(s.place.x) + ", " + std::to_string(s.place.y) + ")");
        if (&s != &steps[0]) {
            driver->advance(9);
            EXPECT_EQ(panelPlace(), before);
        }
        driver->advance(1);
        EXPECT_EQ(panelPlace(), s.place);
        before = s.place;
        EXPECT_EQ(form->endTick, 13);
        EXPECT_EQ(form->Timer5.interval(), 10);
        // Only the drawing's first row and column can leave the screen and
        // come back without it.
        EXPECT_TRUE(panelShows(endingPicture(kFrame3), {1, 1, 639, 483}));
    }
    EXPECT_EQ(form->random().drawsLeft(), 0u);
    EXPECT_EQ(newSounds(), 1u);
    EXPECT_EQ(form->P1.bounds().width, 644);
    EXPECT_EQ(form->P1.bounds().height, 488);
}

TEST_F(EndingTest, PanelCoversTheWholeGameScreen)
{
    endAfterTheOpening();
    ASSERT_EQ(form->P1.bounds(), kEndingPanel);
    const Rect screen = form->screenRect(form->pm);
    int reached = 0;
    for (int y = screen.y; y < screen.bottom(); ++y)
        for (int x = screen.x; x < screen.right(); ++x)
            reached += form->controlAt(x, y) != &form->P1;
    EXPECT_EQ(reached, 0);
    // Only the column right of the game screen is left to the window.
    for (int y = 0; y < form->screen().height(); ++y)
        EXPECT_EQ(form->controlAt(644, y), nullptr) << y;

    int presses = 0;
    form->pm.onMouseDown = [&](int, int, float, float) { ++presses; };
    driver->press(300, 300);
    driver->press(2, 2);
    EXPECT_EQ(presses, 0);
}

TEST_F(EndingTest, ShakeToTheLeftBoundUncoversTheGameScreensLastColumn)
{
    endAfterTheOpening();
    useDraws(shakeDraws({{0.25f, 0.25f}, {0.25f, 0.25f}, {0.75f, 0.25f}}));
    driver->advance(13 * 2000 + 20);
    ASSERT_EQ(panelPlace(), (Point{-3, -1}));

    // The game screen paints its column 639 again, and a press there reaches it.
    for (int y = 0; y < 480; ++y)
        ASSERT_EQ(pmPixel(639, y), form->bp0.picture().at(639, y)) << y;
    EXPECT_EQ(form->controlAt(641, 200), &form->pm);
    EXPECT_EQ(form->controlAt(640, 200), &form->P1);
    std::vector<std::pair<float, float>> presses;
    form->pm.onMouseDown = [&](int, int, float x, float y) { presses.emplace_back(x, y); };
    driver->press(641, 200);
    EXPECT_EQ(presses, (std::vector<std::pair<float, float>>{{639.0f, 198.0f}}));
}
