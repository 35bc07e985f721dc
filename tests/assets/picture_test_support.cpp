/*
 * Measures pictures for the tests and puts the results into words. The scanning helpers walk a
 * rectangle row by row, asking a predicate or reading pixels, and the overloads without an area
 * pass the whole picture on. Colours become text through describe, which firstDifference also uses
 * for its message. No state is kept between calls.
 */
#include "picture_test_support.h"

#include <algorithm>
#include <sstream>

namespace picture_tests {

Rect boundsWhere(const Rect& area, const std::function<bool(int x, int y)>& keep)
{
    // The edges start inside out, so the first kept pixel sets all four. For columns 0 to 9, left
    // starts at 10 and right at -1; if nothing is kept they stay crossed and the result is empty.
    int left = area.right(), top = area.bottom(), right = area.x - 1, bottom = area.y - 1;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            if (keep(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return {};
    return span(left, right, top, bottom);
}

Rect boundsOfColoursOtherThan(const Bitmap& picture, Pixel background)
{
    return boundsWhere(picture.rect(), [&](int x, int y) { return picture.at(x, y) != background; });
}

std::set<Pixel> coloursIn(const Bitmap& picture, const Rect& area)
{
    std::set<Pixel> colours;
    const Rect clipped = area.intersected(picture.rect());
    for (int y = clipped.y; y < clipped.bottom(); ++y)
        for (int x = clipped.x; x < clipped.right(); ++x)
            colours.insert(picture.at(x, y));
    return colours;
}

std::set<Pixel> coloursIn(const Bitmap& picture) { return coloursIn(picture, picture.rect()); }

std::vector<std::vector<forms::Point>> connectedPieces(const Rect& area,
                                                       const std::function<bool(int x, int y)>& keep)
{
    std::vector<std::vector<forms::Point>> pieces;
    // Elements are char because seenAt returns a reference to one, which vector<bool> cannot give
    // as a plain bool&.
    std::vector<char> seen(std::size_t(area.width) * std::size_t(area.height), 0);
    auto seenAt = [&](int x, int y) -> char& {
        // Indexes count from the corner of the area: with the area at (10, 20) and 5 wide, pixel
        // (12, 21) is element 1 * 5 + 2 = 7.
        return seen[std::size_t(y - area.y) * std::size_t(area.width) + std::size_t(x - area.x)];
    };
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) {
            if (seenAt(x, y) || !keep(x, y))
                continue;
            std::vector<forms::Point> piece;
            std::vector<forms::Point> todo{{x, y}};
            seenAt(x, y) = 1;
            // An explicit stack instead of recursion, so a large piece cannot exhaust the call
            // stack.
            while (!todo.empty()) {
                const forms::Point p = todo.back();
                todo.pop_back();
                piece.push_back(p);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x + dx, ny = p.y + dy;
                        // The bounds test comes first because seenAt does not check its index.
                        if (!area.contains(nx, ny) || seenAt(nx, ny) || !keep(nx, ny))
                            continue;
                        // Marked when pushed, not when popped, so a pixel with several neighbours
                        // in the piece is listed once.
                        seenAt(nx, ny) = 1;
                        todo.push_back({nx, ny});
                    }
            }
            pieces.push_back(std::move(piece));
        }
    return pieces;
}

std::string describe(Pixel p)
{
    std::ostringstream out;
    out << '(' << int(forms::redOf(p)) << ", " << int(forms::greenOf(p)) << ", " << int(forms::blueOf(p));
    if (forms::alphaOf(p) != 0xFF)
        out << ", alpha " << int(forms::alphaOf(p));
    out << ')';
    return out.str();
}

std::string describe(const std::set<Pixel>& colours)
{
    std::string text;
    for (const Pixel p : colours) {
        if (!text.empty())
            text += ' ';
        text += describe(p);
    }
    return text;
}

std::string firstDifference(const Bitmap& actual, const Bitmap& expected, const Rect& area)
{
    // The area is not clipped here, so it must lie within both pictures.
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            if (actual.at(x, y) != expected.at(x, y))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + describe(actual.at(x, y)) +
                       " instead of " + describe(expected.at(x, y));
    return "";
}

}  // namespace picture_tests
