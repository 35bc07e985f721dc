#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "forms/form.h"
#include "forms/headless/headless_backend.h"
#include "tests/forms/engine_fixture.h"

// A move is carried out lazily. Whatever comes after it, the screen must end
// as a window laid out from scratch in the final state shows it, and the area
// to present must take in where the control stood and where it went.
namespace {

using forms::Bitmap;
using forms::Rect;

// A window with a panel that shows a picture and has a label on it, and a
// surface beside the panel that the panel's moves never reach.
struct Window {
    explicit Window(forms::Point panelAt)
        : form(backend, forms::WindowSettings{"test", {80, 60}, {0, 0}, Bitmap(32, 32)}),
          panel(form.addPictureBox(nullptr, "panel", {panelAt.x, panelAt.y, 0, 0})),
          label(form.addLabel(&panel, "label", {3, 4, 8, 5}, "", forms::LabelStyle{{"face", 4, false}})),
          other(form.addPictureBox(nullptr, "other", {52, 30, 20, 20}))
    {
        panel.setPicture(pattern(30, 20));
        label.setCaption("x");
        form.runDeferredWork();
    }

    forms::headless::HeadlessBackend backend;
    forms::Form form;
    forms::PictureBox& panel;
    forms::Label& label;
    forms::PictureBox& other;
};

struct Case {
    const char* after;
    std::function<void(Window&)> apply;
};

const Case kCases[] = {
    {"nothing", [](Window&) {}},
    {"another control resized", [](Window& w) { w.other.resize(25, 8); }},
    {"another control hidden", [](Window& w) { w.other.hide(); }},
    {"a control added over the panel", [](Window& w) { w.form.addPictureBox(nullptr, "new", {0, 0, 16, 16}); }},
    {"another control's chrome redrawn", [](Window& w) { w.other.setBackground(forms::rgb(200, 0, 0)); }},
    {"another control moved", [](Window& w) { w.other.move(46, 36); }},
    {"the panel's child moved", [](Window& w) { w.label.move(9, 2); }},
    {"the panel given a smaller picture", [](Window& w) { w.panel.setPicture(pattern(12, 9)); }},
    {"the window grown", [](Window& w) { w.form.resizeClient(100, 75); }},
    {"a caption shown", [](Window& w) {
         w.label.setCaption("y");
         w.label.refresh();
     }},
};

TEST(CompositorTest, WhatFollowsAPendingMoveEndsAsAFreshLayout)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.after);
        Window moved({10, 10});
        moved.form.takeChangedArea();
        const Rect before = moved.form.screenRect(moved.panel);
        // Down, then to the side: one joined move.
        moved.panel.setTop(11);
        moved.panel.setLeft(12);
        c.apply(moved);
        const Rect changed = moved.form.takeChangedArea();
        const Rect passed = before.united(moved.form.screenRect(moved.panel));
        EXPECT_EQ(changed.united(passed), changed) << "the move's area is not all presented";

        Window fresh({12, 11});
        c.apply(fresh);
        EXPECT_TRUE(moved.form.screen() == fresh.form.screen());
    }
}

}  // namespace
