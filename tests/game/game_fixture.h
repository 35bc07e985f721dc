#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chase/form1.h"
#include "forms/headless/headless_backend.h"

// The whole game on the headless backend: a virtual clock, slides and cursors
// held in memory, and a fixed sequence of random draws when a test gives one.
class GameTest : public ::testing::Test {
protected:
    static constexpr int kSlideWidth = 640;
    static constexpr int kSlideHeight = 480;

    GameTest()
    {
        for (int i = 1; i <= 3; ++i)
            backend.addPicture("op" + std::to_string(i) + ".bmp", slide(i));
        for (const char* name : {"l.ico", "r.ico", "ue.ico", "cent.ico"})
            backend.addCursor(name, forms::CursorPicture{forms::Bitmap(32, 32, forms::rgb(255, 255, 255)), {16, 16}});
    }

    // A slide of one colour, told apart by its number.
    static forms::Bitmap slide(int number)
    {
        return forms::Bitmap(kSlideWidth, kSlideHeight, forms::rgb(std::uint8_t(40 * number), 200, 100));
    }

    // Builds the window and runs its Load handler, as the program does.
    Form1& start()
    {
        form = std::make_unique<Form1>(backend);
        driver = std::make_unique<forms::headless::Driver>(backend, *form);
        form->load();
        return *form;
    }

    // Draws from now on come from this list, in order.
    void useDraws(std::vector<float> draws) { form->random().useSequence(std::move(draws)); }

    // The three presses of the next button, with the shake kept still.
    void finishOpening()
    {
        for (int i = 0; i < 3; ++i)
            form->Command1_Click();
        form->runDeferredWork();
    }

    // A pixel of the game screen's drawing area, as it stands on the screen.
    forms::Pixel pmPixel(int x, int y) const { return form->screen().at(x + 2, y + 2); }

    forms::headless::HeadlessBackend backend;
    std::unique_ptr<Form1> form;
    std::unique_ptr<forms::headless::Driver> driver;
};
