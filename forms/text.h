#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

// A font as the game names it: a face name, a size in points and a weight.
struct Font {
    std::string face;
    double points = 9;
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// Points at 96 dots per inch become whole pixels per em: 20.25 pt is 27 px.
int pointsToPixels(double points);

// A line of text rendered as coverage (0 transparent to 255 solid), one byte a
// pixel, row by row. `height` is the line height of the font.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    std::uint8_t at(int x, int y) const { return coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Turns text into coverage masks. The real one uses fonts on the machine; tests
// may use a simple one.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    virtual TextMask render(const Font& font, const std::string& utf8) = 0;
};

}  // namespace forms
