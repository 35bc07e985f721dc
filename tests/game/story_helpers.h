#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/game_fixture.h"

// The story panel's tests: slides whose every pixel tells its place and its
// slide apart, the ending's drawing as the panel should show it, and a check
// of the screen against a picture in the panel's drawing coordinates.
class StoryTest : public GameTest {
protected:
    static constexpr forms::Pixel kRed = forms::rgb(255, 0, 0);
    // The panel as the ending sizes it, and its drawing area.
    static constexpr forms::Rect kEndingPanel{0, 0, 644, 488};
    static constexpr forms::Rect kEndingDrawing{0, 0, 640, 484};
    // Where each of the three frames lies in the ending picture; each is
    // copied over the square of the lips at (296, 194).
    static constexpr forms::Point kFrame1{12, 16};
    static constexpr forms::Point kFrame2{11, 118};
    static constexpr forms::Point kFrame3{9, 229};
    static constexpr forms::Point kLips{296, 194};
    static constexpr int kFrameSize = 90;

    StoryTest()
    {
        for (int i = 1; i <= 3; ++i)
            backend.addPicture("op" + std::to_string(i) + ".bmp", patternedSlide(i));
    }

    // No two neighbouring pixels of a slide are alike, and no pixel of one
    // slide is found in another (their blue ranges do not meet).
    static forms::Bitmap patternedSlide(int number, int width = kSlideWidth, int height = kSlideHeight)
    {
        forms::Bitmap picture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.set(x, y,
                            forms::rgb(std::uint8_t(x * 7 + y), std::uint8_t(y * 3 + x / 2),
                                       std::uint8_t(60 * number + (x + y) % 50)));
        return picture;
    }

    // The fields of the game state, to compare at once.
    static std::array<std::int16_t, 8> fieldsOf(const GameState& s)
    {
        return {s.dist, s.playing, s.wallGoneL, s.wallGoneR, s.pos, s.stepTicks, s.wariness, s.love};
    }

    // Where the panel stands: its left, then its top.
    forms::Point panelPlace() const { return {form->P1.left(), form->P1.top()}; }

    // A click on the shortcut to the ending, as the engine delivers it.
    void clickCommand2()
    {
        form->Command2_Click();
        form->runDeferredWork();
    }

    // `pairs` shake steps, each a draw for the top and then one for the left:
    // 0.75 steps down or right, 0.25 up or left.
    static std::vector<float> shakeDraws(std::initializer_list<std::pair<float, float>> pairs)
    {
        std::vector<float> draws;
        for (const auto& [top, left] : pairs) {
            draws.push_back(top);
            draws.push_back(left);
        }
        return draws;
    }

    // The ending's drawing on the panel, in its drawing coordinates: the red
    // ground, the right part of the ending picture, perhaps one frame over the
    // lips, and the panel's own background below the ground. The controls
    // shown on the panel are laid over it as the screen shows them.
    forms::Bitmap endingPicture(std::optional<forms::Point> frameFrom) const
    {
        const forms::Bitmap& ending = form->Pe.picture();
        forms::Bitmap picture(kEndingDrawing.width, kEndingDrawing.height, form->P1.background());
        picture.fill({0, 0, 640, 480}, kRed);
        picture.copyFrom(ending, {240, 0, 400, 480}, 240, 0);
        if (frameFrom)
            picture.copyFrom(ending, {frameFrom->x, frameFrom->y, kFrameSize, kFrameSize}, kLips.x, kLips.y);
        overlayShownControls(picture);
        return picture;
    }

    // A slide as the panel shows it, with the controls shown on the panel.
    forms::Bitmap slideOnPanel(int number) const
    {
        forms::Bitmap picture(form->P1.width() - 4, form->P1.height() - 4, form->P1.background());
        picture.copyFrom(patternedSlide(number), patternedSlide(number).rect(), 0, 0);
        overlayShownControls(picture);
        return picture;
    }

    // Lays the engine's own drawing of each shown control on the panel over
    // `picture`, in the order they lie.
    void overlayShownControls(forms::Bitmap& picture) const
    {
        for (const forms::Control* control : form->P1.children()) {
            if (!control->isVisible())
                continue;
            forms::Bitmap chrome(control->width(), control->height());
            for (int y = 0; y < control->height(); ++y)
                control->chromeRow(y, 0, control->width(), chrome.row(y));
            picture.copyFrom(chrome, chrome.rect(), control->left(), control->top());
        }
    }

    // Whether the screen shows `expected` on the panel's drawing area, placed
    // where the panel stands now, within `area` of its drawing coordinates;
    // what lies beyond the screen's edges is left out.
    ::testing::AssertionResult panelShows(const forms::Bitmap& expected,
                                          forms::Rect area = {0, 0, 10000, 10000}) const
    {
        if (!form->P1.isVisible())
            return ::testing::AssertionFailure() << "the panel is hidden";
        const forms::Rect drawing = form->screenDrawingArea(form->P1);
        area = area.intersected(expected.rect()).intersected({0, 0, drawing.width, drawing.height});
        int wrong = 0;
        std::string first;
        for (int y = area.y; y < area.bottom(); ++y) {
            for (int x = area.x; x < area.right(); ++x) {
                const int sx = drawing.x + x, sy = drawing.y + y;
                if (!form->screen().rect().contains(sx, sy))
                    continue;
                if (form->screen().at(sx, sy) == expected.at(x, y))
                    continue;
                if (wrong++ == 0) {
                    char text[120];
                    std::snprintf(text, sizeof text, "the first at (%d, %d) of the panel: %08X, not %08X", x, y,
                                  form->screen().at(sx, sy), expected.at(x, y));
                    first = text;
                }
            }
        }
        if (wrong == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels differ with the panel at (" << form->P1.left() << ", "
                                             << form->P1.top() << "), " << first;
    }
};
