/*
 * Writes sound and damaged BMP and icon files into a temporary folder and checks what the two
 * loaders make of them. Damaged files must end in a forms::Error that names the file, its folder
 * and the reason, and sound ones must give the expected picture pixel for pixel. Most tests run
 * over a table of cases whose labels become test names. The helpers at the top build recognisable
 * pictures, which usually serve both as the content of the file and as the expected result, and
 * the BMP layouts are compared with SDL's own reader instead. A last test checks the scaling of
 * colours by their alpha.
 */
#include "forms/sdl/picture_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "forms/error.h"
#include "test_files.h"

namespace {

using forms::Bitmap;
using forms::Pixel;
using forms::rgb;
using test_files::Bytes;

// Every pixel differs from its neighbours, so a row read from the wrong place
// or in the wrong order shows.
Bitmap distinctPixels(int width, int height, std::uint8_t alpha = 255)
{
    Bitmap picture(width, height);
    // The pixel at (1, 2) gets red 50, green 140 and blue 13. The casts let larger values wrap: at
    // x = 7 red would be 290 and becomes 34. The mask drops the alpha that rgb() sets, so that the
    // one asked for takes its place.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y,
                        (forms::Pixel(alpha) << 24) | (rgb(std::uint8_t(40 * x + 10), std::uint8_t(60 * y + 20),
                                                           std::uint8_t(7 * x + 3 * y)) & 0xFFFFFFu));
    return picture;
}

Bytes cut(Bytes bytes, std::size_t keep)
{
    // `keep` must not exceed the size, since resize would then pad the file with zeros instead of
    // shortening it.
    bytes.resize(keep);
    return bytes;
}

// A 24-bit bitmap header that claims `width` x `height` pixels, followed by a
// little pixel data: far too little for that size.
Bytes bmpClaiming(std::int32_t width, std::int32_t height)
{
    Bytes out{'B', 'M'};
    // The file header: the total size of 118 bytes, a reserved field, and the offset of the
    // pixels, 54, just after the two headers. These agree with the real length of the file, so the
    // claimed picture size is what is wrong with it.
    test_files::put32(out, 14 + 40 + 64);
    test_files::put32(out, 0);
    test_files::put32(out, 14 + 40);
    test_files::putInfoHeader(out, width, height, 24);
    out.resize(out.size() + 64, 0x55);
    return out;
}

// An icon whose single entry points at a bitmap claiming `width` x `height`.
Bytes icoClaiming(std::int32_t width, std::int32_t height)
{
    Bytes out = test_files::icoBytes(distinctPixels(32, 32), 32);
    Bytes header;
    // An icon's bitmap header counts the rows of the colours and of the mask together, hence twice
    // the height: a claim of 257x257 is written as 257x514.
    test_files::putInfoHeader(header, width, 2 * height, 32);
    // The header goes over the old one at byte 22, after the 6-byte file header and the single
    // 16-byte entry. The entry itself stays as it was written for 32x32, so the oversized claim
    // stands in the bitmap header alone.
    std::copy(header.begin(), header.end(), out.begin() + 6 + 16);
    return out;
}

enum class Loader { Picture, Cursor };

// One file that must be refused. `make` is a plain function pointer, so the lambdas in the table
// cannot capture anything and get all they need from the path.
struct BadFile {
    const char* label;
    Loader loader;
    void (*make)(const std::string& path);  // leaves nothing at `path` for a missing file
    const char* reason;                     // a part of the message after "PATH: "
};

void writeNothing(const std::string&) {}
void writeEmpty(const std::string& path) { test_files::writeBytes(path, {}); }
void makeFolder(const std::string& path) { std::filesystem::create_directory(path); }
void writeText(const std::string& path)
{
    const std::string text = "This is a note, not a picture.\n";
    test_files::writeBytes(path, Bytes(text.begin(), text.end()));
}

