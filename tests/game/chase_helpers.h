#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/drawing.h"
#include "tests/game/game_fixture.h"

// What the chase tests share: the places of the scene, the scene built from
// the holders' pictures by the drawing rules, and a fixture that opens the
// game and reads its screen.
namespace chase_test {

using forms::Bitmap;
using forms::Pixel;
using forms::Rect;

// The ground red of the street; every box the game fills has this colour.
inline constexpr Pixel kGround = forms::rgb(255, 0, 0);

// Places on the game screen, in the coordinates of its drawing area.
inline constexpr Rect kWholeScene{0, 0, 640, 480};
inline constexpr Rect kLeftWallRegion{0, 75, 215, 405};
inline constexpr Rect kRightWallRegion{407, 150, 233, 330};
inline constexpr Rect kWomanBox{270, 140, 100, 200};
inline constexpr Rect kPursuerBoxes[3] = {{42, 127, 102, 353}, {238, 338, 153, 142}, {465, 169, 175, 311}};
// The columns and rows that the lost animation draws on.
inline constexpr Rect kLostBand{210, 0, 200, 280};

inline void fillArea(Bitmap& onto, const Rect& area, Pixel colour)
{
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            onto.set(x, y, colour);
}

// Copies `area` of `from` to the same place in `onto`.
inline void copySamePlace(Bitmap& onto, const Bitmap& from, const Rect& area)
{
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            onto.set(x, y, from.at(x, y));
}

// Copies the whole of `picture` to (left, top) in `onto`.
inline void copyWhole(Bitmap& onto, const Bitmap& picture, int left, int top)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            onto.set(left + x, top + y, picture.at(x, y));
}

// The scene that the game state stands for: the street, each wall standing
// (the street picture) or gone (ground red), the woman's walking picture for
// `dist` unless another picture of her is given, and the pursuer at his place,
// from the picture whose wall matches his side's wall.
inline Bitmap expectedScene(const Form1& form, const GameState& state, const Bitmap* woman = nullptr)
{
    Bitmap scene = form.bp0.picture();
    if (state.wallGoneL != 0)
        fillArea(scene, kLeftWallRegion, kGround);
    if (state.wallGoneR != 0)
        fillArea(scene, kRightWallRegion, kGround);
    copyWhole(scene, woman ? *woman : form.pt[state.dist].picture(), kWomanBox.x, kWomanBox.y);
    if (state.pos == 0)
        copySamePlace(scene, (state.wallGoneL != 0 ? form.bp2 : form.bp1).picture(), kPursuerBoxes[0]);
    else if (state.pos == 1)
        copySamePlace(scene, form.bp1.picture(), kPursuerBoxes[1]);
    else if (state.pos == 2)
        copySamePlace(scene, (state.wallGoneR != 0 ? form.bp2 : form.bp1).picture(), kPursuerBoxes[2]);
    return scene;
}

// The same scene with the woman looking back.
inline Bitmap expectedSceneLookingBack(const Form1& form, const GameState& state)
{
    return expectedScene(form, state, &form.ptn[state.dist].picture());
}

// One frame of the lost animation over `scene`: the band above `top` in ground
// red, and from `top` down to row 279 the lost picture stretched to `height`
// rows, each pixel taken from the picture's pixel under its centre.
inline Bitmap expectedLostFrame(const Bitmap& scene, const Bitmap& lost, int top, int height)
{
    Bitmap frame = scene;
    for (int y = kLostBand.y; y < kLostBand.bottom(); ++y) {
        for (int x = kLostBand.x; x < kLostBand.right(); ++x) {
            if (y < top) {
                frame.set(x, y, kGround);
                continue;
            }
            const int sourceY = ((y - top) * 2 + 1) * lost.height() / (2 * height);
            const int sourceX = ((x - kLostBand.x) * 2 + 1) * lost.width() / (2 * kLostBand.width);
            frame.set(x, y, lost.at(sourceX, sourceY));
        }
    }
    return frame;
}

// A picture in which no two pixels are alike, nor alike to the pixel at the
// same place of another holder's picture, and none is ground red: a copy from
// the wrong holder, from the wrong place, or left out shows at once.
inline Bitmap tellTalePicture(int holder, int width, int height)
{
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y,
                        forms::rgb(std::uint8_t((x + 5 * holder) & 0xFF), std::uint8_t(y & 0xFF),
                                   std::uint8_t(0x80 | ((x >> 8) << 5) | ((y >> 8) << 4) | (holder & 0x0F))));
    return picture;
}

// The holders' pictures a test runs with: the game's own, or tell-tale ones
// that show any mix-up of holders or places.
enum class Art { Builtin, TellTale };

// `count` chase ticks on which she neither looks back nor cries out.
inline std::vector<float> quietTicks(int count) { return std::vector<float>(std::size_t(2 * count), 0.5f); }

// The whole game on the headless backend, opened and read as the chase tests need.
class ChaseTest : public GameTest {
protected:
    // Builds the window and runs its Load handler, with the holders' pictures
    // replaced before anything is drawn when `art` asks for tell-tale ones.
    Form1& launch(Art art = Art::TellTale)
    {
        form = std::make_unique<Form1>(backend);
        driver = std::make_unique<forms::headless::Driver>(backend, *form);
        if (art == Art::TellTale)
            giveHoldersTellTalePictures();
        form->load();
        return *form;
    }

    // The window once the opening is over, before the chase clock's first tick.
    Form1& openGame(Art art = Art::TellTale)
    {
        launch(art);
        finishOpening();
        return *form;
    }

