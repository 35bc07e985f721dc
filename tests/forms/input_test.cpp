#include <string>
#include <vector>

#include "tests/forms/engine_fixture.h"

class InputTest : public EngineTest {
protected:
    InputTest()
    {
        screenBox.onMouseDown = [this](int button, int shift, float x, float y) {
            events.push_back("down " + std::to_string(button) + " " + std::to_string(shift) + " " + text(x) + "," + text(y));
        };
        screenBox.onDblClick = [this] { events.push_back("double"); };
        screenBox.onMouseMove = [this](int, int, float x, float y) { events.push_back("move " + text(x) + "," + text(y)); };
    }

    // Drops the fraction, so the expected strings can hold whole numbers.
    static std::string text(float v) { return std::to_string(int(v)); }

    std::vector<std::string> events;
};

TEST_F(InputTest, PressArrivesInDrawingCoordinatesWithButtonAndShift)
{
    driver.press(2, 2);
    form.mouseDown(41, 31, forms::kRightButton, 1);
    form.mouseUp(41, 31, forms::kRightButton);
    driver.move(10, 20);
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 0 0,0", "down 2 1 39,29", "move 8,18"}));
}

TEST_F(InputTest, EventsGoToTheTopmostControlAndLabelsLetThemThrough)
{
    forms::PictureBox& panel = form.addPictureBox(nullptr, "panel", {30, 20, 10, 10});
    int panelPresses = 0;
    panel.onMouseDown = [&](int, int, float, float) { ++panelPresses; };

    driver.press(33, 23);  // on the panel over the surface
    // The label covers client columns 22 to 31 and rows 2 to 7, so this point is on it; the
    // surface hears 23,2.
    driver.press(25, 4);   // on the label, which passes it to the surface
    driver.press(50, 45);  // on the window's own background
    EXPECT_EQ(panelPresses, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 0 23,2"}));
    EXPECT_EQ(form.controlAt(33, 23), &panel);
    EXPECT_EQ(form.controlAt(25, 4), &screenBox);

    panel.hide();
    driver.press(33, 23);
    EXPECT_EQ(events.back(), "down 1 0 31,21");
}

TEST_F(InputTest, DoubleClickIsAPressThenADoubleClickWithNoPress)
{
    for (int click = 0; click < 3; ++click) {  // a third quick click is a press again
        form.mouseDown(10, 10, forms::kLeftButton);
        form.mouseUp(10, 10, forms::kLeftButton);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 0 8,8", "double", "down 1 0 8,8"}));
}

TEST_F(InputTest, ButtonClicksOnReleaseOverItAndEachQuickClickCounts)
{
    forms::Button& button = form.addButton(&screenBox, "button", {4, 10, 12, 8}, "ok", {"face", 4, false});
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    driver.click(button);
    form.mouseDown(12, 15, forms::kLeftButton);  // a quick second click
    form.mouseUp(12, 15, forms::kLeftButton);
    form.mouseDown(12, 15, forms::kLeftButton);
    form.mouseUp(40, 40, forms::kLeftButton);  // let go elsewhere: no click
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(events.empty());  // the surface under it heard nothing
}

TEST_F(InputTest, SurfaceCursorShowsOnlyWhileThePointerIsOverIt)
{
    const forms::CursorPicture arrow{forms::Bitmap(32, 32, forms::rgb(1, 1, 1)), {16, 16}};
    // The name has to be registered with the backend before a handler loads it, since loading an
    // unknown name throws.
    backend.addCursor("arrow.ico", arrow);
    screenBox.onMouseMove = [this](int, int, float, float) { screenBox.loadCursor("arrow.ico"); };

    EXPECT_EQ(backend.shownCursor(), nullptr);
    driver.move(10, 10);
    ASSERT_NE(backend.shownCursor(), nullptr);
    EXPECT_EQ(backend.shownCursor()->image, arrow.image);
    driver.move(55, 45);  // off the surface: the default pointer
    EXPECT_EQ(backend.shownCursor(), nullptr);
    // The move to (55, 45) misses the 44x34 surface, so its handler did not run again and the
    // count stays at one.
    EXPECT_EQ(backend.cursorsLoaded().size(), 1u);
    EXPECT_THROW(screenBox.loadCursor("missing.ico"), forms::Error);
}

// Pressed with one button and let go with another, a push button clicks only
// on the left button's release, and only when the left button armed it.
TEST_F(InputTest, ButtonClicksWithTheLeftButtonOnly)
{
    forms::Button& button = form.addButton(&screenBox, "button", {4, 10, 12, 8}, "ok", {"face", 4, false});
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    const struct {
        std::vector<std::pair<int, bool>> steps;  // button, pressed (or let go)
        int clicks;
    } cases[] = {
        {{{forms::kLeftButton, true}, {forms::kLeftButton, false}}, 1},
        {{{forms::kRightButton, true}, {forms::kRightButton, false}}, 0},
        {{{forms::kMiddleButton, true}, {forms::kMiddleButton, false}}, 0},
        {{{forms::kLeftButton, true}, {forms::kRightButton, false}}, 0},
        {{{forms::kRightButton, true}, {forms::kLeftButton, false}}, 0},
        {{{forms::kLeftButton, true}, {forms::kRightButton, true}, {forms::kRightButton, false}, {forms::kLeftButton, false}},
         1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        form.mouseUp(55, 45, forms::kLeftButton);  // the left button up, away from the button
        clicks = 0;
        for (const auto& [mouseButton, pressed] : cases[i].steps) {
            form.startNewClickPair();
            if (pressed)
                form.mouseDown(12, 15, mouseButton);
            else
                form.mouseUp(12, 15, mouseButton);
        }
        EXPECT_EQ(clicks, cases[i].clicks) << "case " << i;
    }
    EXPECT_TRUE(events.empty());
}

struct ClickStep {
    int x;
    int y;
    int button;
    int afterMs;  // since the step before
};

struct DoubleClickCase {
    const char* name;
    std::vector<ClickStep> clicks;
    std::vector<std::string> events;
};

void PrintTo(const DoubleClickCase& c, std::ostream* out) { *out << c.name; }

class DoubleClickRuleTest : public InputTest, public ::testing::WithParamInterface<DoubleClickCase> {};

// A second click is a double click only when it is a left press on the same
// control as the first, inside the 4x4 box centred on it (two pixels left and
// up, one right and down) and within 500 ms.
TEST_P(DoubleClickRuleTest, PairsOnlyQuickLeftClicksOnOneSpotOfOneControl)
{
    form.addButton(&screenBox, "button", {4, 10, 12, 8}, "ok", {"face", 4, false});  // client (6, 12) to (17, 19)
    backend.setNow(1'000'000);
    for (const ClickStep& click : GetParam().clicks) {
        backend.setNow(backend.now() + std::int64_t(click.afterMs) * 1000);
        form.mouseDown(click.x, click.y, click.button);
        form.mouseUp(click.x, click.y, click.button);
    }
    EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClickRuleTest,
    testing::Values(
        DoubleClickCase{"SameSpot", {{30, 20, 1, 0}, {30, 20, 1, 0}}, {"down 1 0 28,18", "double"}},
        DoubleClickCase{"AtTheDoubleClickTime", {{30, 20, 1, 0}, {30, 20, 1, 500}}, {"down 1 0 28,18", "double"}},
        DoubleClickCase{"TooSlow", {{30, 20, 1, 0}, {30, 20, 1, 501}}, {"down 1 0 28,18", "down 1 0 28,18"}},
        DoubleClickCase{"InsideTheBoxLeftAndUp", {{30, 20, 1, 0}, {28, 18, 1, 0}}, {"down 1 0 28,18", "double"}},
        DoubleClickCase{"InsideTheBoxRightAndDown", {{30, 20, 1, 0}, {31, 21, 1, 0}}, {"down 1 0 28,18", "double"}},
        DoubleClickCase{"PastTheBoxRight", {{30, 20, 1, 0}, {32, 20, 1, 0}}, {"down 1 0 28,18", "down 1 0 30,18"}},
        DoubleClickCase{"PastTheBoxLeft", {{30, 20, 1, 0}, {27, 20, 1, 0}}, {"down 1 0 28,18", "down 1 0 25,18"}},
        DoubleClickCase{"PastTheBoxDown", {{30, 20, 1, 0}, {30, 22, 1, 0}}, {"down 1 0 28,18", "down 1 0 28,20"}},
        DoubleClickCase{"TenPixelsApart", {{30, 20, 1, 0}, {40, 20, 1, 50}}, {"down 1 0 28,18", "down 1 0 38,18"}},
        DoubleClickCase{"RightClicks", {{30, 20, 2, 0}, {30, 20, 2, 0}}, {"down 2 0 28,18", "down 2 0 28,18"}},
        DoubleClickCase{"MiddleClicks", {{30, 20, 4, 0}, {30, 20, 4, 0}}, {"down 4 0 28,18", "down 4 0 28,18"}},
        DoubleClickCase{"RightThenLeft", {{30, 20, 2, 0}, {30, 20, 1, 0}}, {"down 2 0 28,18", "down 1 0 28,18"}},
        DoubleClickCase{"LeftThenRight", {{30, 20, 1, 0}, {30, 20, 2, 0}}, {"down 1 0 28,18", "down 2 0 28,18"}},
        DoubleClickCase{"ARightClickBetweenBreaksThePair",
                        {{30, 20, 1, 0}, {30, 20, 2, 0}, {30, 20, 1, 0}},
                        {"down 1 0 28,18", "down 2 0 28,18", "down 1 0 28,18"}},
        DoubleClickCase{"AfterADoubleClickANewPair",
                        {{30, 20, 1, 0}, {30, 20, 1, 0}, {30, 20, 1, 0}, {30, 20, 1, 0}},
                        {"down 1 0 28,18", "double", "down 1 0 28,18", "double"}},
        // The button starts at client x 6: one click on it, one beside it on
        // the surface, both inside one box.
        DoubleClickCase{"ButtonThenSurface", {{6, 15, 1, 0}, {5, 15, 1, 0}}, {"down 1 0 3,13"}},
        DoubleClickCase{"SurfaceThenButton", {{5, 15, 1, 0}, {6, 15, 1, 0}, {5, 15, 1, 0}},
                        {"down 1 0 3,13", "down 1 0 3,13"}},
        // Its border takes the first click; the second is the surface's first.
        DoubleClickCase{"BorderThenDrawingArea", {{1, 20, 1, 0}, {2, 20, 1, 0}, {2, 20, 1, 0}},
                        {"down 1 0 0,18", "double"}}),
    [](const auto& test) { return std::string(test.param.name); });

// A surface's border is not its drawing area: it takes presses and moves, so
// nothing beneath gets them, but hands them to no handler, and the pointer
// over it is the default one.
TEST_F(InputTest, TheBorderOfASurfaceTakesNoPressOrMove)
{
    const forms::CursorPicture arrow{forms::Bitmap(32, 32, forms::rgb(1, 1, 1)), {16, 16}};
    backend.addCursor("arrow.ico", arrow);
    screenBox.loadCursor("arrow.ico");
    // A panel over the surface, whose border lies on the surface's drawing
    // area from client (30, 20).
    forms::PictureBox& panel = form.addPictureBox(nullptr, "panel", {30, 20, 10, 10});
    int panelEvents = 0;
    panel.onMouseDown = [&](int, int, float, float) { ++panelEvents; };
    panel.onMouseMove = [&](int, int, float, float) { ++panelEvents; };
    panel.onDblClick = [&] { ++panelEvents; };

    const forms::Point onBorders[] = {{0, 0}, {1, 10}, {42, 10}, {43, 33}, {10, 0}, {10, 32}, {30, 25}, {35, 21}, {39, 29}};
    for (const forms::Point& p : onBorders) {
        driver.move(p.x, p.y);
        driver.press(p.x, p.y);
        driver.doubleClick(p.x, p.y);
        EXPECT_TRUE(events.empty()) << p.x << ", " << p.y;
        EXPECT_EQ(backend.shownCursor(), nullptr) << p.x << ", " << p.y;
    }
    EXPECT_EQ(panelEvents, 0);

    // Just inside: the drawing areas.
    driver.move(2, 31);
    EXPECT_NE(backend.shownCursor(), nullptr);
    driver.press(41, 10);
    driver.press(32, 22);
    EXPECT_EQ(events, (std::vector<std::string>{"move 0,29", "down 1 0 39,8"}));
    EXPECT_EQ(panelEvents, 1);
}
