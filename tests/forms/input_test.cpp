/*
 * Feeds mouse input to the form, directly or through the driver, and checks which control's
 * handler hears it and with what arguments. The fixture hooks the surface's handlers so that each
 * one appends a line of text to a shared list, and most tests compare that list with the expected
 * sequence. Input positions are client coordinates, while the handlers receive drawing
 * coordinates, which on the surface are 2 less each way.
 */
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
    // The drawing area is 40x30 and starts at client (2, 2), so (41, 31) is its last pixel and
    // arrives as 39,29.
    form.mouseDown(41, 31, forms::kRightButton, 1, 1);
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
    // The last argument is the click count: 1 and 3 arrive as a press, 2 as a double click alone.
    form.mouseDown(10, 10, forms::kLeftButton, 1);
    form.mouseUp(10, 10, forms::kLeftButton);
    form.mouseDown(10, 10, forms::kLeftButton, 2);
    form.mouseUp(10, 10, forms::kLeftButton);
    form.mouseDown(10, 10, forms::kLeftButton, 3);  // a third quick click is a press again
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 0 8,8", "double", "down 1 0 8,8"}));
}

TEST_F(InputTest, ButtonClicksOnReleaseOverItAndEachQuickClickCounts)
{
    forms::Button& button = form.addButton(&screenBox, "button", {4, 10, 12, 8}, "ok", {"face", 4, false});
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    driver.click(button);
    // Arrives as the second press of a double click, yet its release counts as a full click. With
    // the driver's click that makes two; the press let go at (40, 40) adds none.
    form.mouseDown(12, 15, forms::kLeftButton, 2);
    form.mouseUp(12, 15, forms::kLeftButton);
    form.mouseDown(12, 15, forms::kLeftButton, 1);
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
