/*
 * Paints the opening slides as bitmaps: a title over rooftops, a story scene, and a page of
 * controls and rules. drawSlide picks the builder by number. Each builder first covers the whole
 * slide with the night gradient, then lays shapes through a Canvas and text straight onto the same
 * bitmap, so whatever comes later covers what came before. All text goes through write, which
 * measures a line, rejects it with forms::Error if it does not fit, and only then blends it in.
 * Nothing but constants is shared between slides.
 */
#include "assets/runtime/slides.h"

#include <algorithm>
#include <string>
#include <vector>

#include "assets/canvas.h"
#include "forms/error.h"

namespace assets {

namespace {

const std::string kBrushFace = "ＦＡ 隷書Ｍ";
const std::string kGothicFace = "ＭＳ Ｐゴシック";

const forms::Pixel kNight = forms::rgb(6, 0, 2);
const forms::Pixel kDusk = forms::rgb(78, 6, 12);
const forms::Pixel kSilhouette = forms::rgb(12, 2, 4);
const forms::Pixel kWindow = forms::rgb(150, 90, 40);
const forms::Pixel kMoon = forms::rgb(238, 224, 196);
const forms::Pixel kHalo = forms::rgb(58, 10, 14);
const forms::Pixel kAccent = forms::rgb(200, 24, 32);
const forms::Pixel kTitleInk = forms::rgb(252, 238, 218);
const forms::Pixel kHeadingInk = forms::rgb(255, 206, 140);
const forms::Pixel kBodyInk = forms::rgb(240, 230, 220);
// Also the mark by which write tells the shadow pass from the ink pass, so no line may use this
// exact colour as its ink.
const forms::Pixel kShadowInk = forms::rgb(0, 0, 0);

// Text keeps this far from the slide's edges.
constexpr int kMargin = 20;
constexpr int kShadowOffset = 2;

// A negative x can never be a real left edge, since write rejects text that starts left of the
// margin.
constexpr int kCentred = -1;

// A piece of a line in one font.
struct Run {
    std::string text;
    forms::Font font;
};

struct TextLine {
    std::vector<Run> runs;
    forms::Pixel ink;
    int x;  // the left edge, or kCentred
    int y;  // the top of the line
};

forms::Font brush(double points) { return {kBrushFace, points, false}; }
forms::Font gothic(double points) { return {kGothicFace, points, false}; }

// Mixes each channel by coverage, where 0 keeps the ground and 255 gives the full ink; adding 127
// before the division rounds to the nearest value. With 78 under 252 at coverage 128, (9906 +
// 32256 + 127) / 255 gives 165.
forms::Pixel blend(forms::Pixel under, forms::Pixel ink, std::uint8_t coverage)
{
    const auto mix = [coverage](std::uint8_t a, std::uint8_t b) {
        return std::uint8_t((a * (255 - coverage) + b * coverage + 127) / 255);
    };
    return forms::rgb(mix(forms::redOf(under), forms::redOf(ink)), mix(forms::greenOf(under), forms::greenOf(ink)),
                      mix(forms::blueOf(under), forms::blueOf(ink)));
}

// Does no bounds check of its own: write has already made sure that the mask and its shadow lie
// inside the slide.
void stamp(forms::Bitmap& slide, const forms::TextMask& mask, int left, int top, forms::Pixel ink)
{
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const std::uint8_t c = mask.at(x, y);
            if (c != 0)
                slide.set(left + x, top + y, blend(slide.at(left + x, top + y), ink, c));
        }
    }
}

