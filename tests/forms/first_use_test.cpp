// Work the engine leaves until it is needed: a picture made on its first read,
// a caption rendered when it is first drawn, and a window laid out once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/drawing.h"
#include "forms/form.h"
#include "forms/headless/headless_backend.h"
#include "tests/forms/engine_fixture.h"
#include "tests/forms/counting_text.h"

using forms::Bitmap;
using forms::Pixel;
using forms::Rect;

namespace {

const forms::LabelStyle kStyle{{"face", 4, false}};

class FirstUseTest : public ::testing::Test {
protected:
    FirstUseTest() : form(backend, forms::WindowSettings{"test", {60, 50}, {0, 0}, Bitmap(32, 32)})
    {
        backend.setTextRenderer(text);
    }

    // A surface whose picture is made by a counted maker.
    forms::PictureBox& lazyHolder(Rect bounds, int width, int height, bool visible = true)
    {
        forms::PictureBox& box = form.addPictureBox(nullptr, "holder", bounds, visible);
        box.setPicture({width, height}, [this, width, height] {
            ++made;
            return pattern(width, height);
        });
        return box;
    }

    CountingText text;
    forms::headless::HeadlessBackend backend;
    forms::Form form;
    int made = 0;
};

TEST_F(FirstUseTest, PictureIsMadeOnItsFirstReadAndOnlyThen)
{
    struct Case {
        const char* use;
        std::function<void(forms::PictureBox& target, forms::PictureBox& holder)> read;
    };
    const Case cases[] = {
        {"a block copy", [](auto& target, auto& holder) { forms::BitBlt(target, 0, 0, 4, 4, holder, 3, 2, forms::SRCCOPY); }},
        {"a stretched copy",
         [](auto& target, auto& holder) { forms::StretchBlt(target, 0, 0, 8, 8, holder, 3, 2, 4, 4, forms::SRCCOPY); }},
        {"its chrome drawn",
         [](auto&, auto& holder) {
             holder.move(20, 10);
             holder.form().screen();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        made = 0;
        forms::headless::HeadlessBackend files;
        forms::Form window(files, forms::WindowSettings{"test", {60, 50}, {0, 0}, Bitmap(32, 32)});
        forms::PictureBox& holder = window.addPictureBox(nullptr, "holder", {100, 100, 0, 0});
        holder.setPicture({12, 10}, [this] {
            ++made;
            return pattern(12, 10);
        });
        forms::PictureBox& target = window.addPictureBox(nullptr, "target", {0, 0, 14, 14});
        window.load();

        // Its size is the surface's at once; laying out and drawing the
        // window make nothing while it lies outside.
        EXPECT_EQ(holder.width(), 16);
        EXPECT_EQ(holder.height(), 14);
        EXPECT_TRUE(holder.hasPicture());
        window.screen();
        EXPECT_EQ(made, 0);
        EXPECT_FALSE(holder.isPictureMade());

        c.read(target, holder);
        EXPECT_EQ(made, 1);
        EXPECT_TRUE(holder.isPictureMade());
        EXPECT_EQ(holder.picture(), pattern(12, 10));
        c.read(target, holder);
        EXPECT_EQ(made, 1);
    }
}

TEST_F(FirstUseTest, CopiesFromAMadePictureMatchThoseFromAWholeOne)
{
    forms::PictureBox& target = form.addPictureBox(nullptr, "target", {0, 0, 44, 34});
    forms::PictureBox& lazy = lazyHolder({100, 100, 0, 0}, 12, 10);
    forms::PictureBox& whole = form.addPictureBox(nullptr, "whole", {100, 200, 0, 0});
    whole.setPicture(pattern(12, 10));
    form.load();

    auto copiesFrom = [&](const forms::PictureBox& source) {
        forms::fillBox(target, 0, 0, 40, 30, forms::rgb(1, 2, 3));
        forms::BitBlt(target, 1, 1, 12, 10, source, 0, 0, forms::SRCCOPY);
        forms::StretchBlt(target, 15, 1, 24, 20, source, 0, 0, 12, 10, forms::SRCCOPY);
        return form.screen().cropped({0, 0, 44, 34});
    };
    const Bitmap fromLazy = copiesFrom(lazy);
    EXPECT_EQ(copiesFrom(whole), fromLazy);
    EXPECT_EQ(fromLazy.at(2 + 1 + 3, 2 + 1 + 4), pattern(12, 10).at(3, 4));
}

TEST_F(FirstUseTest, CopyThatLandsOnNoVisiblePixelMakesNothing)
{
    forms::PictureBox& target = form.addPictureBox(nullptr, "target", {0, 0, 44, 34});
    forms::PictureBox& holder = lazyHolder({100, 100, 0, 0}, 12, 10);
    forms::PictureBox& cover = form.addPictureBox(nullptr, "cover", {0, 0, 30, 30});
    form.load();

    forms::BitBlt(target, 0, 0, 12, 10, holder, 0, 0, forms::SRCCOPY);     // under the cover
    forms::BitBlt(target, 30, 20, 12, 10, holder, 20, 0, forms::SRCCOPY);  // past the picture
    forms::StretchBlt(target, 0, 0, 24, 20, holder, 0, 0, 12, 10, forms::SRCCOPY);
    forms::StretchBlt(target, 30, 20, 8, 8, holder, 12, 10, 4, 4, forms::SRCCOPY);
    EXPECT_EQ(made, 0);

    cover.hide();
    form.runDeferredWork();
    forms::BitBlt(target, 0, 0, 12, 10, holder, 0, 0, forms::SRCCOPY);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(form.screen().at(2 + 3, 2 + 4), pattern(12, 10).at(3, 4));
}

TEST_F(FirstUseTest, ReplacedOrClearedPictureIsNeverMade)
{
    forms::PictureBox& replaced = lazyHolder({10, 10, 0, 0}, 12, 10, false);
    forms::PictureBox& cleared = lazyHolder({20, 20, 0, 0}, 12, 10, false);
    replaced.setPicture(pattern(5, 4));
    cleared.clearPicture();
    replaced.show();
    cleared.show();
    form.load();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(replaced.width(), 9);
    EXPECT_EQ(form.screen().at(10 + 2 + 1, 10 + 2 + 1), pattern(5, 4).at(1, 1));
    EXPECT_FALSE(cleared.hasPicture());
    EXPECT_EQ(form.screen().at(20 + 2 + 1, 20 + 2 + 1), cleared.background());
}

TEST_F(FirstUseTest, MakerOfTheWrongSizeIsAnError)
{
    forms::PictureBox& holder = form.addPictureBox(nullptr, "holder", {100, 100, 0, 0});
    holder.setPicture({12, 10}, [] { return pattern(12, 9); });
    EXPECT_THROW(holder.picture(), std::logic_error);
    EXPECT_FALSE(holder.isPictureMade());
}

TEST_F(FirstUseTest, CaptionIsRenderedWhenFirstDrawnAndNotWhileHidden)
{
    forms::PictureBox& panel = form.addPictureBox(nullptr, "panel", {0, 0, 44, 34});
    forms::Label& shown = form.addLabel(&panel, "shown", {0, 0, 20, 8}, "shown", kStyle);
    forms::Label& hidden = form.addLabel(&panel, "hidden", {0, 10, 20, 8}, "hidden", kStyle, false);
    form.addButton(&panel, "button", {0, 20, 20, 10}, "button", kStyle.font);
    form.addButton(nullptr, "outside", {70, 0, 20, 10}, "outside", kStyle.font);
    // Nothing is drawn while the window is being built.
    EXPECT_TRUE(text.rendered.empty());

    form.load();
    EXPECT_EQ(text.rendered, (std::map<std::string, int>{{"shown", 1}, {"button", 1}}));

    // A hidden label takes new captions without rendering them; it renders
    // the one it shows, once, when it is shown.
    hidden.setCaption("second");
    form.runDeferredWork();
    hidden.setCaption("third");
    form.runDeferredWork();
    EXPECT_EQ(text.rendered.count("second") + text.rendered.count("third"), 0u);
    hidden.show();
    EXPECT_EQ(text.rendered["third"], 1);
    EXPECT_EQ(hidden.shownCaption(), "third");

    // Drawn again, a caption is not rendered again; a new one is.
    panel.hide();
    panel.show();
    shown.setCaption("changed");
    form.runDeferredWork();
    EXPECT_EQ(text.rendered["shown"], 1);
    EXPECT_EQ(text.rendered["changed"], 1);
}

// The same window built in steps, with the screen read after every step or
// only at the end, shows the same pixels and asks for the same repaints.
TEST_F(FirstUseTest, WindowLaidOutOnceMatchesOneLaidOutAtEveryStep)
{
    struct Built {
        Bitmap screen;
        int paints = 0;
        int made = 0;
        int madeBeforeLoad = 0;
    };
    auto build = [](bool readAtEveryStep) {
        Built built;
        forms::headless::HeadlessBackend files;
        forms::Form window(files, forms::WindowSettings{"test", {60, 50}, {0, 0}, Bitmap(32, 32)});
        auto step = [&] {
            if (readAtEveryStep)
                window.screen();
        };
        forms::PictureBox& back = window.addPictureBox(nullptr, "back", {0, 0, 44, 34});
        back.onPaint = [&] {
            forms::fillBox(back, 0, 0, 40, 30, forms::rgb(0, 200, 0));
            ++built.paints;
        };
        step();
        window.addLabel(&back, "meter", {4, 4, 20, 8}, "meter", kStyle);
        step();
        forms::PictureBox& panel = window.addPictureBox(nullptr, "panel", {0, 0, 30, 20});
        step();
        panel.setPicture({20, 16}, [&] {
            ++built.made;
            return pattern(20, 16);
        });
        step();
        window.addButton(&panel, "next", {2, 8, 14, 8}, "next", kStyle.font);
        step();
        forms::PictureBox& hidden = window.addPictureBox(nullptr, "hidden", {30, 30, 10, 10}, false);
        step();
        hidden.move(35, 25);
        step();
        panel.move(6, 4);
        step();
        window.resizeClient(70, 50);
        built.madeBeforeLoad = built.made;
        window.load();
        built.screen = window.screen();
        return built;
    };
    const Built stepwise = build(true);
    const Built once = build(false);
    EXPECT_EQ(once.screen, stepwise.screen);
    EXPECT_EQ(once.screen.at(6 + 2 + 5, 4 + 2 + 1), pattern(20, 16).at(5, 1));
    EXPECT_EQ(once.screen.at(2 + 30, 2 + 28), forms::rgb(0, 200, 0));
    EXPECT_EQ(once.paints, 1);
    EXPECT_EQ(stepwise.paints, 1);
    // Built in one go, nothing is drawn before the window is loaded.
    EXPECT_EQ(once.madeBeforeLoad, 0);
    EXPECT_EQ(stepwise.madeBeforeLoad, 1);
    EXPECT_EQ(once.made, 1);
}

}  // namespace
