#include "tests/forms/engine_fixture.h"

using forms::Bitmap;
using forms::Pixel;
using forms::Rect;

namespace {

const Pixel kGreen = forms::rgb(0, 200, 0);

}  // namespace

class LayoutTest : public EngineTest {
protected:
    LayoutTest()
    {
        screenBox.onPaint = [this] {
            ++paints;
            // Paint everything; the engine keeps it to the area being repainted.
            forms::fillBox(screenBox, 0, 0, 40, 30, kGreen);
        };
    }

    // A panel over the surface, with a picture that tells its pixels apart.
    forms::PictureBox& addPanel()
    {
        forms::PictureBox& panel = form.addPictureBox(nullptr, "panel", {8, 6, 0, 0});
        panel.setPicture(pattern(12, 10));
        form.runDeferredWork();
        paints = 0;
        return panel;
    }

    int paints = 0;
};

TEST_F(LayoutTest, PictureSizesItsSurfaceAndTheEmptyNameClearsIt)
{
    backend.addPicture("slide.bmp", pattern(30, 20));
    forms::PictureBox& panel = form.addPictureBox(nullptr, "panel", {0, 0, 561, 449});
    panel.loadPicture("slide.bmp");
    EXPECT_EQ(panel.width(), 34);
    EXPECT_EQ(panel.height(), 24);
    EXPECT_EQ(form.screen().at(2 + 7, 2 + 5), pattern(30, 20).at(7, 5));

    panel.loadPicture("");
    EXPECT_FALSE(panel.hasPicture());
    EXPECT_EQ(panel.width(), 34);
    EXPECT_EQ(form.screen().at(2 + 7, 2 + 5), panel.background());
    EXPECT_THROW(panel.loadPicture("missing.bmp"), forms::Error);
}

TEST_F(LayoutTest, ShowingDrawsChromeAtOnceAndHidingQueuesPaintForWhatItUncovers)
{
    forms::PictureBox& panel = addPanel();
    panel.hide();
    // The uncovered part of the surface shows its background until the
    // handler returns; then its Paint handler draws there.
    EXPECT_EQ(form.screen().at(12, 10), screenBox.background());
    EXPECT_EQ(paints, 0);
    form.runDeferredWork();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(form.screen().at(12, 10), kGreen);

    // Only the uncovered area was repainted: a drawing elsewhere stands.
    forms::fillBox(screenBox, 0, 0, 40, 30, forms::rgb(1, 2, 3));
    panel.show();
    EXPECT_EQ(form.screen().at(8 + 2 + 3, 6 + 2 + 4), pattern(12, 10).at(3, 4));
    panel.hide();
    form.runDeferredWork();
    EXPECT_EQ(form.screen().at(12, 10), kGreen);
    EXPECT_EQ(at(0, 0), forms::rgb(1, 2, 3));
}

TEST_F(LayoutTest, MovingCarriesThePixelsAlongAndRepaintsOnlyWhatItUncovered)
{
    forms::PictureBox& panel = addPanel();
    // A drawing on the panel, which no chrome could bring back.
    forms::fillBox(panel, 0, 0, 12, 10, forms::rgb(9, 9, 9));
    forms::fillBox(panel, 2, 2, 3, 3, forms::rgb(200, 0, 200));
    forms::fillBox(screenBox, 0, 0, 40, 30, forms::rgb(1, 2, 3));
    const Bitmap before = form.screen();

    panel.move(11, 8);
    form.runDeferredWork();
    const Rect was = {8, 6, 16, 14}, now = {11, 8, 16, 14};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Pixel got = form.screen().at(x, y);
            if (now.contains(x, y))
                EXPECT_EQ(got, before.at(x - 3, y - 2)) << x << "," << y;
            else if (was.contains(x, y) && form.screenRect(label).contains(x, y))
                EXPECT_EQ(got, label.style().background) << x << "," << y;  // uncovered label
            else if (was.contains(x, y))
                EXPECT_EQ(got, kGreen) << x << "," << y;  // uncovered surface: repainted
            else
                EXPECT_EQ(got, before.at(x, y)) << x << "," << y;
        }
    EXPECT_EQ(paints, 1);
}

TEST_F(LayoutTest, MovingPartlyOutOfTheWindowAndBackDrawsTheLostPartFromChrome)
{
    forms::PictureBox& panel = addPanel();
    forms::fillBox(panel, 0, 0, 12, 10, forms::rgb(9, 9, 9));
    panel.move(-10, 6);
    panel.move(8, 6);
    // The part that went off the window comes back as the panel's picture; the
    // part that stayed keeps the drawing.
    EXPECT_EQ(form.screen().at(8 + 2, 6 + 2), pattern(12, 10).at(0, 0));
    EXPECT_EQ(form.screen().at(8 + 13, 6 + 2), forms::rgb(9, 9, 9));
}

TEST_F(LayoutTest, ResizingDrawsTheControlAnewAndExposesWhatItNoLongerCovers)
{
    forms::PictureBox& panel = addPanel();
    panel.resize(30, 12);
    EXPECT_EQ(form.screen().at(8 + 20, 6 + 5), panel.background());  // grown part: background
    EXPECT_EQ(form.screen().at(8 + 29, 6 + 5), forms::defaults::kLight);  // its new right border
    panel.setHeight(5);
    form.runDeferredWork();
    EXPECT_EQ(form.screen().at(12, 14), kGreen);  // the surface below shows again
}