// Draws a line with a soft shadow, after making sure that it stays inside the
// margins and off the next button. Runs in different fonts share the middle of
// their line boxes.
void write(forms::Bitmap& slide, forms::TextRenderer& text, const TextLine& line, int number)
{
    // All runs are rendered before any is drawn, because centring needs the total width and the
    // vertical alignment needs the tallest mask. A line that fails the check therefore leaves no
    // mark on the slide.
    std::vector<forms::TextMask> masks;
    int width = 0;
    int height = 0;
    std::string whole;
    for (const Run& run : line.runs) {
        masks.push_back(text.render(run.font, run.text));
        width += masks.back().width;
        height = std::max(height, masks.back().height);
        whole += run.text;
    }
    const int left = line.x == kCentred ? (kSlideWidth - width) / 2 : line.x;
    // The shadow reaches 2 pixels further right and down, so it counts for the fit, though not for
    // the centring above.
    const forms::Rect inked{left, line.y, width + kShadowOffset, height + kShadowOffset};
    const forms::Rect allowed{kMargin, kMargin, kSlideWidth - 2 * kMargin, kSlideHeight - 2 * kMargin};
    // Clipping to the allowed area changes the rectangle exactly when some part of it sticks out.
    if (inked.intersected(allowed) != inked || !inked.intersected(kNextButtonArea).isEmpty())
        throw forms::Error("the line \"" + whole + "\" does not fit on opening slide " + std::to_string(number));
    // The shadow of the whole line goes down before any ink; run by run, the shadow of one run
    // could darken the glyphs of its neighbour.
    for (const forms::Pixel ink : {kShadowInk, line.ink}) {
        const int offset = ink == kShadowInk ? kShadowOffset : 0;
        int x = left;
        for (const forms::TextMask& mask : masks) {
            stamp(slide, mask, x + offset, line.y + (height - mask.height) / 2 + offset, ink);
            x += mask.width;
        }
    }
}

// A line in one font.
TextLine plain(const std::string& utf8, const forms::Font& font, forms::Pixel ink, int x, int y)
{
    return {{{utf8, font}}, ink, x, y};
}

void nightSky(forms::Bitmap& slide)
{
    for (int y = 0; y < kSlideHeight; ++y) {
        // Dividing by the height less one makes the top row exactly kNight and the bottom row
        // exactly kDusk. Halfway, red is 6 + 72 * 0.5 = 42.
        const double t = double(y) / (kSlideHeight - 1);
        const auto mix = [t](std::uint8_t a, std::uint8_t b) { return std::uint8_t(a + (b - a) * t + 0.5); };
        slide.fill({0, y, kSlideWidth, 1}, forms::rgb(mix(forms::redOf(kNight), forms::redOf(kDusk)),
                                                      mix(forms::greenOf(kNight), forms::greenOf(kDusk)),
                                                      mix(forms::blueOf(kNight), forms::blueOf(kDusk))));
    }
}

void moon(Canvas& canvas, double x, double y, double radius)
{
    // The halo has to come first, as the disc covers its middle.
    canvas.fillEllipse(x, y, radius * 1.35, radius * 1.35, kHalo);
    canvas.fillEllipse(x, y, radius, radius, kMoon);
}

// Rooftops along the bottom of the slide, a few windows still lit.
void skyline(Canvas& canvas, int top)
{
    struct Block {
        int left, right, height;
    };
    const Block blocks[] = {{0, 70, 90},    {70, 150, 130}, {150, 200, 70},  {200, 290, 110}, {290, 340, 60},
                            {340, 430, 140}, {430, 480, 80}, {480, 560, 120}, {560, 640, 95}};
    // Heights count upward from top, while each block is filled down to the slide's lower edge.
    // With top at 400, the block of height 140 starts at row 260.
    for (const Block& b : blocks) {
        canvas.fillRect(b.left, top - b.height, b.right, kSlideHeight, kSilhouette);
        for (int wy = top - b.height + 14; wy < kSlideHeight - 20; wy += 26) {
            for (int wx = b.left + 10; wx + 8 < b.right - 6; wx += 20) {
                // A fixed pattern, so the slide is the same on every run. Steps of 20 across do
                // not change the remainder, so a row within a block is lit or dark as a whole;
                // steps of 26 down shift it by 3, which lights one row in five. In the first block
                // with top at 400, the row at 324 leaves 2 and stays dark, and the one at 350
                // leaves 0 and lights up.
                if ((wx * 7 + wy * 13) % 5 == 0)
                    canvas.fillRect(wx, wy, wx + 8, wy + 12, kWindow);
            }
        }
    }
}

