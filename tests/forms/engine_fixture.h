#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "forms/drawing.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/headless/headless_backend.h"

// A picture each pixel of which differs from every other.
inline forms::Bitmap pattern(int width, int height)
{
    forms::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y, forms::rgb(std::uint8_t(10 + x), std::uint8_t(10 + y), 77));
    return picture;
}

// A small window for engine tests: a surface `screenBox` at (0, 0) whose
// drawing area starts at client (2, 2), a label on it, and a `holder` outside
// the window whose picture tells every pixel apart.
class EngineTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 50;

    EngineTest()
        : form(backend, forms::WindowSettings{"test", {kWidth, kHeight}, {0, 0}, forms::Bitmap(32, 32)}),
          holder(form.addPictureBox(nullptr, "holder", {100, 100, 0, 0})),
          screenBox(form.addPictureBox(nullptr, "screenBox", {0, 0, 44, 34})),
          label(form.addLabel(&screenBox, "label", {20, 0, 10, 6}, "", forms::LabelStyle{{"face", 4, false}})),
          driver(backend, form)
    {
        holder.setPicture(pattern(10, 10));
        form.runDeferredWork();
    }

    // The screen pixel under a point of the surface's drawing area.
    forms::Pixel at(int x, int y) { return form.screen().at(x + 2, y + 2); }

    forms::headless::HeadlessBackend backend;
    forms::Form form;
    forms::PictureBox& holder;
    forms::PictureBox& screenBox;
    forms::Label& label;
    forms::headless::Driver driver;
};