    // The window after the first chase tick, the set-up of the chase.
    Form1& startChase(Art art = Art::TellTale)
    {
        openGame(art);
        useDraws(quietTicks(1));
        driver->advance(100);
        EXPECT_EQ(form->state.playing, 1);
        return *form;
    }

    // Tell-tale pictures that still keep the two promises of the game's own
    // pictures that the drawing relies on: the street is ground red where the
    // pursuer stands at the centre, so erasing him there restores it; and
    // where his centre box takes in the two bottom rows of the woman's box,
    // both her pictures and his are ground red, so the order of drawing the
    // two does not show.
    void giveHoldersTellTalePictures()
    {
        const Rect overlap{kWomanBox.x, kPursuerBoxes[1].y, kWomanBox.width, kWomanBox.bottom() - kPursuerBoxes[1].y};
        int holder = 0;
        for (forms::PictureBox* box : {&form->bp0, &form->bp1, &form->bp2}) {
            Bitmap picture = tellTalePicture(++holder, 640, 480);
            fillArea(picture, box == &form->bp0 ? kPursuerBoxes[1] : overlap, kGround);
            box->setPicture(std::move(picture));
        }
        form->pov.setPicture(tellTalePicture(++holder, 200, 100));
        for (int i = 0; i < 6; ++i) {
            for (forms::PictureBox* box : {&form->pt[i], &form->ptn[i]}) {
                Bitmap picture = tellTalePicture(++holder, 100, 200);
                fillArea(picture, overlap.translated(-kWomanBox.x, -kWomanBox.y), kGround);
                box->setPicture(std::move(picture));
            }
        }
    }

    std::size_t drawsLeft() const { return form->random().drawsLeft(); }

    // The mouse on the game screen, in the coordinates of its drawing area.
    void pressPm(int x, int y = 240, int button = forms::kLeftButton, int shift = 0)
    {
        driver->press(x + 2, y + 2, button, shift);
    }
    void doubleClickPm(int x, int y = 240) { driver->doubleClick(x + 2, y + 2); }
    void movePm(int x, int y = 240) { driver->move(x + 2, y + 2); }

    // The platform asks the game screen to paint itself again, as it does when
    // a window that lay over it goes away: the story panel stands in for one.
    void repaintPm()
    {
        const bool shown = form->P1.isVisible();
        form->P1.show();
        form->P1.hide();
        form->runDeferredWork();
        if (shown)
            form->P1.show();
    }

    // Calls `after` each time `timer` has ticked and its handler has run.
    static void watchTicks(forms::Timer& timer, std::function<void()> after)
    {
        auto handler = timer.onTimer;
        timer.onTimer = [handler, after] {
            handler();
            after();
        };
    }

    // Whether a pixel of the game screen lies under a control that stands over
    // it: the meters, the restart button when shown, the story panel when shown.
    bool underControl(int x, int y) const
    {
        const forms::Control* const onScreen[] = {&form->lbd, &form->lb0, &form->CM2};
        for (const forms::Control* control : onScreen)
            if (control->isVisible() && control->bounds().contains(x, y))
                return true;
        return form->P1.isVisible() && form->screenRect(form->P1).contains(x + 2, y + 2);
    }

    // Compares the pixels of the game screen within `area` that no control
    // covers with the same pixels of `expected`, a picture of the whole screen.
    testing::AssertionResult pmShows(const Bitmap& expected, const Rect& area = kWholeScene) const
    {
        int wrong = 0;
        std::ostringstream first;
        for (int y = area.y; y < area.bottom(); ++y) {
            for (int x = area.x; x < area.right(); ++x) {
                if (underControl(x, y))
                    continue;
                const Pixel actual = pmPixel(x, y), wanted = expected.at(x, y);
                if (actual != wanted && wrong++ == 0)
                    first << "first at (" << x << ", " << y << "): 0x" << std::hex << actual << " in place of 0x"
                          << wanted;
            }
        }
        if (wrong == 0)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << wrong << " pixels differ; " << first.str();
    }

    // Whether the woman's box shows `picture`.
    testing::AssertionResult womanShows(const Bitmap& picture) const
    {
        Bitmap expected(640, 480);
        copyWhole(expected, picture, kWomanBox.x, kWomanBox.y);
        return pmShows(expected, kWomanBox);
    }

    // The game screen's drawing area as it stands on the screen.
    Bitmap pmOnScreen() const { return form->screen().cropped({2, 2, 640, 480}); }
};

template <class Param>
class ChaseTestWithParam : public ChaseTest, public testing::WithParamInterface<Param> {};

// Field by field, so that a failure names what differs.
inline testing::AssertionResult sameState(const GameState& actual, const GameState& expected)
{
    std::ostringstream differences;
    auto check = [&](const char* name, std::int16_t a, std::int16_t e) {
        if (a != e)
            differences << " " << name << " " << a << " (not " << e << ")";
    };
    check("dist", actual.dist, expected.dist);
    check("playing", actual.playing, expected.playing);
    check("wallGoneL", actual.wallGoneL, expected.wallGoneL);
    check("wallGoneR", actual.wallGoneR, expected.wallGoneR);
    check("pos", actual.pos, expected.pos);
    check("stepTicks", actual.stepTicks, expected.stepTicks);
    check("wariness", actual.wariness, expected.wariness);
    check("love", actual.love, expected.love);
    if (differences.str().empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the game state differs:" << differences.str();
}

}  // namespace chase_test