// A street lamp standing at `x`, its light falling on the ground.
void streetLamp(Canvas& canvas, double x, double ground)
{
    // Glow, post, arm, lamp and cap are painted from back to front. Only the post's foot follows
    // the ground argument; the lamp's height is fixed.
    canvas.fillEllipse(x + 22, 112, 46, 46, kHalo);
    canvas.fillRect(x - 3, 100, x + 3, ground, kSilhouette);
    canvas.strokePath(Path{{x, 104}}.quadTo({x, 92}, {x + 22, 94}), 5, kSilhouette);
    canvas.fillEllipse(x + 22, 106, 9, 12, kMoon);
    canvas.fillRect(x + 12, 92, x + 32, 98, kSilhouette);
}

// A small dark figure seen from behind, feet at (x, ground).
void figure(Canvas& canvas, double x, double ground, double height, bool skirt)
{
    // All measures are shares of the height. At height 70 the head is 6.3 wide from its centre,
    // the shoulders 9.8, and the waist lies 31.5 above the ground. A skirt widens to 1.3 times the
    // shoulders and ends lower, at 0.3 of the height above the ground.
    const double head = height * 0.09;
    canvas.fillEllipse(x, ground - height + head, head, head * 1.1, kSilhouette);
    const double shoulders = height * 0.14;
    const double waist = ground - height * 0.45;
    canvas.fillPolygon(Path{{x - shoulders, ground - height + 2.2 * head},
                            {x + shoulders, ground - height + 2.2 * head},
                            {x + (skirt ? shoulders * 1.3 : shoulders * 0.8), waist + (skirt ? height * 0.15 : 0)},
                            {x - (skirt ? shoulders * 1.3 : shoulders * 0.8), waist + (skirt ? height * 0.15 : 0)}},
                       kSilhouette);
    canvas.line({x - shoulders * 0.45, waist}, {x - shoulders * 0.55, ground}, height * 0.07, kSilhouette);
    // This foot ends 2 pixels higher and further out, which suggests a step.
    canvas.line({x + shoulders * 0.45, waist}, {x + shoulders * 0.6, ground - 2}, height * 0.07, kSilhouette);
}

void rule(Canvas& canvas, int y, int halfWidth)
{
    canvas.fillRect(kSlideWidth / 2 - halfWidth, y, kSlideWidth / 2 + halfWidth, y + 2, kAccent);
}

forms::Bitmap titleSlide(forms::TextRenderer& text)
{
    forms::Bitmap slide(kSlideWidth, kSlideHeight);
    nightSky(slide);
    Canvas canvas(slide);
    moon(canvas, 520, 92, 38);
    skyline(canvas, 400);
    // The brush face draws its wave dash blank, so the title borrows the
    // gothic face's.
    const forms::Font title{kBrushFace, 31.5, true};
    const forms::Font dash{kGothicFace, 31.5, false};
    // The four runs are centred as one line by their summed widths.
    write(slide, text,
          {{{"クインベル　", title}, {"～", dash}, {"ミルフェア", title}, {"～", dash}}, kTitleInk, kCentred, 170}, 1);
    rule(canvas, 244, 200);
    return slide;
}