TEST_F(LayoutTest, CaptionShowsAfterTheHandlerOrAtOnceOnRefresh)
{
    const Bitmap blank = form.screen();
    label.setCaption("ab");
    EXPECT_EQ(label.shownCaption(), "");
    EXPECT_EQ(form.screen(), blank);
    form.runDeferredWork();
    EXPECT_EQ(label.shownCaption(), "ab");
    EXPECT_NE(form.screen(), blank);

    const Bitmap two = form.screen();
    label.setCaption("");
    label.refresh();
    EXPECT_EQ(label.shownCaption(), "");
    EXPECT_EQ(form.screen(), blank);
    EXPECT_NE(two, blank);
}

TEST_F(LayoutTest, GrowingTheWindowShowsWhatLayBeyondIt)
{
    EXPECT_EQ(form.controlAt(105, 105), nullptr);
    form.resizeClient(200, 150);
    EXPECT_EQ(form.screen().width(), 200);
    EXPECT_EQ(form.screen().at(100 + 2 + 3, 100 + 2 + 4), holder.picture().at(3, 4));
    EXPECT_EQ(form.controlAt(105, 105), &holder);
    // What stood on the screen before stays.
    forms::fillBox(screenBox, 0, 0, 40, 30, forms::rgb(5, 5, 5));
    form.resizeClient(250, 150);
    EXPECT_EQ(at(0, 0), forms::rgb(5, 5, 5));
}

TEST_F(LayoutTest, ShakeStepKeepsTheDrawingAndWhatPassedUnderAControlAboveIsLost)
{
    forms::PictureBox& panel = form.addPictureBox(nullptr, "panel", {8, 6, 0, 0});
    panel.setPicture(pattern(40, 30));
    form.addPictureBox(nullptr, "above", {30, 20, 10, 10});
    forms::fillBox(panel, 0, 0, 40, 30, forms::rgb(9, 9, 9));

    // One pixel down, then one to the left, as the shake does it.
    panel.setTop(7);
    panel.setLeft(7);
    form.runDeferredWork();
    // The panel's pixel at (22, 13) of its outer box stood just above the
    // control on top, went under it halfway and came out left of it: gone, so
    // the panel's own picture shows there. Its neighbour above was never hidden.
    EXPECT_EQ(form.screen().at(7 + 22, 7 + 13), pattern(40, 30).at(20, 11));
    EXPECT_EQ(form.screen().at(7 + 22, 7 + 12), forms::rgb(9, 9, 9));
    EXPECT_EQ(form.screen().at(7 + 10, 7 + 10), forms::rgb(9, 9, 9));
}

// As under a window passing over it: a window made smaller and larger again
// shows what was drawn, also on a panel that has no Paint handler, and also
// what was drawn while it lay beyond the client area.
TEST_F(LayoutTest, ShrinkingAndGrowingAgainKeepsWhatWasDrawn)
{
    forms::PictureBox& panel = addPanel();
    forms::fillBox(screenBox, 0, 0, 40, 30, forms::rgb(5, 5, 5));
    forms::fillBox(panel, 2, 2, 6, 6, forms::rgb(9, 9, 9));
    const Bitmap before = form.screen();

    form.resizeClient(12, 9);
    EXPECT_EQ(form.clientRect(), (Rect{0, 0, 12, 9}));
    EXPECT_EQ(form.controlAt(30, 20), nullptr);  // beyond the client area
    form.resizeClient(kWidth, kHeight);
    EXPECT_EQ(form.screen(), before);
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(form.controlAt(30, 20), &screenBox);

    form.resizeClient(5, 5);
    forms::fillBox(panel, 0, 0, 12, 10, forms::rgb(7, 7, 7));
    form.resizeClient(kWidth, 20);
    form.resizeClient(kWidth, kHeight);
    EXPECT_EQ(form.screen().at(8 + 2 + 11, 6 + 2 + 9), forms::rgb(7, 7, 7));
    EXPECT_EQ(form.screen().at(8 + 2, 6 + 2), forms::rgb(7, 7, 7));
    EXPECT_EQ(at(39, 29), forms::rgb(5, 5, 5));
    EXPECT_EQ(paints, 0);
}

// Past the largest area the window has had, the new pixels are drawn by their
// owners before the resize returns: chrome, then the Paint handler.
TEST_F(LayoutTest, GrowingPastTheLargestAreaPaintsWhatWasNeverThere)
{
    forms::PictureBox& wide = form.addPictureBox(nullptr, "wide", {50, 40, 40, 30});
    int widePaints = 0;
    wide.onPaint = [&] {
        ++widePaints;
        forms::fillBox(wide, 0, 0, 36, 26, kGreen);
    };
    form.runDeferredWork();
    forms::fillBox(wide, 0, 0, 36, 26, forms::rgb(3, 3, 3));
    forms::fillBox(screenBox, 0, 0, 40, 30, forms::rgb(5, 5, 5));
    widePaints = 0;

    form.resizeClient(20, 20);
    form.resizeClient(100, 80);
    EXPECT_EQ(widePaints, 1);
    EXPECT_EQ(form.screen().at(50 + 2 + 30, 40 + 2 + 20), kGreen);  // never on screen before
    EXPECT_EQ(form.screen().at(50 + 39, 40 + 20), forms::defaults::kLight);  // its right border, from chrome
    EXPECT_EQ(at(39, 29), forms::rgb(5, 5, 5));  // kept, with no Paint of its own
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(form.controlAt(80, 60), &wide);
}
