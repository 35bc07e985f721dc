#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/bitmap.h"
#include "forms/events.h"
#include "forms/text.h"

namespace forms {

struct CursorPicture {
    Bitmap image;   // alpha 0 is transparent
    Point hotSpot;  // the pixel of the picture that points
};

// What the engine needs of the machine under it: a clock, files, the pointer,
// sound and text. The real backend is on SDL; tests use a headless one. Every
// call comes from the one event thread.
class Backend {
public:
    virtual ~Backend() = default;

    // Microseconds on a monotonic clock.
    virtual std::int64_t now() = 0;

    // Loads a picture file by name, from the current directory. Throws Error,
    // naming the file and the reason, for a file that is missing, is not a
    // picture or is too large.
    virtual Bitmap loadPicture(const std::string& fileName) = 0;
    // Loads an .ico file by name as a pointer picture; throws Error as above.
    virtual CursorPicture loadCursor(const std::string& fileName) = 0;
    // Shows `cursor` as the pointer from now on; nullptr shows the default one.
    // The backend keeps its own copy.
    virtual void showCursor(const CursorPicture* cursor) = 0;

    // Starts playing a WAV file by name and returns at once; a sound already
    // playing stops. A file that cannot be played plays a short default sound;
    // a machine without audio plays nothing. Never fails.
    virtual void playSound(const std::string& fileName) = 0;

    virtual TextRenderer& textRenderer() = 0;
};

struct WindowSettings;

// All that the machine does for a program with a window, which the event loop
// (event_loop.h) runs on: besides the clock, files, pointer, sound and text,
// the window on the screen and the events that come to it.
class Platform : public Backend {
public:
    // Makes the window, with the caption, the client size and the icon of
    // `settings`, and shows it with its client area's top left at
    // settings.screenPosition. Called once, before the first present.
    virtual void showWindow(const WindowSettings& settings) = 0;
    // Shows `area` of `screen` (client pixels) in the window.
    virtual void present(const Bitmap& screen, const Rect& area) = 0;

    // The next event that has come already, without waiting.
    virtual std::optional<Event> pollEvent() = 0;
    // Waits for the next event until `deadline` on the clock of now(); with no
    // deadline, for as long as it takes. Returns the event; or nothing when
    // the deadline came first, or when what came is nothing the program
    // handles. Never returns before the deadline with nothing, unless
    // something came.
    virtual std::optional<Event> waitForEvent(std::optional<std::int64_t> deadline) = 0;

    // The timers due at `deadline` are served `lateness` µs after it: for
    // timing records. Nothing else depends on it.
    virtual void timersServed(std::int64_t deadline, std::int64_t lateness)
    {
        static_cast<void>(deadline);
        static_cast<void>(lateness);
    }
};

}  // namespace forms
