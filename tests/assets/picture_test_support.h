#pragma once

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "assets/pictures/builtin_pictures.h"
#include "forms/bitmap.h"

namespace forms {

// Readable failures for the values these tests compare.
inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "x " << r.x << " to " << r.right() - 1 << ", y " << r.y << " to " << r.bottom() - 1;
}

}  // namespace forms

namespace picture_tests {

using assets::BuiltinPicture;
using forms::Bitmap;
using forms::Pixel;
using forms::Rect;

constexpr Pixel kRed = forms::rgb(255, 0, 0);
constexpr Pixel kBlue = forms::rgb(0, 0, 255);
constexpr Pixel kLightBlue = forms::rgb(0, 85, 255);
constexpr Pixel kBlack = forms::rgb(0, 0, 0);
constexpr Pixel kGreyBrown = forms::rgb(120, 96, 88);
constexpr Pixel kPurple = forms::rgb(170, 0, 255);
constexpr Pixel kWhite = forms::rgb(255, 255, 255);

// The rules give places as inclusive spans: "x 24 to 64, y 12 to 193".
constexpr Rect span(int x1, int x2, int y1, int y2) { return {x1, y1, x2 - x1 + 1, y2 - y1 + 1}; }

// The smallest rectangle holding every pixel of `area` for which `keep` holds.
Rect boundsWhere(const Rect& area, const std::function<bool(int x, int y)>& keep);
Rect boundsOfColoursOtherThan(const Bitmap& picture, Pixel background);
std::set<Pixel> coloursIn(const Bitmap& picture, const Rect& area);
std::set<Pixel> coloursIn(const Bitmap& picture);

// The 8-connected pieces of the pixels of `area` for which `keep` holds, each
// as its list of pixels, in the order their first pixel is met row by row.
std::vector<std::vector<forms::Point>> connectedPieces(const Rect& area,
                                                       const std::function<bool(int x, int y)>& keep);

std::string describe(Pixel p);
std::string describe(const std::set<Pixel>& colours);

// The first pixel of `area` where the two pictures differ, described, or "" if none.
std::string firstDifference(const Bitmap& actual, const Bitmap& expected, const Rect& area);

}  // namespace picture_tests
