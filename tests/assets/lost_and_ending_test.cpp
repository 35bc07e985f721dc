// The word lost (pov) and the ending picture (Pe) with its three frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "picture_test_support.h"

namespace picture_tests {
namespace {

TEST(Lost, LettersLieWithinTheirBox)
{
    const Bitmap lost = assets::builtinPicture(BuiltinPicture::Lost);
    // A picture of plain red gives an empty rectangle here, so emptiness is checked on its own
    // before the box.
    const Rect letters = boundsOfColoursOtherThan(lost, kRed);
    const Rect box = span(28, 183, 20, 73);
    EXPECT_FALSE(letters.isEmpty());
    // Cutting a rectangle to the box leaves it unchanged exactly when it already lies inside.
    EXPECT_EQ(letters.intersected(box), letters) << "letters span " << testing::PrintToString(letters);
}

// Four black letters side by side, and the purple only inside the second, the o,
// closed in by its black ring.
TEST(Lost, FourBlackLettersWithTheOFilledPurple)
{
    const Bitmap lost = assets::builtinPicture(BuiltinPicture::Lost);
    const auto letters = connectedPieces(lost.rect(), [&](int x, int y) { return lost.at(x, y) == kBlack; });
    // Pieces join across corners too, so two letters touching at one diagonal would count as one.
    // The test must stop here on a wrong count, because the loop below writes one entry of the
    // four-element array for each piece.
    ASSERT_EQ(letters.size(), 4u);
    std::array<Rect, 4> spans;
    for (std::size_t i = 0; i < letters.size(); ++i)
        spans[i] = boundsWhere(lost.rect(), [&](int x, int y) {
            return std::find(letters[i].begin(), letters[i].end(), forms::Point{x, y}) != letters[i].end();
        });
    // Pieces arrive in the order their topmost pixels are met, which need not be left to right.
    // After sorting by x, spans[1] is the second letter, as the purple check needs.
    std::sort(spans.begin(), spans.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    // right() is one past the last column, so letters in adjoining columns pass and a shared
    // column fails.
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].x, spans[i - 1].right()) << "letters " << i - 1 << " and " << i << " overlap";