// The reason is matched as a part of the message, so a case may give just the telling words, such
// as the claimed size. The top-down case expects 60000x60000 for a height of -60000: the sign
// gives the row order and is not shown.
const BadFile kBadFiles[] = {
    {"PictureMissing", Loader::Picture, writeNothing, "no such file"},
    {"PictureEmpty", Loader::Picture, writeEmpty, "the file is empty"},
    {"PictureFolder", Loader::Picture, makeFolder, "is a folder"},
    {"PictureText", Loader::Picture, writeText, "not a BMP picture"},
    {"PictureIcon", Loader::Picture,
     [](const std::string& p) { test_files::writeBytes(p, test_files::icoBytes(distinctPixels(32, 32), 32)); },
     "not a BMP picture"},
    {"PictureHeaderCutShort", Loader::Picture,
     [](const std::string& p) { test_files::writeBytes(p, cut(test_files::bmpBytes(distinctPixels(8, 8), 24), 20)); },
     "the BMP header is cut short"},
    {"PicturePixelsCutShort", Loader::Picture,
     [](const std::string& p) {
         // The headers survive the cut and about half of the rows are gone, so the fault can show
         // only once the pixels are read.
         const Bytes whole = test_files::bmpBytes(distinctPixels(64, 64), 24);
         test_files::writeBytes(p, cut(whole, whole.size() / 2));
     },
     "cannot be decoded"},
    {"PictureClaims60000x60000", Loader::Picture,
     [](const std::string& p) { test_files::writeBytes(p, bmpClaiming(60000, 60000)); }, "60000x60000"},
    {"PictureClaimsTopDown60000x60000", Loader::Picture,
     [](const std::string& p) { test_files::writeBytes(p, bmpClaiming(60000, -60000)); }, "60000x60000"},
    {"PictureClaimsOneRowTooWide", Loader::Picture,
     [](const std::string& p) { test_files::writeBytes(p, bmpClaiming(4097, 1)); }, "4097x1"},
    {"PictureWithoutPixels", Loader::Picture,
     [](const std::string& p) { test_files::writeBytes(p, bmpClaiming(0, 16)); }, "no pixels"},

    {"CursorMissing", Loader::Cursor, writeNothing, "no such file"},
    {"CursorEmpty", Loader::Cursor, writeEmpty, "the file is empty"},
    {"CursorFolder", Loader::Cursor, makeFolder, "is a folder"},
    {"CursorText", Loader::Cursor, writeText, "not an icon file"},
    {"CursorBitmap", Loader::Cursor,
     [](const std::string& p) { test_files::writeBytes(p, test_files::bmpBytes(distinctPixels(32, 32), 24)); },
     "not an icon file"},
    {"CursorDirectoryCutShort", Loader::Cursor,
     [](const std::string& p) {
         // Byte 4 is the low byte of the entry count. The file is cut to 166 bytes, room for ten
         // entries after the 6-byte header, where 200 would need 3206.
         Bytes bytes = test_files::icoBytes(distinctPixels(32, 32), 32);
         bytes[4] = 200;  // 200 entries of 16 bytes: more than the file holds
         test_files::writeBytes(p, cut(bytes, 6 + 16 * 10));
     },
     "the icon directory is cut short"},
    {"CursorMaskCutShort", Loader::Cursor,
     [](const std::string& p) {
         // The mask comes last in an icon image. At 32x32 it has 32 rows of 4 bytes, so taking 40
         // bytes off removes ten mask rows and leaves the colours whole.
         const Bytes whole = test_files::icoBytes(distinctPixels(32, 32), 32);
         test_files::writeBytes(p, cut(whole, whole.size() - 40));
     },
     "cannot be decoded"},
    {"CursorClaims60000x60000", Loader::Cursor,
     [](const std::string& p) { test_files::writeBytes(p, icoClaiming(60000, 60000)); }, "60000x60000"},
    {"CursorClaims257x257", Loader::Cursor,
     [](const std::string& p) { test_files::writeBytes(p, icoClaiming(257, 257)); }, "257x257"},
    {"CursorStoredAsPng", Loader::Cursor,
     [](const std::string& p) {
         Bytes bytes = test_files::icoBytes(distinctPixels(32, 32), 32);
         const Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
         // The PNG signature replaces the first 8 bytes of the image at byte 22, while the
         // directory before it stays unchanged. The kind of image has to be told from its own
         // first bytes.
         std::copy(png.begin(), png.end(), bytes.begin() + 6 + 16);
         test_files::writeBytes(p, bytes);
     },
     "PNG"},
    {"CursorOnlyPngEntries", Loader::Cursor,
     [](const std::string& p) {
         test_files::writeBytes(p, test_files::iconFileBytes({{Bitmap(32, 32), 32, {}, false, true},
                                                              {Bitmap(16, 16), 32, {}, false, true}}));
     },
     "PNG"},
    {"CursorOnlySixteenBitEntry", Loader::Cursor,
     [](const std::string& p) { test_files::writeBytes(p, test_files::iconFileBytes({{distinctPixels(8, 8), 16}})); },
     "cannot be decoded"},
};

