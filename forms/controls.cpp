/*
 * Turns the state of the controls into pixels. Changes of place, size and visibility go to the
 * form's compositor, while a new picture, background or caption is stored first and then drawn
 * through redrawChrome. The pixels come from each class's chromeRow, which fills one horizontal
 * run of one row in outer coordinates and may be asked for any part of that row. Pictures and
 * caption masks are made on first use inside these const methods and kept, so whatever changes
 * their source must also drop the kept copy.
 */
#include "forms/controls.h"

#include <algorithm>

#include "forms/form.h"

namespace forms {

namespace {

// Lays a text mask over a background, `count` pixels of row y from column x of
// a box in which the text starts at `origin`.
void blendTextRow(const TextMask& text, Point origin, int y, int x, int count, Pixel foreground, Pixel* out)
{
    const int ty = y - origin.y;
    if (ty < 0 || ty >= text.height)
        return;
    // Pixels outside the mask or with zero coverage are left as they are, so the caller must have
    // filled the whole run beforehand.
    for (int i = 0; i < count; ++i) {
        const int tx = x + i - origin.x;
        if (tx < 0 || tx >= text.width)
            continue;
        const unsigned a = text.at(tx, ty);
        if (a == 0)
            continue;
        const Pixel back = out[i];
        // Adding 127 rounds the division to the nearest value. Black text at a = 128 over 255
        // gives (0 + 255 * 127 + 127) / 255 = 127, and a = 255 gives exactly the foreground.
        auto mix = [a](unsigned f, unsigned b) { return (f * a + b * (255 - a) + 127) / 255; };
        out[i] = rgb(std::uint8_t(mix(redOf(foreground), redOf(back))), std::uint8_t(mix(greenOf(foreground), greenOf(back))),
                     std::uint8_t(mix(blueOf(foreground), blueOf(back))));
    }
}

// The sunken border of a surface and the raised one of a button, 2 pixels
// wide: `outer` and `inner` light the top and left edges, the others the
// bottom and right ones.
Pixel bevelAt(int x, int y, int width, int height, Pixel topOuter, Pixel topInner, Pixel bottomOuter, Pixel bottomInner,
              bool* inside)
{
    *inside = false;
    // The order of the tests settles the corners. The outer ring comes before the inner one, and
    // bottom and right come before top and left, so the top right and bottom left corner pixels
    // take the bottom colour.
    const int fromRight = width - 1 - x, fromBottom = height - 1 - y;
    if (fromRight == 0 || fromBottom == 0)
        return bottomOuter;
    if (x == 0 || y == 0)
        return topOuter;
    if (fromRight == 1 || fromBottom == 1)
        return bottomInner;
    if (x == 1 || y == 1)
        return topInner;
    *inside = true;
    // The value means nothing here; callers must look at `inside` before using it.
    return 0;
}

}  // namespace

Control::Control(Form& form, Control* container, std::string name, Rect bounds, bool visible)
    : form_(form), container_(container), name_(std::move(name)), bounds_(bounds), visible_(visible)
{
}

void Control::move(int left, int top)
{
    if (left != bounds_.x || top != bounds_.y)
        form_.compositor().moveControl(*this, left, top);
}

void Control::resize(int width, int height)
{
    // Clamping comes before the comparison, so a negative width on a control already 0 wide counts
    // as no change.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == bounds_.width && height == bounds_.height)
        return;
    form_.compositor().resizeControl(*this, width, height);
}

void Control::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    form_.compositor().setControlVisible(*this, visible);
}

void Control::redrawChrome() { form_.compositor().redrawChrome(*this); }

// --- PictureBox ---

PictureBox::PictureBox(Form& form, Control* container, std::string name, Rect bounds, bool visible)
    : Control(form, container, std::move(name), bounds, visible)
{
}

void PictureBox::loadPicture(const std::string& fileName)
{
    if (fileName.empty()) {
        clearPicture();
        return;
    }
    // The screen keeps showing the old picture until the new one replaces it.
    picture_ = Bitmap();
    makePicture_ = nullptr;
    // The size has to go together with the bitmap, because chromeRow relies on it: if the load
    // throws, a size left behind would have it read rows of an empty bitmap.
    pictureSize_ = {};
    setPicture(form().backend().loadPicture(fileName));
}

void PictureBox::setPicture(Bitmap picture)
{
    makePicture_ = nullptr;
    // The size is read before the bitmap is moved away.
    pictureSize_ = picture.size();
    picture_ = std::move(picture);
    pictureChanged();
}

void PictureBox::setPicture(Size size, std::function<Bitmap()> make)
{
    picture_ = Bitmap();
    pictureSize_ = size;
    makePicture_ = std::move(make);
    pictureChanged();
}

void PictureBox::pictureChanged()
{
    // A 100x50 picture asks for an outer size of 104x54.
    const int w = pictureSize_.width + 2 * kBorder, h = pictureSize_.height + 2 * kBorder;
    // A new size lays the surface out anew, which draws all of it.
    if (w != width() || h != height())
        resize(w, h);
    else
        redrawChrome();
}

