// The files the build made beside the game, read back the way the game's
// engine reads them.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/sdl/sound_player.h"

#include "pictures.h"

namespace {

using runtime_tests::engineLoad;
using runtime_tests::runtimeFile;
using runtime_tests::Surface;

TEST(MadeSlides, LoadAs640x480ThroughTheEngineAndSdl)
{
    for (const char* name : {"op1.bmp", "op2.bmp", "op3.bmp"}) {
        SCOPED_TRACE(name);
        const auto viaEngine = engineLoad(runtimeFile(name));
        ASSERT_TRUE(viaEngine) << runtime_tests::loadError();
        // The extra parentheses keep the macro from taking the comma inside the braces as the end
        // of an argument.
        EXPECT_EQ(viaEngine->size(), (forms::Size{640, 480}));

        const Surface viaCore(SDL_LoadBMP(runtimeFile(name).c_str()));
        ASSERT_TRUE(viaCore) << SDL_GetError();
        EXPECT_EQ(viaCore->w, 640);
        EXPECT_EQ(viaCore->h, 480);
        // SDL keeps the depth of the file in its surface, so this shows that the slide is stored
        // without alpha.
        EXPECT_EQ(viaCore->format->BitsPerPixel, 24);
    }
}

// The three channels add up to 765 at most, so light means an average of 200 or more and dark one
// of 50 or less. A mid-grey of 128 sums to 384 and is neither. Alpha plays no part, so callers
// leave out transparent pixels first.
bool isLight(forms::Pixel p) { return forms::redOf(p) + forms::greenOf(p) + forms::blueOf(p) >= 600; }
bool isDark(forms::Pixel p) { return forms::redOf(p) + forms::greenOf(p) + forms::blueOf(p) <= 150; }

// The listed points must be fully opaque or fully transparent; partial alpha fails either way.
struct CursorCase {
    const char* file;
    std::vector<forms::Point> opaque;
    std::vector<forms::Point> transparent;
};

// Points that tell each pointer's direction apart: the tip and the tail of an
// arrow, one side of its head but not the other.
const CursorCase kCursors[] = {
    {"l.ico", {{5, 16}, {16, 16}, {26, 16}, {14, 6}}, {{17, 6}, {27, 5}, {27, 27}, {0, 16}}},
    {"r.ico", {{26, 16}, {16, 16}, {5, 16}, {17, 6}}, {{14, 6}, {4, 5}, {4, 27}, {31, 16}}},
    {"ue.ico", {{16, 5}, {16, 16}, {16, 26}, {6, 14}}, {{6, 17}, {5, 27}, {27, 27}, {16, 0}}},
    // A ring with a cross, open between the arms.
    {"cent.ico", {{16, 16}, {26, 16}, {5, 16}, {16, 5}, {16, 26}}, {{19, 12}, {12, 19}, {26, 26}}},
};

TEST(MadeCursors, LoadAs32x32WithTransparentCornersAndAnOutlinedShape)
{
    for (const CursorCase& c : kCursors) {
        SCOPED_TRACE(c.file);
        const auto cursor = engineLoad(runtimeFile(c.file));
        ASSERT_TRUE(cursor) << runtime_tests::loadError();
        ASSERT_EQ(cursor->size(), (forms::Size{32, 32}));
        for (const forms::Point p : {forms::Point{0, 0}, forms::Point{31, 0}, forms::Point{0, 31}, forms::Point{31, 31}})
            EXPECT_EQ(forms::alphaOf(cursor->at(p.x, p.y)), 0) << p.x << "," << p.y;
        for (const forms::Point p : c.opaque)
            EXPECT_EQ(forms::alphaOf(cursor->at(p.x, p.y)), 255) << p.x << "," << p.y;
        for (const forms::Point p : c.transparent)
            EXPECT_EQ(forms::alphaOf(cursor->at(p.x, p.y)), 0) << p.x << "," << p.y;

        // Each visible pixel lands in exactly one count. With none in "other", the shape has no
        // coloured or blended edge, and the minimum for light and dark demands a real amount of
        // both, as a fill with an outline has.
        int light = 0, dark = 0, other = 0;
        for (const forms::Pixel p : cursor->pixels()) {
            if (forms::alphaOf(p) == 0)
                continue;
            light += isLight(p) ? 1 : 0;
            dark += isDark(p) ? 1 : 0;
            other += !isLight(p) && !isDark(p) ? 1 : 0;
        }
        EXPECT_GT(light, 40);
        EXPECT_GT(dark, 40);
        EXPECT_EQ(other, 0);
    }
}

TEST(MadeCry, IsMono16BitPcmAt22050HzLastingHalfToNineTenthsOfASecond)
{
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(runtimeFile("UOH.WAV").c_str(), &format, &buffer, &length), nullptr) << SDL_GetError();
    // Only the format and the length are checked, and both outlive the buffer.
    SDL_FreeWAV(buffer);
    EXPECT_EQ(format.freq, 22050);
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    EXPECT_EQ(format.channels, 1);
    // Two bytes a sample on one channel: 22050 bytes last 0.5 seconds, and 39690 bytes last 0.9.
    const double seconds = double(length) / 2 / format.freq;
    EXPECT_GE(seconds, 0.5);
    EXPECT_LE(seconds, 0.9);
}

TEST(MadeCry, LoadsThroughTheGamesSoundPlayer)
{
    const std::optional<std::vector<std::int16_t>> samples = forms::sdl::SoundPlayer::loadFile(runtimeFile("UOH.WAV"));
    ASSERT_TRUE(samples);
    // Converted to the player's 44100 Hz stereo: two samples a frame.
    const double seconds = double(samples->size()) / 2 / forms::sdl::SoundPlayer::kOutputRate;
    // Half a second comes to 0.5 * 44100 * 2 = 44100 values. Had the samples stayed mono at 22050
    // Hz, there would be only 11025, which counts as 0.125 seconds here and fails.
    EXPECT_GE(seconds, 0.5);
    EXPECT_LE(seconds, 0.9);
}

}  // namespace