// Makes `folder` the current folder for as long as it lives, as the game's
// folder is when it looks for its files by name.
class InFolder {
public:
    // The old folder is stored before the body changes to the new one, so the destructor can go
    // back to it. The current folder belongs to the whole process, so while an object of this
    // class lives, relative paths everywhere in the program start from the new folder.
    explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    // A copy would change the folder back a second time, at the end of its own life, so copying is
    // ruled out.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

class BadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, ThrowsTheEngineErrorNamingTheFileItsFolderAndTheReason)
{
    const BadFile& bad = GetParam();
    const test_files::TempFolder folder;
    const std::string name = bad.loader == Loader::Picture ? "op1.bmp" : "l.ico";
    bad.make(folder.file(name));
    // Declared after the temporary folder and so destroyed before it: the process has left the
    // folder by the time that object ends.
    const InFolder inFolder(folderOf(folder.file(name)));
    try {
        if (bad.loader == Loader::Picture)
            forms::sdl::loadPictureFile(name);
        else
            forms::sdl::loadCursorFile(name);
        // Reached when the loader returns without throwing, which is a failure for each file in
        // this table.
        FAIL() << "loaded " << bad.label;
    } catch (const forms::Error& error) {
        const std::string message = error.what();
        const std::string named = name + " (in " + folderOf(folder.file(name)) + "): ";
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the name and folder.
        EXPECT_EQ(message.rfind(named, 0), 0u) << message;
        // The search starts behind the name and folder, so that a word in the path cannot pass for
        // the reason.
        EXPECT_NE(message.find(bad.reason, named.size()), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(PictureFiles, AFileInAnotherFolderIsNamedWithThatFolder)
{
    const test_files::TempFolder folder;
    std::filesystem::create_directory(folder.file("slides"));
    // The file "x" need not exist; its path serves only to get at the temporary folder itself.
    const InFolder inFolder(folderOf(folder.file("x")));
    // The second path goes into the folder, out and in again. Both must be reported with the same
    // folder, without the detour.
    for (const std::string given : {"slides/op2.bmp", "./slides/../slides/op2.bmp"}) {
        SCOPED_TRACE(given);
        try {
            forms::sdl::loadPictureFile(given);
            FAIL() << "loaded a missing file";
        } catch (const forms::Error& error) {
            // The whole message is compared here, so nothing may follow the reason.
            EXPECT_EQ(std::string(error.what()), "op2.bmp (in " + folder.file("slides") + "): no such file");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PictureFiles, BadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& tested) {
                             return std::string(tested.param.label);
                         });

struct GoodBitmap {
    const char* label;
    unsigned bitsPerPixel;
    bool topDown;
    // The alpha given to the pixels that are written. A 24-bit file has no room for it; in a
    // 32-bit file it lands in the fourth byte.
    std::uint8_t alphaInFile;
};

const GoodBitmap kGoodBitmaps[] = {
    {"Bottom24", 24, false, 255},
    // A 32-bit bitmap whose fourth byte is 0 everywhere still shows opaque.
    {"TopDown32", 32, true, 0},
    {"Bottom32", 32, false, 0x80},
};

class GoodBitmapTest : public testing::TestWithParam<GoodBitmap> {};

TEST_P(GoodBitmapTest, LoadsEveryPixelOpaque)
{
    // Five pixels of 3 bytes make 15, padded to 16 in the file. A reader that forgot the padding
    // would shift each row after the first by one more byte.
    const GoodBitmap& good = GetParam();
    const test_files::TempFolder folder;
    const std::string path = folder.file("op1.bmp");
    // An odd width, so that the 24-bit rows carry padding.
    test_files::writeBytes(path, test_files::bmpBytes(distinctPixels(5, 3, good.alphaInFile), good.bitsPerPixel,
                                                      good.topDown));
    // The expected picture has alpha 255 throughout, whatever was written: neither 0 nor 0x80 in
    // the file may make a pixel see-through.
    EXPECT_EQ(forms::sdl::loadPictureFile(path), distinctPixels(5, 3));
}

INSTANTIATE_TEST_SUITE_P(PictureFiles, GoodBitmapTest, testing::ValuesIn(kGoodBitmaps),
                         [](const testing::TestParamInfo<GoodBitmap>& tested) {
                             return std::string(tested.param.label);
                         });

// One way of storing a BMP. In the table, compression 3 goes with channel masks and 0 with none.
// Masks are listed as red, green, blue and, where there is a fourth, alpha; `headerSize` is the
// length of the information header in bytes.
struct Layout {
    const char* label;
    unsigned bits;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    std::uint32_t headerSize;
};

const Layout kLayouts[] = {
    {"Bits1", 1, 0, {}, 40},
    {"Bits4", 4, 0, {}, 40},
    {"Bits8", 8, 0, {}, 40},
    {"Bits16Plain", 16, 0, {}, 40},
    {"Bits16Masks565", 16, 3, {0xF800, 0x07E0, 0x001F}, 40},
    {"Bits16Masks4444InA56ByteHeader", 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, 56},
    {"Bits24InA124ByteHeader", 24, 0, {}, 124},
    {"Bits32Plain", 32, 0, {}, 40},
    {"Bits32MasksBlueFirst", 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, 40},
    {"Bits32Masks10BitsInA124ByteHeader", 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, 124},
};

class LayoutTest : public testing::TestWithParam<Layout> {};

// Every colour the layout can hold turns up in the rows, so the widening of
// narrow channels is checked as well as the placing of the pixels.
TEST_P(LayoutTest, DecodesAsSdlsOwnReaderDoes)
{
    // A width of 37 leaves padding at the end of the rows at depths below 32 bits: 5 bytes padded
    // to 8 at 1 bit, 19 to 20 at 4 bits, 37 to 40 at 8 bits, 74 to 76 at 16 bits and 111 to 112 at
    // 24 bits.
    const Layout& layout = GetParam();
    const test_files::TempFolder folder;
    const std::string path = folder.file("op1.bmp");
    test_files::writeBytes(path,
                           test_files::bmpLayoutBytes(37, 29, layout.bits, layout.compression, layout.masks,
                                                      layout.headerSize));
    // SDL's reader supplies the expected picture, so both must read the same file. The pointers
    // free their surfaces even when an ASSERT leaves the test early.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> read(SDL_LoadBMP(path.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(read) << SDL_GetError();
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(
        SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    ASSERT_TRUE(argb) << SDL_GetError();
    // SDL gives the pitch in bytes, so dividing by 4 turns it into pixels; going by the pitch
    // rather than the width allows for padded rows. Alpha is forced to 255 because loaded pictures
    // come out opaque, even from layouts with an alpha mask.
    Bitmap expected(argb->w, argb->h);
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            expected.set(x, y,
                         static_cast<const Pixel*>(argb->pixels)[y * argb->pitch / 4 + x] | 0xFF000000u);
    EXPECT_EQ(forms::sdl::loadPictureFile(path), expected);
}

INSTANTIATE_TEST_SUITE_P(PictureFiles, LayoutTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& tested) {
                             return std::string(tested.param.label);
                         });

// The limit itself is allowed. Two rows are enough to reach it in width and keep the file small;
// the 4097x1 entry of kBadFiles covers a width that is refused.
TEST(PictureFiles, LoadsAPictureAtTheSizeLimit)
{
    const test_files::TempFolder folder;
    const std::string path = folder.file("wide.bmp");
    test_files::writeBytes(path, test_files::bmpBytes(Bitmap(forms::sdl::kMaxPictureSide, 2, rgb(1, 2, 3)), 24));
    EXPECT_EQ(forms::sdl::loadPictureFile(path), Bitmap(forms::sdl::kMaxPictureSide, 2, rgb(1, 2, 3)));
}

// A pointer picture of 32x32: an arrow-like wedge of distinct colours on a
// transparent ground.
Bitmap wedge()
{
    // The diagonal stays: row 0 keeps one pixel and row 31 all 32. The lopsided shape would give
    // away a mask that was mirrored, flipped or inverted.
    Bitmap picture = distinctPixels(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (x > y)
                picture.set(x, y, forms::kTransparent);
    return picture;
}

class GoodIconTest : public testing::TestWithParam<unsigned> {};

// A 24-bit icon has no alpha, so its transparency must come from the mask, while a 32-bit one can
// carry it in the pixels. Both must give the same picture, and the hot spot is the middle of
// 32x32.
TEST_P(GoodIconTest, LoadsColoursTransparencyAndACentredHotSpot)
{
    const test_files::TempFolder folder;
    const std::string path = folder.file("cent.ico");
    test_files::writeBytes(path, test_files::icoBytes(wedge(), GetParam()));
    const forms::CursorPicture cursor = forms::sdl::loadCursorFile(path);
    EXPECT_EQ(cursor.image, wedge());
    EXPECT_EQ(cursor.hotSpot, (forms::Point{16, 16}));
}

INSTANTIATE_TEST_SUITE_P(PictureFiles, GoodIconTest, testing::Values(24u, 32u),
                         [](const testing::TestParamInfo<unsigned>& tested) {
                             return "Bits" + std::to_string(tested.param);
                         });

// `picture` with the pixels above its diagonal transparent.
Bitmap wedged(Bitmap picture)
{
    // Compares x / width with y / height, multiplied out to stay in whole numbers. At 13x7, pixel
    // (1, 1) gives 7 against 13 and stays, while (2, 1) gives 14 and becomes transparent. For a
    // square this is x > y, so at 32x32 the result equals wedge().
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (x * picture.height() > y * picture.width())
                picture.set(x, y, forms::kTransparent);
    return picture;
}

// Distinct opaque colours, `count` of them.
std::vector<forms::Pixel> paletteOf(int count)
{
    // Green and blue may wrap, but red falls by one each time and keeps the colours apart for up
    // to 256 of them. Colour 1 is red 254, green 37, blue 16.
    std::vector<forms::Pixel> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(rgb(std::uint8_t(255 - i), std::uint8_t(i * 37), std::uint8_t(i * 11 + 5)));
    return palette;
}

// A wedge of the palette's colours, in a pattern that sets every bit of the
// indexes somewhere.
Bitmap palettedWedge(int width, int height, const std::vector<forms::Pixel>& palette)
{
    // The palette must not be empty, as its size is the divisor. With 16 colours the pixel at (4,
    // 2) takes number 22 % 16 = 6.
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y, palette[std::size_t(x * 3 + y * 5) % palette.size()]);
    return wedged(picture);
}

test_files::IconImage wedgeEntry(int side, unsigned bits = 32)
{
    return {wedged(distinctPixels(side, side)), bits};
}

// Alpha from 0 to 255 across the rows: soft edges that a pointer keeps.
Bitmap softAlpha()
{
    Bitmap picture = distinctPixels(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Column 1 has alpha 9, column 28 has 252, and from column 29 on, where 261 is capped,
            // it is 255. Column 0 becomes kTransparent rather than a colour with alpha 0, since
            // this picture is also the expected result and the transparent pixels are compared
            // exactly.
            const auto alpha = std::uint8_t(std::min(255, x * 9));
            picture.set(x, y, alpha == 0 ? forms::kTransparent : (picture.at(x, y) & 0xFFFFFFu) | Pixel(alpha) << 24);
        }
    return picture;
}

struct GoodCursor {
    const char* label;
    std::vector<test_files::IconImage> entries;
    Bitmap expected;
    std::size_t cutFromEnd = 0;  // bytes taken off the end of the file
};

// Built by a function because several cases use the same palette both to draw a picture and to
// store its entry.
std::vector<GoodCursor> goodCursors()
{
    const auto palette2 = paletteOf(2), palette16 = paletteOf(16), palette200 = paletteOf(200);
    // The choice of entry goes by size first. Of 16, 64 and 24, the last is nearest to 32, being 8
    // away; 16 and 48 are both 16 away, and the larger wins. Among entries of 32 the one with more
    // bits wins, wherever it stands. An entry that cannot be decoded gives way to another: the cut
    // of 10 bytes falls in the last entry, a 32, so the whole 16 before it is shown.
    return {
        {"Sizes16And32And48TakeThe32", {wedgeEntry(16), wedgeEntry(32), wedgeEntry(48)}, wedge()},
        {"Sizes48And32And16TakeThe32", {wedgeEntry(48), wedgeEntry(32, 24), wedgeEntry(16)}, wedge()},
        {"WithoutA32TheNearestSize", {wedgeEntry(16), wedgeEntry(64), wedgeEntry(24)}, wedged(distinctPixels(24, 24))},
        {"AsNearOnBothSidesTheLarger", {wedgeEntry(16), wedgeEntry(48)}, wedged(distinctPixels(48, 48))},
        {"Of32sTheOneWithMoreBits",
         {{palettedWedge(32, 32, palette16), 4, palette16}, wedgeEntry(32), {palettedWedge(32, 32, palette200), 8, palette200}},
         wedge()},
        {"PngFirstThenBitmaps",
         {{Bitmap(32, 32), 32, {}, false, true}, wedgeEntry(16), wedgeEntry(32, 24)},
         wedge()},
        {"SixteenBitEntrySkipped", {{distinctPixels(32, 32), 16}, wedgeEntry(16, 24)},
         wedged(distinctPixels(16, 16))},
        {"CutShortEntrySkipped", {wedgeEntry(16), {palettedWedge(32, 32, palette200), 8, palette200}}, wedged(distinctPixels(16, 16)), 10},
        {"SoftAlphaKept", {{softAlpha(), 32}}, softAlpha()},
        {"AllZeroAlphaTakesTheMask", {{wedge(), 32, {}, true}}, wedge()},
        {"Bits1WithMask", {{palettedWedge(13, 7, palette2), 1, palette2}}, palettedWedge(13, 7, palette2)},
        {"Bits4WithMask", {{palettedWedge(13, 7, palette16), 4, palette16}}, palettedWedge(13, 7, palette16)},
        {"Bits8WithMask", {{palettedWedge(33, 9, palette200), 8, palette200}}, palettedWedge(33, 9, palette200)},
        {"Bits24WithMask", {{wedged(distinctPixels(5, 3)), 24}}, wedged(distinctPixels(5, 3))},
    };
}

class GoodCursorTest : public testing::TestWithParam<GoodCursor> {};

TEST_P(GoodCursorTest, ShowsTheRightEntryExactly)
{
    const GoodCursor& good = GetParam();
    const test_files::TempFolder folder;
    const std::string path = folder.file("l.ico");
    const Bytes bytes = test_files::iconFileBytes(good.entries);
    // With the default of 0 the file is written whole.
    test_files::writeBytes(path, cut(bytes, bytes.size() - good.cutFromEnd));
    const forms::CursorPicture cursor = forms::sdl::loadCursorFile(path);
    EXPECT_EQ(cursor.image, good.expected);
    // The halves round down: 13x7 puts the hot spot at (6, 3) and 33x9 at (16, 4).
    EXPECT_EQ(cursor.hotSpot, (forms::Point{good.expected.width() / 2, good.expected.height() / 2}));
}

INSTANTIATE_TEST_SUITE_P(PictureFiles, GoodCursorTest, testing::ValuesIn(goodCursors()),
                         [](const testing::TestParamInfo<GoodCursor>& tested) {
                             return std::string(tested.param.label);
                         });

// Each colour channel becomes channel * alpha / 255, rounded to the nearest whole number, and
// alpha itself stays. For 200 at alpha 128 that is 100.4, so 100. Cutting off the fraction would
// show in the last case, where red is just over 126.5 and must become 127.
TEST(PictureFiles, PremultipliedAlphaScalesEachChannelByItsPixelsAlpha)
{
    const struct {
        Pixel given;
        Pixel wanted;
    } cases[] = {
        {0xFFFF8001u, 0xFFFF8001u},  // opaque: as it is
        {0x80FF0000u, 0x80800000u},  // half: 255 * 128 / 255
        {0x80C86432u, 0x80643219u},  // 200, 100, 50 halved, rounded
        {0x01FFFFFFu, 0x01010101u},  // all but transparent
        {0x00FFFFFFu, forms::kTransparent},
        {0xFE7F0080u, 0xFE7F007Fu},  // 127 * 254 / 255 = 126.5 and 128 to 127.5, rounded up
    };
    // The cases are laid side by side as one row of pixels, so a single call converts them all.
    Bitmap given(int(std::size(cases)), 1), wanted(int(std::size(cases)), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        given.set(int(i), 0, cases[i].given);
        wanted.set(int(i), 0, cases[i].wanted);
    }
    EXPECT_EQ(forms::sdl::withPremultipliedAlpha(given), wanted);
}

}  // namespace
