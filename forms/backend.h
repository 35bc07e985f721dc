#pragma once

#include <cstdint>
#include <string>

#include "forms/bitmap.h"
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

}  // namespace forms
