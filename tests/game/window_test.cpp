// The window as it is created: its controls, state, stacking and holders.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/game/story_helpers.h"

namespace {

using forms::Alignment;
using forms::Control;
using forms::Font;
using forms::Pixel;
using forms::Rect;

const Font kBrush20{"ＦＡ 隷書Ｍ", 20.25, false};
// This constant serves the table and other code outside the fixture. Inside a test body the
// unqualified name finds the fixture's member of the same name first, so a change of colour has to
// be made in both places.
const Pixel kRed = forms::rgb(255, 0, 0);
const Pixel kBlack = forms::rgb(0, 0, 0);
const Pixel kBlue = forms::rgb(0, 0, 255);

// Every setting of one control as the window is created.
struct ControlSettings {
    const char* name;
    // The table is built before any form exists, so a row cannot hold a reference to a control. It
    // holds a captureless function that picks the control out of whichever form a test passes in.
    Control& (*of)(Form1&);
    const char* container;  // "" for the window itself
    Rect bounds;
    bool shown;
    // An empty optional does not mean the same for every kind. A label is compared with all of its
    // text settings, so a row without one would fail, while a button's font and a picture box's
    // background are compared only when the row gives them.
    std::optional<std::string> caption = {};  // labels and buttons
    std::optional<Font> font = {};            // where the game names one
    std::optional<Alignment> alignment = {};  // labels
    std::optional<Pixel> background = {};     // labels and the two screens
    std::optional<Pixel> foreground = {};     // labels
    // False is checked too: a picture box whose row leaves this out must have no picture.
    bool holder = false;                      // carries a built-in picture
};

// Rows are filled by position, so a holder's row needs five empty braces to get past the text and
// colour settings to its last flag. Bounds are relative to the container named in the row, not to
// the window.
const ControlSettings kControls[] = {
    {"pm", [](Form1& f) -> Control& { return f.pm; }, "", {0, 0, 644, 484}, true, {}, {}, {}, forms::defaults::kFace},
    {"lbd", [](Form1& f) -> Control& { return f.lbd; }, "pm", {72, 8, 153, 33}, true, "Label1", kBrush20,
     Alignment::Left, kRed, forms::defaults::kText},
    {"lb0", [](Form1& f) -> Control& { return f.lb0; }, "pm", {424, 8, 209, 33}, true, "", kBrush20, Alignment::Left,
     kRed, forms::defaults::kText},
    {"CM2", [](Form1& f) -> Control& { return f.CM2; }, "pm", {480, 88, 89, 41}, false, "復活",
     Font{"ＦＡ 隷書Ｍ", 27.75, false}},
    {"P1", [](Form1& f) -> Control& { return f.P1; }, "", {0, 0, 561, 449}, true, {}, {}, {}, forms::defaults::kFace},
    {"Command1", [](Form1& f) -> Control& { return f.Command1; }, "P1", {496, 424, 105, 33}, true, "次・・・",
     Font{"ＦＡ 隷書Ｍ", 14.25, false}},
    {"Label1", [](Form1& f) -> Control& { return f.Label1; }, "P1", {16, 8, 457, 33}, false,
     "\u3000やっと二人きりになれたね・・・", kBrush20, Alignment::Left, kRed, forms::defaults::kText},
    {"Label2(2)", [](Form1& f) -> Control& { return f.Label2[2]; }, "P1", {16, 376, 161, 17}, false,
     "[クインベル] the end", Font{"ＦＡ 隷書Ｍ", 11.25, false}, Alignment::Centre, kRed, kBlack},
    {"Label2(0)", [](Form1& f) -> Control& { return f.Label2[0]; }, "P1", {16, 408, 161, 17}, false,
     "PRODUCED BY VORANEK", Font{"ＭＳ Ｐゴシック", 9, true}, Alignment::Centre, kRed, kBlack},
    {"Label2(1)", [](Form1& f) -> Control& { return f.Label2[1]; }, "P1", {16, 424, 161, 17}, false,
     "SUPPORTED BY Q8R", Font{"ＭＳ Ｐゴシック", 9, true}, Alignment::Centre, kRed, forms::defaults::kText},
    {"Command2", [](Form1& f) -> Control& { return f.Command2; }, "", {648, 64, 25, 33}, true, "Command2"},
    {"Command3", [](Form1& f) -> Control& { return f.Command3; }, "", {648, 112, 25, 41}, true, "Command3"},
    {"Pe", [](Form1& f) -> Control& { return f.Pe; }, "", {8, 512, 644, 484}, false, {}, {}, {}, {}, {}, true},
    {"bp1", [](Form1& f) -> Control& { return f.bp1; }, "", {8, 528, 644, 484}, true, {}, {}, {}, {}, {}, true},
    {"bp0", [](Form1& f) -> Control& { return f.bp0; }, "", {24, 528, 644, 484}, true, {}, {}, {}, {}, {}, true},
    {"bp2", [](Form1& f) -> Control& { return f.bp2; }, "", {24, 584, 644, 484}, true, {}, {}, {}, {}, {}, true},
    {"pov", [](Form1& f) -> Control& { return f.pov; }, "", {680, 104, 204, 104}, true, {}, {}, {}, {}, {}, true},
    {"pt(0)", [](Form1& f) -> Control& { return f.pt[0]; }, "", {696, 16, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"pt(1)", [](Form1& f) -> Control& { return f.pt[1]; }, "", {712, 32, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"pt(2)", [](Form1& f) -> Control& { return f.pt[2]; }, "", {728, 40, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"pt(3)", [](Form1& f) -> Control& { return f.pt[3]; }, "", {736, 48, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"pt(4)", [](Form1& f) -> Control& { return f.pt[4]; }, "", {752, 64, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"pt(5)", [](Form1& f) -> Control& { return f.pt[5]; }, "", {768, 80, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"ptn(0)", [](Form1& f) -> Control& { return f.ptn[0]; }, "", {704, 296, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"ptn(1)", [](Form1& f) -> Control& { return f.ptn[1]; }, "", {712, 304, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"ptn(2)", [](Form1& f) -> Control& { return f.ptn[2]; }, "", {720, 312, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"ptn(3)", [](Form1& f) -> Control& { return f.ptn[3]; }, "", {728, 320, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"ptn(4)", [](Form1& f) -> Control& { return f.ptn[4]; }, "", {736, 328, 104, 204}, true, {}, {}, {}, {}, {}, true},
    {"ptn(5)", [](Form1& f) -> Control& { return f.ptn[5]; }, "", {760, 344, 104, 204}, true, {}, {}, {}, {}, {}, true},
};

// Whether every screen pixel that `control` owns shows its own drawing; a
// control that owns none fails. A label takes no mouse events, so each of its
// pixels on the screen counts as its own.
::testing::AssertionResult showsItsOwnDrawing(Form1& form, const Control& control)
{
    // The full rectangle may reach past the screen's edges, so it is kept beside the clipped one:
    // the clipped one limits the loops, and the full one turns screen positions into positions
    // inside the control.
    const Rect outer = form.screenRect(control);
    const Rect onScreen = outer.intersected(form.screen().rect());
    // Each row is drawn at the control's full width even when part of it is off the screen, so the
    // buffer has to be that wide. The clamp keeps a negative width from turning into a huge
    // unsigned size.
    std::vector<Pixel> chrome(std::size_t(std::max(outer.width, 0)));
    int owned = 0, wrong = 0;
    for (int y = onScreen.y; y < onScreen.bottom(); ++y) {
        control.chromeRow(y - outer.y, 0, outer.width, chrome.data());
        for (int x = onScreen.x; x < onScreen.right(); ++x) {
            // Pixels covered by another control are skipped, because that control's drawing
            // belongs there. A label has to be exempt: the lookup returns what lies beneath it, so
            // it would otherwise own nothing. The price is that a label covered by something else
            // counts as wrong.
            if (!control.letsMouseThrough() && form.controlAt(x, y) != &control)
                continue;
            ++owned;
            wrong += form.screen().at(x, y) != chrome[std::size_t(x - outer.x)];
        }
    }
    // Without this a hidden or wholly covered control would pass with no pixel compared.
    if (owned == 0)
        return ::testing::AssertionFailure() << control.name() << " has no pixel on the screen";
    if (wrong != 0)
        return ::testing::AssertionFailure() << wrong << " of the " << owned << " pixels of " << control.name()
                                             << " show something else";
    return ::testing::AssertionSuccess();
}

using WindowTest = StoryTest;

}  // namespace

// The form is constructed directly rather than through start(), which already changes some
// settings: the table has P1 at 561 by 449, but after start() it measures 644 by 484.
TEST_F(WindowTest, EveryControlIsCreatedWithItsSettings)
{
    form = std::make_unique<Form1>(backend);
    for (const ControlSettings& expected : kControls) {
        SCOPED_TRACE(expected.name);
        const Control& control = expected.of(*form);
        EXPECT_EQ(control.name(), expected.name);
        // A control placed directly on the window has a null container, so the name is asked for
        // only when there is one.
        EXPECT_EQ(control.container() ? control.container()->name() : "", expected.container);
        EXPECT_EQ(control.bounds(), expected.bounds);
        EXPECT_EQ(control.isVisible(), expected.shown);

        if (const auto* label = dynamic_cast<const forms::Label*>(&control)) {
            EXPECT_EQ(label->caption(), expected.caption);
            EXPECT_EQ(label->style().font, expected.font);
            EXPECT_EQ(label->style().alignment, expected.alignment);
            EXPECT_EQ(label->style().background, expected.background);
            EXPECT_EQ(label->style().foreground, expected.foreground);
        } else if (const auto* button = dynamic_cast<const forms::Button*>(&control)) {
            EXPECT_EQ(button->caption(), expected.caption);
            if (expected.font) {
                EXPECT_EQ(button->font(), *expected.font);
            }
        } else {
            // The cast to a reference throws if the control is none of the three expected kinds,
            // so a row of a new kind fails the test instead of being passed over.
            const auto& surface = dynamic_cast<const forms::PictureBox&>(control);
            EXPECT_EQ(surface.hasPicture(), expected.holder);
            if (expected.holder) {
                // The border takes two pixels on each side, so a 644 by 484 holder must carry a
                // 640 by 480 picture, and a 104 by 204 one a picture of 100 by 200.
                EXPECT_EQ(surface.picture().size(), (forms::Size{control.width() - 4, control.height() - 4}));
            }
            if (expected.background) {
                EXPECT_EQ(surface.background(), *expected.background);
            }
        }
    }
    EXPECT_EQ(form->pm.cursor(), nullptr);
}

// This also looks at a form that has only been constructed, before start() can set anything going.
TEST_F(WindowTest, StateCountersAndTimersStartAtRest)
{
    form = std::make_unique<Form1>(backend);
    const GameState& s = form->state;
    for (const std::int16_t field :
         {s.dist, s.playing, s.wallGoneL, s.wallGoneR, s.pos, s.stepTicks, s.wariness, s.love})
        EXPECT_EQ(field, 0);
    EXPECT_EQ(form->slide, 0);
    EXPECT_EQ(form->tick, 0);
    EXPECT_EQ(form->lookTick, 0);
    EXPECT_EQ(form->squash, 0.0f);
    EXPECT_EQ(form->endStarted, 0);
    for (const forms::Timer* timer : {&form->Timer1, &form->Timer2, &form->Timer3, &form->Timer4, &form->Timer5})
        EXPECT_EQ(timer->interval(), 0) << timer->name();
    // With every interval at zero no timer may be due, so the form must report no deadline at all.
    EXPECT_FALSE(form->nextDeadline().has_value());
}

TEST_F(WindowTest, WindowHasItsCaptionSizePlaceAndIcon)
{
    start();
    EXPECT_EQ(form->window().caption, "クインベル\u3000～ミルフェア～");
    // The client area is one column wider and two rows taller than the 644 by 484 game screen.
    EXPECT_EQ(form->window().clientSize, (forms::Size{645, 486}));
    EXPECT_EQ(form->screen().size(), (forms::Size{645, 486}));
    EXPECT_EQ(form->window().screenPosition, (forms::Point{196, 139}));

    const forms::Bitmap& icon = form->window().icon;
    ASSERT_EQ(icon.size(), (forms::Size{32, 32}));
    // A set keeps one copy of each colour, so its size is the number of distinct colours, which
    // may be 16 at most. Every pixel must also be opaque.
    std::set<Pixel> colours;
    for (const Pixel p : icon.pixels()) {
        EXPECT_EQ(forms::alphaOf(p), 255);
        colours.insert(p);
    }
    EXPECT_LE(colours.size(), 16u);
}

TEST_F(WindowTest, FullSizeSlideMakesThePanelAsLargeAsTheGameScreen)
{
    start();
    EXPECT_EQ(form->P1.bounds(), (Rect{0, 0, 644, 484}));
    // Equal bounds in the same container mean the panel leaves no edge of the game screen
    // uncovered.
    EXPECT_EQ(form->P1.bounds(), form->pm.bounds());
}

TEST_F(WindowTest, PanelLiesOverTheGameScreenAndItsControlsOverItsDrawing)
{
    start();
    // The panel and its button stand over the game screen.
    EXPECT_EQ(form->controlAt(300, 200), &form->P1);
    // With a border two pixels wide, this is the first pixel of the drawing area.
    EXPECT_EQ(form->controlAt(2, 2), &form->P1);
    const Rect next = form->screenRect(form->Command1);
    EXPECT_EQ(form->controlAt(next.x + 5, next.y + 5), &form->Command1);

    // Whatever is drawn on the panel stays under its controls.
    form->Label1.show();
    // The fill spans the panel's whole 640 by 480 drawing area, including the places where the
    // button and the label stand.
    forms::fillBox(form->P1, 0, 0, 640, 480, kBlue);
    EXPECT_TRUE(showsItsOwnDrawing(*form, form->Command1));
    EXPECT_TRUE(showsItsOwnDrawing(*form, form->Label1));
    const Rect line = form->screenRect(form->Label1);
    // The pixel just left of the label must be blue. This proves that the fill did reach the
    // label's edge, so the checks above cannot pass merely because nothing was drawn.
    EXPECT_EQ(form->screen().at(line.x - 1, line.y), kBlue);
}

TEST_F(WindowTest, MetersAndRestartButtonStandOverTheScene)
{
    start();
    finishOpening();
    // The restart button is created hidden, so it is shown by hand to take part in the checks.
    form->CM2.show();
    EXPECT_EQ(form->controlAt(300, 200), &form->pm);
    // A meter lets the mouse through to the screen under it; the button does not.
    const Rect wariness = form->screenRect(form->lbd);
    EXPECT_EQ(form->controlAt(wariness.x + 3, wariness.y + 3), &form->pm);
    const Rect restart = form->screenRect(form->CM2);
    EXPECT_EQ(form->controlAt(restart.x + 5, restart.y + 5), &form->CM2);

    // Neither a box over the whole screen nor a full repaint of the scene
    // reaches the meters or the button.
    forms::fillBox(form->pm, 0, 0, 640, 480, kBlue);
    // As with the panel, the blue pixel beside the meter proves the fill took place before the
    // repaint covers it.
    EXPECT_EQ(form->screen().at(wariness.x - 1, wariness.y), kBlue);
    form->RedrawScene();
    // The labels and the button have different types, and a braced list in a range-based for needs
    // a single one, hence the casts to the base class.
    for (const Control* control : {static_cast<const Control*>(&form->lbd), static_cast<const Control*>(&form->lb0),
                                   static_cast<const Control*>(&form->CM2)})
        EXPECT_TRUE(showsItsOwnDrawing(*form, *control));

    // "Label1" shows in the wariness meter; the score meter is plain red.
    EXPECT_EQ(form->lbd.shownCaption(), "Label1");
    EXPECT_EQ(form->lb0.shownCaption(), "");
    int lbdText = 0, lb0Red = 0;
    const Rect score = form->screenRect(form->lb0);
    // Both meters are counted in one pass over the rows, which relies on their equal height of 33.
    // Their widths differ, 153 and 209, so each has its own inner loop. The score meter must give
    // 209 * 33 = 6897 red pixels.
    for (int y = 0; y < wariness.height; ++y) {
        for (int x = 0; x < wariness.width; ++x)
            lbdText += form->screen().at(wariness.x + x, wariness.y + y) != kRed;
        for (int x = 0; x < score.width; ++x)
            lb0Red += form->screen().at(score.x + x, score.y + y) == kRed;
    }
    EXPECT_GT(lbdText, 0);
    EXPECT_EQ(lb0Red, score.width * score.height);
}

TEST_F(WindowTest, PressesArriveInTheGameScreensDrawingCoordinates)
{
    start();
    finishOpening();
    std::vector<std::pair<float, float>> received;
    // Assigning the handler replaces the one in place, so a press is only recorded here and the
    // game does not act on it.
    form->pm.onMouseDown = [&](int, int, float x, float y) { received.emplace_back(x, y); };

    struct Case {
        forms::Point client;
        std::pair<float, float> arrives;
    };
    // The border's two pixels come off each coordinate: 641 - 2 = 639 and 481 - 2 = 479. The last
    // press lands on the meter, yet must arrive in the game screen's coordinates, not in the
    // label's own.
    const Case cases[] = {
        {{2, 2}, {0.0f, 0.0f}},        // the top-left drawing pixel
        {{641, 481}, {639.0f, 479.0f}},  // the bottom-right one
        {{80, 20}, {78.0f, 18.0f}},    // through the wariness meter
    };
    for (const Case& c : cases) {
        received.clear();
        driver->press(c.client.x, c.client.y);
        // This has to stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(received.size(), 1u) << c.client.x << ", " << c.client.y;
        EXPECT_EQ(received[0], c.arrives) << c.client.x << ", " << c.client.y;
    }
}

TEST_F(WindowTest, HoldersAndShortcutsShowInAnEnlargedWindow)
{
    start();
    // At the designed size they lie beyond the client area.
    EXPECT_EQ(form->controlAt(660, 80), nullptr);

    // The new width takes in every holder, but the height does not: bp2 runs from row 584 to 1067.
    // Only the part on the screen is compared.
    form->resizeClient(1000, 900);
    form->runDeferredWork();
    for (const ControlSettings& c : kControls) {
        const Control& control = c.of(*form);
        // The hidden holder must be left out, as it owns no pixel and the check would fail. The
        // others overlap, but each keeps some pixels of its own: bp1 and bp0, for example, are
        // offset by 16 columns.
        if (c.holder && c.shown) {
            EXPECT_TRUE(showsItsOwnDrawing(*form, control));
        }
    }
    EXPECT_TRUE(showsItsOwnDrawing(*form, form->Command2));
    EXPECT_TRUE(showsItsOwnDrawing(*form, form->Command3));
    // The ending picture's holder stays hidden: the strip above bp1 is the
    // window's own background.
    EXPECT_EQ(form->controlAt(300, 520), nullptr);
    EXPECT_EQ(form->screen().at(300, 520), forms::defaults::kFace);

    // The shortcuts now take clicks.
    driver->click(form->Command3);
    // The score proves the click reached Command3, which starts at column 648 and so was out of
    // reach at the designed width of 645.
    EXPECT_EQ(form->state.love, 1500);
}
