/*
 * Checks how a message is wrapped into lines, how those lines and the OK button are placed, and
 * how the finished form draws itself and reacts to the mouse. BlockTextRenderer measures the text,
 * so the expected breaks and sizes can be counted in characters. The first two groups call
 * wrapText and layOutMessageBox directly. The form tests then lay out the same message a second
 * time and use that layout to find the pixels to probe and the places to press. They therefore
 * depend on the form using the same layout, which the test of its title and size checks.
 */
#include "forms/sdl/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/headless/headless_backend.h"

namespace {

using forms::Rect;
using forms::headless::BlockTextRenderer;
using forms::sdl::MessageBoxLayout;
using Lines = std::vector<std::string>;

// Block text gives every character one cell: at the box's font, 8 pixels.
constexpr int kCell = 8;

// The label becomes part of the test's name, where gtest takes letters, digits and underscores,
// and no two cases may share one. The width is given in characters and turned into pixels by the
// test.
struct WrapCase {
    const char* label;
    std::string text;
    int maxCharacters;
    Lines expected;
};

// The limit is inclusive: "one two" is 7 characters and " three" would make 13, so the line breaks
// there, while "three four" fills its 10 exactly. In the path, "/home/user/" would be 11
// characters, so "/home/" stands alone.
const WrapCase kWrapCases[] = {
    {"fits_on_one_line", "op1.bmp", 10, {"op1.bmp"}},
    {"wraps_at_blanks", "one two three four", 10, {"one two", "three four"}},
    {"drops_blanks_at_the_break", "aaaaaaaa     bbbbbbbb", 10, {"aaaaaaaa", "bbbbbbbb"}},
    {"moves_a_word_that_fits_a_line_rather_than_splitting_it", "ab abcdefghij", 10, {"ab", "abcdefghij"}},
    {"breaks_a_path_after_its_separators", "/home/user/games/quinbell/op1.bmp", 10,
     {"/home/", "user/", "games/", "quinbell/", "op1.bmp"}},
    {"splits_a_word_wider_than_the_line", "abcdefghijklmnopqrstuvwxy", 10, {"abcdefghij", "klmnopqrst", "uvwxy"}},
    {"splits_a_long_word_after_a_short_one", "see abcdefghijklmn", 10, {"see", "abcdefghij", "klmn"}},
    {"breaks_japanese_between_characters", "あいうえおかきくけこさしす", 10, {"あいうえおかきくけこ", "さしす"}},
    {"keeps_the_text_s_own_lines", "first\n\nsecond\r\nthird", 10, {"first", "", "second", "third"}},
    {"gives_a_line_one_character_even_if_it_does_not_fit", "abc", 0, {"a", "b", "c"}},
};

class WrapText : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapText, BreaksWhereAReaderWouldExpect)
{
    const WrapCase& c = GetParam();
    BlockTextRenderer blocks;
    // A limit of 10 characters becomes 80 pixels. The limit of 0 stays 0 and must still use up the
    // text one character at a time.
    EXPECT_EQ(forms::sdl::wrapText(blocks, forms::sdl::messageBoxFont(), c.text, c.maxCharacters * kCell),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(MessageBox, WrapText, testing::ValuesIn(kWrapCases),
                         [](const testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.label); });

const std::string kShortMessage = "op1.bmp: no such file";
const std::string kLongMessage =
    "op2.bmp: the picture claims 60000x60000 pixels, more than the 4096x4096 allowed; looked for in "
    "/home/a-player-with-a-rather-long-name/games/quinbell-the-chase-in-the-old-town/share/quinbell/";

class MessageBoxLayoutTest : public testing::TestWithParam<std::string> {};

TEST_P(MessageBoxLayoutTest, KeepsTheLinesAndTheButtonInsideTheBoxWithoutOverlap)
{
    BlockTextRenderer blocks;
    const MessageBoxLayout layout = forms::sdl::layOutMessageBox(blocks, GetParam());
    const Rect client{0, 0, layout.clientSize.width, layout.clientSize.height};
    const int margin = MessageBoxLayout::kMargin;
    // These two stop the test on failure, because the loop indexes both vectors together and
    // back() further down needs at least one line.
    ASSERT_EQ(layout.lines.size(), layout.lineBounds.size());
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_LE(client.width, MessageBoxLayout::kMaxTextWidth + 2 * margin);

    std::string joined;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Rect& line = layout.lineBounds[i];
        SCOPED_TRACE("line " + std::to_string(i) + ": " + layout.lines[i]);
        EXPECT_EQ(line.width, blocks.render(forms::sdl::messageBoxFont(), layout.lines[i]).width);
        EXPECT_LE(line.width, MessageBoxLayout::kMaxTextWidth);
        EXPECT_EQ(line.x, margin);
        EXPECT_LE(line.right(), client.width - margin);
        if (i > 0) {
            // Each line starts exactly where the one before it ends, so the lines neither overlap
            // nor leave a gap.
            EXPECT_EQ(line.y, layout.lineBounds[i - 1].bottom());
        }
        joined += layout.lines[i];
    }
    // Only blanks at the breaks are gone.
    std::string unbroken = GetParam();
    // Blanks are taken out of both sides, so what is compared is the other characters and their
    // order: no letter may be lost, doubled or replaced by a hyphen at a break. It works because
    // neither message has line ends of its own.
    std::erase(unbroken, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, unbroken);

