#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/bitmap.h"
#include "forms/text.h"

namespace forms {

class Form;

// The colours the engine uses where the game names none.
namespace defaults {
constexpr Pixel kFace = rgb(212, 208, 200);  // window, surfaces and buttons
constexpr Pixel kText = rgb(0, 0, 0);
constexpr Pixel kLight = rgb(255, 255, 255);
constexpr Pixel kShadow = rgb(128, 128, 128);
constexpr Pixel kDarkShadow = rgb(64, 64, 64);
}  // namespace defaults

// A control of the form: a place in its container, an outer size, shown or
// hidden, and a place in the stacking order (a later sibling lies over an
// earlier one, a child over its container).
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string& name() const { return name_; }
    const Form& form() const { return form_; }
    Form& form() { return form_; }
    Control* container() const { return container_; }
    const std::vector<Control*>& children() const { return children_; }

    int left() const { return bounds_.x; }
    int top() const { return bounds_.y; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    // The place and outer size, in the drawing area of the container.
    const Rect& bounds() const { return bounds_; }

    // Moving carries the control's pixels along, its children's included.
    void move(int left, int top);
    void setLeft(int left) { move(left, top()); }
    void setTop(int top) { move(left(), top); }
    void resize(int width, int height);
    void setWidth(int width) { resize(width, height()); }
    void setHeight(int height) { resize(width(), height); }

    bool isVisible() const { return visible_; }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setVisible(bool visible);

    // The width of the border around the drawing area.
    virtual int border() const { return 0; }
    // The drawing area, in the control's own outer coordinates.
    Rect drawingArea() const { return {border(), border(), width() - 2 * border(), height() - 2 * border()}; }
    // Labels let mouse events through to what lies below them.
    virtual bool letsMouseThrough() const { return false; }

    // The engine's own drawing of the control (border, background, picture,
    // caption): `count` pixels of row y from column x, in outer coordinates.
    virtual void chromeRow(int y, int x, int count, Pixel* out) const = 0;

protected:
    Control(Form& form, Control* container, std::string name, Rect bounds, bool visible);
    // Draws the whole visible chrome again at once (not the children's).
    void redrawChrome();
    // Called when the outer size changed, before the screen is laid out anew.
    virtual void sizeChanged() {}

private:
    friend class Form;
    friend class Compositor;  // which changes a control's place, size and visibility, and the screen with them
    Form& form_;
    Control* container_;
    std::string name_;
    Rect bounds_;
    bool visible_;
    std::vector<Control*> children_;
    std::uint16_t id_ = 0;
};

// A picture surface: a 2-pixel border around a drawing area, a background, and
// perhaps a stored picture shown from the top left of the drawing area.
class PictureBox : public Control {
public:
    static constexpr int kBorder = 2;

    PictureBox(Form& form, Control* container, std::string name, Rect bounds, bool visible);

    int border() const override { return kBorder; }

    // Loads a picture file by name and shows it; the surface takes its size
    // plus the border. The empty name clears the picture and keeps the size.
    // The old picture is let go before the file is read, so that two whole
    // pictures are never held at once; a load that fails leaves no picture.
    void loadPicture(const std::string& fileName);
    void setPicture(Bitmap picture);
    // A picture that is made only when it is first read: by a copy from the
    // surface, or by its chrome being drawn. The surface takes `size` plus the
    // border at once; `make` must give a picture of exactly that size.
    void setPicture(Size size, std::function<Bitmap()> make);
    void clearPicture();
    bool hasPicture() const { return pictureSize_.width > 0 && pictureSize_.height > 0; }
    Size pictureSize() const { return pictureSize_; }
    // Makes the picture first if it is not made yet.
    const Bitmap& picture() const;
    // Whether the picture is in memory, made or given whole.
    bool isPictureMade() const { return !makePicture_; }

    Pixel background() const { return background_; }
    void setBackground(Pixel colour);

    // Loads an .ico file by name and shows it as the pointer over this surface.
    void loadCursor(const std::string& fileName);
    const CursorPicture* cursor() const { return cursor_ ? &*cursor_ : nullptr; }

    std::function<void()> onPaint;
    std::function<void(int button, int shift, float x, float y)> onMouseDown;
    std::function<void(int button, int shift, float x, float y)> onMouseMove;
    std::function<void()> onDblClick;

    void chromeRow(int y, int x, int count, Pixel* out) const override;

private:
    void pictureChanged();

    Size pictureSize_;
    mutable Bitmap picture_;
    mutable std::function<Bitmap()> makePicture_;
    Pixel background_ = defaults::kFace;
    std::optional<CursorPicture> cursor_;
};

// A caption's text as drawn, rendered when it is first drawn: a control that
// never shows never renders its caption.
class CaptionText {
public:
    const TextMask& get(Backend& backend, const Font& font, const std::string& caption) const
    {
        if (!mask_)
            mask_ = backend.textRenderer().render(font, caption);
        return *mask_;
    }
    void forget() { mask_.reset(); }

private:
    mutable std::optional<TextMask> mask_;
};

enum class Alignment { Left, Centre };

struct LabelStyle {
    Font font;
    Alignment alignment = Alignment::Left;
    Pixel background = defaults::kFace;
    Pixel foreground = defaults::kText;
};

// A line of text on a background. A new caption shows when the current handler
// has returned, or at once on `refresh`.
class Label : public Control {
public:
    Label(Form& form, Control* container, std::string name, Rect bounds, bool visible, std::string caption,
          LabelStyle style);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    void refresh();
    // The caption as it stands on the screen.
    const std::string& shownCaption() const { return shownCaption_; }
    const LabelStyle& style() const { return style_; }

    bool letsMouseThrough() const override { return true; }
    void chromeRow(int y, int x, int count, Pixel* out) const override;

private:
    friend class Form;
    void drawCaption();

    std::string caption_;
    std::string shownCaption_;
    LabelStyle style_;
    CaptionText text_;
};

// A push button: a raised face with a caption. A click runs `onClick` when the
// mouse button is let go over it.
class Button : public Control {
public:
    Button(Form& form, Control* container, std::string name, Rect bounds, bool visible, std::string caption, Font font);

    const std::string& caption() const { return caption_; }
    const Font& font() const { return font_; }

    std::function<void()> onClick;

    void chromeRow(int y, int x, int count, Pixel* out) const override;

private:
    std::string caption_;
    Font font_;
    CaptionText text_;
};

// Members of a control array, reached by index from 0.
template <class T>
class ControlArray {
public:
    ControlArray() = default;
    explicit ControlArray(std::vector<T*> members) : members_(std::move(members)) {}

    T& operator[](int index) const
    {
        if (index < 0 || index >= int(members_.size()))
            throw std::out_of_range("control array index " + std::to_string(index) + " is out of range");
        return *members_[std::size_t(index)];
    }
    int size() const { return int(members_.size()); }

private:
    std::vector<T*> members_;
};

}  // namespace forms
