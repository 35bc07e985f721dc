#pragma once

#include <cstdint>
#include <string>

#include "forms/bitmap.h"
#include "forms/controls.h"

// The block copies, filled boxes and sound call that the game's handlers use.
// Each draws straight onto the screen through the target surface, clipped to
// the part of its drawing area that is visible.
namespace forms {

enum RasterOperation : std::uint32_t { SRCCOPY = 0x00CC0020u };

// Copies width x height pixels of the source's stored picture, from
// (sourceX, sourceY), to (x, y) on the target, unchanged. The source may be
// hidden. Returns non-zero on success.
int BitBlt(PictureBox& target, int x, int y, int width, int height, const PictureBox& source, int sourceX, int sourceY,
           RasterOperation operation);

// Scales a rectangle of the source's stored picture into a target rectangle of
// another size (nearest pixel). The target rectangle may begin outside the
// surface; what falls outside is clipped.
int StretchBlt(PictureBox& target, int x, int y, int width, int height, const PictureBox& source, int sourceX,
               int sourceY, int sourceWidth, int sourceHeight, RasterOperation operation);

// Fills the box between two corners, given in either order and possibly with
// fractions, with one colour. Each corner is rounded to the nearest pixel edge;
// the box takes in the pixels between the edges, not the far row and column.
void fillBox(PictureBox& target, float x1, float y1, float x2, float y2, Pixel colour);

enum SoundFlags : unsigned { SND_ASYNC = 0x0001u };

// Plays a WAV file by name without waiting for it. A file that cannot be played
// plays the default sound. Returns non-zero.
int sndPlaySoundA(Form& form, const std::string& fileName, unsigned flags);

}  // namespace forms