    const Rect& ok = layout.okButton;
    EXPECT_GE(ok.y, layout.lineBounds.back().bottom() + margin) << "the button keeps clear of the text";
    // The intersection equals the button only if no part of the button sticks out of the box.
    EXPECT_EQ(client.intersected(ok), ok) << "the button lies inside the box";
    EXPECT_GT(ok.x, client.width / 2) << "the button stands at the right";
    EXPECT_EQ(client.width - ok.right(), client.height - ok.bottom()) << "as far in from the right as from the bottom";
    // At least 8 pixels are left on each side of the caption: "OK" takes two cells, 16 pixels, so
    // the button is 32 or wider.
    EXPECT_GE(ok.width, blocks.render(forms::sdl::messageBoxFont(), "OK").width + 2 * 8);
}

INSTANTIATE_TEST_SUITE_P(MessageBox, MessageBoxLayoutTest, testing::Values(kShortMessage, kLongMessage),
                         [](const testing::TestParamInfo<std::string>& param) {
                             // The messages hold characters that a test name may not, so the names
                             // go by position and must follow the order of the values above.
                             return param.index == 0 ? std::string("ShortMessage") : std::string("LongMessage");
                         });

// The first line has 52 characters, and " than" would make 57. A word too long for a line still
// starts on a fresh one: "/home/" would have fitted after "in", at 48 characters, but the path
// moves down whole. It then breaks after the last separator that fits, here a hyphen at 54
// characters, since "the-" would make 58.
TEST(MessageBoxLayout, WrapsALongMessageOverSeveralLinesAndGrowsToHoldThem)
{
    BlockTextRenderer blocks;
    const MessageBoxLayout shortBox = forms::sdl::layOutMessageBox(blocks, kShortMessage);
    const MessageBoxLayout longBox = forms::sdl::layOutMessageBox(blocks, kLongMessage);
    EXPECT_EQ(shortBox.lines, Lines{kShortMessage});
    // 55 characters to a line, the path broken after a separator.
    EXPECT_EQ(longBox.lines,
              (Lines{"op2.bmp: the picture claims 60000x60000 pixels, more", "than the 4096x4096 allowed; looked for in",
                     "/home/a-player-with-a-rather-long-name/games/quinbell-",
                     "the-chase-in-the-old-town/share/quinbell/"}));
    const int lineHeight = shortBox.lineBounds[0].height;
    // Four lines against one: the boxes differ by three line heights, and whatever surrounds the
    // text takes the same height in both.
    EXPECT_EQ(longBox.clientSize.height - shortBox.clientSize.height,
              int(longBox.lines.size() - 1) * lineHeight);
}

// Members are built in the order they stand and destroyed in reverse, so the form comes after the
// backend and the counter that it is given and goes before them. Its callback captures the fixture
// by pointer, which is sound as long as the form does not outlive the fixture.
class MessageBoxForm : public testing::Test {
protected:
    forms::headless::HeadlessBackend backend;
    BlockTextRenderer blocks;
    int dismissals = 0;
    std::unique_ptr<forms::Form> form =
        forms::sdl::makeMessageBoxForm(backend, "the caption", kLongMessage, [this] { ++dismissals; });
    MessageBoxLayout layout = forms::sdl::layOutMessageBox(blocks, kLongMessage);
};

TEST_F(MessageBoxForm, IsTitledAndSizedByItsLayout)
{
    EXPECT_EQ(form->window().caption, "the caption");
    EXPECT_EQ(form->window().clientSize.width, layout.clientSize.width);
    EXPECT_EQ(form->window().clientSize.height, layout.clientSize.height);
}

TEST_F(MessageBoxForm, DrawsEveryLineOfTheMessage)
{
    const forms::Bitmap& screen = form->screen();
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Rect& line = layout.lineBounds[i];
        // Block text inks the middle of each character's cell; a line neither
        // starts nor ends with a blank, and white ground follows it.
        const int y = line.y + line.height / 2;
        SCOPED_TRACE("line " + std::to_string(i));
        // For a line of 52 characters, 416 pixels wide, the three probes lie 1, 409 and 417 pixels
        // from its left edge: in the first cell, in the last cell and just past the end.
        EXPECT_EQ(screen.at(line.x + 1, y), forms::defaults::kText);
        EXPECT_EQ(screen.at(line.right() - kCell + 1, y), forms::defaults::kText);
        EXPECT_EQ(screen.at(line.right() + 1, y), forms::rgb(255, 255, 255));
    }
    const auto* label = dynamic_cast<const forms::Label*>(form->controlAt(layout.lineBounds[0].x + 1,
                                                                          layout.lineBounds[0].y + 1));
    EXPECT_EQ(label, nullptr) << "labels let the mouse through";
}

TEST_F(MessageBoxForm, ItsOkButtonDismissesItAndNothingElseDoes)
{
    forms::headless::Driver driver(backend, *form);
    const Rect& ok = layout.okButton;
    // The cast gives null both when nothing is hit and when another kind of control is, so the
    // check below covers either before the button is used.
    auto* button = dynamic_cast<forms::Button*>(form->controlAt(ok.x + ok.width / 2, ok.y + ok.height / 2));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->caption(), "OK");

    driver.press(layout.lineBounds[0].x + 2, layout.lineBounds[0].y + 2);
    // Four pixels left of the button at half its height: a near miss that must not count as a
    // press on it.
    driver.press(ok.x - 4, ok.y + ok.height / 2);
    EXPECT_EQ(dismissals, 0);
    driver.click(*button);
    EXPECT_EQ(dismissals, 1);
}

}  // namespace