    const Rect purple = boundsWhere(lost.rect(), [&](int x, int y) { return lost.at(x, y) == kPurple; });
    ASSERT_FALSE(purple.isEmpty());
    EXPECT_EQ(purple.intersected(spans[1]), purple) << "purple spans " << testing::PrintToString(purple);
    for (int y = purple.y; y < purple.bottom(); ++y)
        for (int x = purple.x; x < purple.right(); ++x) {
            if (lost.at(x, y) != kPurple)
                continue;
            // Only the four edge neighbours count: purple may meet red across a corner, but not
            // along an edge.
            for (const forms::Point n : {forms::Point{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                EXPECT_TRUE(lost.at(n.x, n.y) == kPurple || lost.at(n.x, n.y) == kBlack)
                    << "purple at (" << x << ", " << y << ") touches " << describe(lost.at(n.x, n.y));
        }
}

// The same square that Form1::Timer5_Timer copies each frame onto; the two must change together.
constexpr Rect kLipsSquare{296, 194, 90, 90};

struct Frame {
    forms::Point place;
    // How many columns wide the changed line is when the frame lies over the lips' square.
    int lineLength;
};
// In the order the ending shows them, at ticks 3, 6 and 9. The places are the source corners used
// in Form1::Timer5_Timer, and the turn-by-turn test relies on this order.
constexpr std::array<Frame, 3> kFrames{{{{12, 16}, 34}, {{11, 118}, 40}, {{9, 229}, 60}}};

Rect frameRect(const Frame& f) { return {f.place.x, f.place.y, 90, 90}; }

bool inAFrame(int x, int y)
{
    return std::any_of(kFrames.begin(), kFrames.end(), [&](const Frame& f) { return frameRect(f).contains(x, y); });
}

// Left of x 240: the white strip (x 0 to 121 in rows 0 to 17, x 0 to 124
// below) holding the frames, and red from the strip to x 239.
TEST(Ending, LeftPartIsTheWhiteStripThenRed)
{
    const Bitmap ending = assets::builtinPicture(BuiltinPicture::Ending);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 240; ++x) {
            // The frames carry parts of the silhouette, so their pixels follow neither colour rule
            // and have tests of their own. The first covers x 12 to 101 and y 16 to 105.
            if (inAFrame(x, y))
                continue;
            const int stripEnd = y < 18 ? 121 : 124;
            const Pixel expected = x <= stripEnd ? kWhite : kRed;
            ASSERT_EQ(ending.at(x, y), expected)
                << "at (" << x << ", " << y << "): " << describe(ending.at(x, y)) << " instead of " << describe(expected);
        }
}

TEST(Ending, RightPartIsABlackSilhouetteOnRed)
{
    const Bitmap ending = assets::builtinPicture(BuiltinPicture::Ending);
    const Rect right{240, 0, 400, 480};
    // Set equality works both ways: red and black must both occur, and no white from the strip may
    // reach x 240.
    EXPECT_EQ(coloursIn(ending, right), (std::set<Pixel>{kRed, kBlack}));
    // One silhouette, its head and shoulders running off the bottom edge.
    const auto pieces = connectedPieces(right, [&](int x, int y) { return ending.at(x, y) == kBlack; });
    ASSERT_EQ(pieces.size(), 1u);
    // bottom() is one past the last row, so 480 means that black reaches row 479.
    EXPECT_EQ(boundsWhere(right, [&](int x, int y) { return ending.at(x, y) == kBlack; }).bottom(), 480);
}

// Two opposite corners stand for the square: the top right at (385, 194) and the bottom left at
// (296, 283).
TEST(Ending, LipsSquareIsBlackAboveAndRightRedLeftAndBelow)
{
    const Bitmap ending = assets::builtinPicture(BuiltinPicture::Ending);
    EXPECT_EQ(ending.at(kLipsSquare.right() - 1, kLipsSquare.y), kBlack);
    EXPECT_EQ(ending.at(kLipsSquare.x, kLipsSquare.bottom() - 1), kRed);
}

// Each TEST_P below runs once for each entry of kFrames, supplied by the instantiation after them.
class EndingFrame : public testing::TestWithParam<Frame> {};

TEST_P(EndingFrame, HasWhiteOnEverySide)
{
    const Bitmap ending = assets::builtinPicture(BuiltinPicture::Ending);
    const Rect r = frameRect(GetParam());
    // Four strips one pixel thick make a closed ring just outside the frame. The top and bottom
    // strips take the corners, so the side strips span only the frame's own rows. For the first
    // frame these are rows 15 and 106 over x 11 to 102, then columns 11 and 102 over y 16 to 105.
    for (const Rect& side : {span(r.x - 1, r.right(), r.y - 1, r.y - 1), span(r.x - 1, r.right(), r.bottom(), r.bottom()),
                             span(r.x - 1, r.x - 1, r.y, r.bottom() - 1), span(r.right(), r.right(), r.y, r.bottom() - 1)}) {
        SCOPED_TRACE(testing::PrintToString(side));
        EXPECT_EQ(coloursIn(ending, side), std::set<Pixel>{kWhite});
    }
}

// Copied over the lips' square, a frame changes only a thin red line where the
// silhouette is black, running from the parted lips back into the face.
TEST_P(EndingFrame, OverTheLipsSquareChangesOnlyTheLineBetweenTheLips)
{
    const Bitmap ending = assets::builtinPicture(BuiltinPicture::Ending);
    const Bitmap square = ending.cropped(kLipsSquare);
    const Bitmap frame = ending.cropped(frameRect(GetParam()));

    // Both crops are 90 by 90 with their own origin, so equal coordinates name the pixels that
    // would cover each other.
    auto changed = [&](int x, int y) { return frame.at(x, y) != square.at(x, y); };
    const Rect line = boundsWhere(square.rect(), changed);
    ASSERT_FALSE(line.isEmpty());
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            if (changed(x, y)) {
                EXPECT_EQ(square.at(x, y), kBlack) << "at (" << x << ", " << y << ")";
                EXPECT_EQ(frame.at(x, y), kRed) << "at (" << x << ", " << y << ")";
            }

    // The width counts from the first changed column to the last; the column loop below shows that
    // there is no gap between them.
    EXPECT_EQ(line.width, GetParam().lineLength);
    EXPECT_LT(line.height, line.width);
    EXPECT_EQ(connectedPieces(square.rect(), changed).size(), 1u);
    for (int x = line.x; x < line.right(); ++x) {
        // Counts the changed pixels in this column. At least one keeps the line unbroken across
        // its width, and at most three keeps it thin.
        int thickness = 0;
        for (int y = line.y; y < line.bottom(); ++y)
            thickness += changed(x, y) ? 1 : 0;
        EXPECT_GE(thickness, 1) << "column " << x;
        EXPECT_LE(thickness, 3) << "column " << x;
    }
    // It opens from the red that parts the lips in the square.
    bool touchesTheLipsGap = false;
    // The outermost pixels are left out so that every neighbour read stays within 0 to 89.
    for (int y = 1; y < 89; ++y)
        for (int x = 1; x < 89; ++x)
            if (changed(x, y))
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        touchesTheLipsGap = touchesTheLipsGap || square.at(x + dx, y + dy) == kRed;
    EXPECT_TRUE(touchesTheLipsGap);
}

// The index starts at 0, so the tests are named Frame1 to Frame3.
std::string frameName(const testing::TestParamInfo<Frame>& frame) { return "Frame" + std::to_string(frame.index + 1); }

INSTANTIATE_TEST_SUITE_P(EachFrame, EndingFrame, testing::ValuesIn(kFrames), frameName);

// As the ending shows them: the right part on red, then each frame in turn over
// the lips' square; the lines part the lips further each time.
TEST(Ending, FramesInTurnPartTheLipsFurtherEachTime)
{
    const Bitmap ending = assets::builtinPicture(BuiltinPicture::Ending);
    // Builds the panel as Form1::Timer5_Timer does: red all over, then the right part copied to
    // its own place.
    Bitmap panel(640, 480, kRed);
    panel.copyFrom(ending, {240, 0, 400, 480}, 240, 0);
    // Every frame is compared with this state, not with the frame before it, so a stray change
    // outside the square would show in any turn.
    const Bitmap before = panel;
    // Captures the panel by reference, so each call counts the red as it stands after the latest
    // copy.
    auto redInSquare = [&] {
        int red = 0;
        for (int y = kLipsSquare.y; y < kLipsSquare.bottom(); ++y)
            for (int x = kLipsSquare.x; x < kLipsSquare.right(); ++x)
                red += panel.at(x, y) == kRed ? 1 : 0;
        return red;
    };
    int previousRed = redInSquare();
    for (const Frame& f : kFrames) {
        panel.copyFrom(ending, frameRect(f), kLipsSquare.x, kLipsSquare.y);
        const Rect changed = boundsWhere(panel.rect(), [&](int x, int y) { return panel.at(x, y) != before.at(x, y); });
        EXPECT_EQ(changed.intersected(kLipsSquare), changed);
        const int red = redInSquare();
        // Each copy covers the whole square and replaces the frame before it, so the count must
        // grow from frame to frame, not merely add up.
        EXPECT_GT(red, previousRed);
        previousRed = red;
    }
}

}  // namespace
}  // namespace picture_tests
