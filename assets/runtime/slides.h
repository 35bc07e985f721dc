#pragma once

#include "forms/bitmap.h"
#include "forms/text.h"

namespace assets {

constexpr int kSlideWidth = 640;
constexpr int kSlideHeight = 480;
constexpr int kSlideCount = 3;

// Where the next button lies on every slide (its inner area); no text goes
// there, so the button shows whole over the slide.
constexpr forms::Rect kNextButtonArea{496, 424, 105, 33};

// The opening slide `number` (1 to 3): the title, the story, how to play.
// Titles are in the brush face "ＦＡ 隷書Ｍ", the rest in "ＭＳ Ｐゴシック".
// Throws forms::Error when a line does not fit on the slide beside the button,
// which would mean the fonts on this machine draw far wider than ours.
forms::Bitmap drawSlide(int number, forms::TextRenderer& text);

}  // namespace assets
