#pragma once

#include "forms/bitmap.h"

namespace assets {

// The four mouse pointers of the game screen.
enum class CursorShape {
    ArrowLeft,   // "l.ico": over the left zone
    ArrowRight,  // "r.ico": over the right zone
    ArrowUp,     // "ue.ico": over the centre while he stands there, to close in
    CentreMark,  // "cent.ico": over the centre while he stands at a wall
};

constexpr int kCursorSize = 32;

// A 32x32 picture: a light shape with a dark outline on a transparent ground.
forms::Bitmap drawCursor(CursorShape shape);

}  // namespace assets
