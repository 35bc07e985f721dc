#pragma once

#include <variant>

namespace forms {

// What the machine tells the program, in client pixels of the window. Buttons
// are MouseButton values, as the form's handlers receive them; the shift state
// is 1 for Shift, 2 for Ctrl, 4 for Alt.
struct MouseDownEvent {
    int x;
    int y;
    int button;
    int shift;
};
struct MouseUpEvent {
    int x;
    int y;
    int button;
};
struct MouseMoveEvent {
    int x;
    int y;
    int buttons;  // the buttons held down during the move
    int shift;
};
// The client area has a new size.
struct WindowResizedEvent {
    int width;
    int height;
};
// Some of the window was uncovered and must be shown again.
struct WindowExposedEvent {};
// The user closed the window.
struct QuitEvent {};

using Event =
    std::variant<MouseDownEvent, MouseUpEvent, MouseMoveEvent, WindowResizedEvent, WindowExposedEvent, QuitEvent>;

}  // namespace forms