forms::Bitmap storySlide(forms::TextRenderer& text)
{
    forms::Bitmap slide(kSlideWidth, kSlideHeight);
    nightSky(slide);
    Canvas canvas(slide);
    streetLamp(canvas, 56, 470);
    // The ground has the figures' own colour, so the lamp's foot and the feet at 444 and 448 merge
    // into it. It must follow the lamp, whose glow would otherwise lie on top wherever they met.
    canvas.fillRect(0, 440, kSlideWidth, kSlideHeight, kSilhouette);
    figure(canvas, 300, 444, 46, true);
    figure(canvas, 190, 448, 70, false);

    write(slide, text, plain("あらすじ", brush(27), kHeadingInk, kCentred, 30), 2);
    rule(canvas, 84, 120);
    const char* const story[] = {
        "夜更けの街。",
        "ひとりの女が、こちらに背を向けて歩いていく。",
        "そのあとを、ひとりの男がつけていく。",
        "女はときおり、ふと後ろを振り返る。",
        "",
        "気づかれてはいけない。",
        "けれど、離されてもいけない。",
    };
    int y = 118;
    for (const char* line : story) {
        // An empty entry draws nothing but still advances y, leaving a gap between the two parts
        // of the story.
        if (*line != '\0')
            write(slide, text, plain(line, gothic(14.25), kBodyInk, kCentred, y), 2);
        y += 36;
    }
    return slide;
}

forms::Bitmap playSlide(forms::TextRenderer& text)
{
    forms::Bitmap slide(kSlideWidth, kSlideHeight);
    nightSky(slide);
    Canvas canvas(slide);

    write(slide, text, plain("遊び方", brush(27), kHeadingInk, kCentred, 30), 3);
    rule(canvas, 84, 120);

    // Every rule that loses a chase is said here: players who only guess at
    // them lose to the walls and to wariness that never goes away.
    const forms::Font body = gothic(12.75);
    struct Control {
        const char* click;
        const char* effect;
    };
    const Control controls[] = {
        {"左か右をクリック", "壁の陰に隠れる"},
        {"中央をクリック", "彼女の後ろに出る"},
        {"中央でもう一度クリック", "一歩近づく"},
        {"ダブルクリック", "１回目はその場所、２回目は中央のクリック"},
    };
    int y = 100;
    for (const Control& c : controls) {
        write(slide, text, plain(c.click, body, kBodyInk, 40, y), 3);
        // The arrow fills the gap between the columns at 40 and 256. The check in write knows
        // nothing of it, so a longer click text must still end before column 232.
        canvas.fillPolygon(Path{{232, y + 4.0}, {243, y + 10.5}, {232, y + 17.0}}, kAccent);
        write(slide, text, plain(c.effect, body, kBodyInk, 256, y), 3);
        y += 27;
    }

    rule(canvas, y + 6, 280);
    // Four controls bring y from 100 to 208, the rule is drawn at 214 and the list starts at 228.
    // Its ninth line is at 428, so another line or a wider step soon meets the bottom margin and
    // makes write throw.
    y += 20;
    const char* const rules[] = {
        "彼女が振り返ったら、壁の陰に隠れよう。見られていると警戒心が上がる。",
        "近づくたびに、左右の壁はランダムに消えたり戻ったりする。",
        "壁の消えた側では隠れられない。中央はいつも丸見えだ。",
        "振り返っている彼女に近づくと、警戒心が５上がる。",
        "すぐ後ろからさらに近づくと気づかれる。警戒心が１０上がり、彼女が振り返る。",
        "警戒心は一度上がると下がらない。隠れても減りはしない。",
        "彼女の後ろにいるあいだ、追跡愛が増える。近いほど速く増える。",
        "追跡愛や警戒心が高いほど、彼女の足は速くなる。",
        "五歩より離されると、彼女を見失ってしまう。",
    };
    for (const char* line : rules) {
        write(slide, text, plain(line, body, kBodyInk, 40, y), 3);
        y += 25;
    }
    return slide;
}

}  // namespace

forms::Bitmap drawSlide(int number, forms::TextRenderer& text)
{
    // make_runtime_files asks for every number from 1 to kSlideCount, so that constant and these
    // cases must change together.
    switch (number) {
    case 1:
        return titleSlide(text);
    case 2:
        return storySlide(text);
    case 3:
        return playSlide(text);
    default:
        throw forms::Error("there is no opening slide " + std::to_string(number));
    }
}

}  // namespace assets