const Bitmap& PictureBox::picture() const
{
    // The maker is dropped only after its result has passed the size check, so if it throws or
    // gives a wrong size, the next read calls it again.
    if (makePicture_) {
        Bitmap made = makePicture_();
        if (made.size() != pictureSize_)
            throw std::logic_error("the picture made for " + name() + " is not of the size it was given");
        picture_ = std::move(made);
        makePicture_ = nullptr;
    }
    return picture_;
}

void PictureBox::clearPicture()
{
    if (!hasPicture())
        return;
    picture_ = Bitmap();
    makePicture_ = nullptr;
    pictureSize_ = {};
    redrawChrome();
}

void PictureBox::setBackground(Pixel colour)
{
    background_ = colour;
    redrawChrome();
}

void PictureBox::loadCursor(const std::string& fileName)
{
    cursor_ = form().backend().loadCursor(fileName);
    // The form passes the new cursor on at once if the pointer is already over this surface.
    form().cursorLoaded(*this);
}

void PictureBox::chromeRow(int y, int x, int count, Pixel* out) const
{
    auto border = [&](int from, int to) {
        for (int column = from; column < to; ++column) {
            bool inside = false;
            out[column - x] = bevelAt(column, y, width(), height(), defaults::kShadow, defaults::kDarkShadow,
                                      defaults::kLight, defaults::kFace, &inside);
        }
    };
    // The run is split into left border, inside and right border. With width 104, a full run has
    // its inside from 2 to 102; a run of 2 from column 102 has none, and the early return below
    // then keeps the border calls within `out`.
    const int insideFrom = std::max(x, kBorder), insideTo = std::min(x + count, width() - kBorder);
    if (y < kBorder || y >= height() - kBorder || insideFrom >= insideTo) {
        border(x, x + count);
        return;
    }
    border(x, insideFrom);
    border(insideTo, x + count);
    // Inside the border: the picture's part of the row, then the background.
    Pixel* inside = out + (insideFrom - x);
    const int py = y - kBorder, px = insideFrom - kBorder, length = insideTo - insideFrom;
    int shown = 0;
    if (py < pictureSize_.height && px < pictureSize_.width) {
        // If the surface was made wider than its picture, the rest of the run is background: at
        // width 150 a 100-pixel picture fills 100 of the 146 inside pixels and 46 are left for the
        // fill.
        shown = std::min(length, pictureSize_.width - px);
        std::copy_n(picture().row(py) + px, shown, inside);
    }
    std::fill_n(inside + shown, length - shown, background_);
}

// --- Label ---

Label::Label(Form& form, Control* container, std::string name, Rect bounds, bool visible, std::string caption,
             LabelStyle style)
    : Control(form, container, std::move(name), bounds, visible), caption_(std::move(caption)), style_(std::move(style))
{
    // Copied from the member, as the parameter has already been moved from.
    shownCaption_ = caption_;
}

void Label::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    form().captionChanged(*this);
}

void Label::refresh()
{
    // A caption that was changed and then set back before this call costs no drawing.
    if (shownCaption_ != caption_)
        drawCaption();
}

void Label::drawCaption()
{
    shownCaption_ = caption_;
    // The kept mask belongs to the old caption and must go before the redraw, or get would return
    // it again.
    text_.forget();
    redrawChrome();
}

void Label::chromeRow(int y, int x, int count, Pixel* out) const
{
    std::fill_n(out, count, style_.background);
    const TextMask& text = text_.get(form().backend(), style_.font, shownCaption_);
    // A 40-pixel text in a 100-pixel label starts at 30. A 120-pixel text starts at -10, so both
    // of its ends are cut equally.
    const int textX = style_.alignment == Alignment::Centre ? (width() - text.width) / 2 : 0;
    blendTextRow(text, {textX, 0}, y, x, count, style_.foreground, out);
}

// --- Button ---

Button::Button(Form& form, Control* container, std::string name, Rect bounds, bool visible, std::string caption,
               Font font)
    : Control(form, container, std::move(name), bounds, visible), caption_(std::move(caption)), font_(std::move(font))
{
}

// The face and bevel are written first, then the caption is blended over the whole run, so a
// caption larger than the face also covers the bevel.
void Button::chromeRow(int y, int x, int count, Pixel* out) const
{
    const TextMask& text = text_.get(form().backend(), font_, caption_);
    const Point textAt{(width() - text.width) / 2, (height() - text.height) / 2};
    for (int i = 0; i < count; ++i) {
        bool inside = false;
        const Pixel edge = bevelAt(x + i, y, width(), height(), defaults::kLight, defaults::kFace, defaults::kDarkShadow,
                                   defaults::kShadow, &inside);
        out[i] = inside ? defaults::kFace : edge;
    }
    blendTextRow(text, textAt, y, x, count, defaults::kText, out);
}

}  // namespace forms
