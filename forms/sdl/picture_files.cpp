#include "forms/sdl/picture_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "forms/error.h"
#include "forms/sdl/file_bytes.h"
#include "forms/sdl/sdl_owners.h"

namespace forms::sdl {

namespace {

using Bytes = std::vector<std::uint8_t>;

using Surface = Owned<SDL_Surface>;

std::int32_t le32Signed(const Bytes& bytes, std::size_t at) { return std::int32_t(le32(bytes, at)); }

// "op1.bmp (in /home/me/game)": the name as the game asked for it and the
// folder it was looked for in, so that a player can see where the file is
// missing from.
std::string describe(const std::string& path)
{
    const std::filesystem::path given(path);
    std::string name = given.filename().string();
    if (name.empty())
        name = path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    if (error)
        return name;
    return name + " (in " + absolute.lexically_normal().parent_path().string() + ")";
}

// A regular file opened for reading, with its size. Every failure names it.
class PictureFile {
public:
    explicit PictureFile(const std::string& path) : label_(describe(path))
    {
        RegularFile opened = openRegularFile(path);
        if (!opened.problem.empty())
            fail(opened.problem);
        file_.reset(::fdopen(opened.file.get(), "rb"));
        if (!file_)
            fail("cannot be opened");
        opened.file.release();
        size_ = opened.size;
        if (size_ == 0)
            fail("the file is empty");
    }

    [[noreturn]] void fail(const std::string& reason) const { throw Error(label_ + ": " + reason); }

    std::uint64_t size() const { return size_; }
    std::FILE* stream() const { return file_.get(); }

    // Up to `count` bytes from `offset`; fewer where the file ends.
    Bytes read(std::uint64_t offset, std::size_t count)
    {
        if (offset >= size_ || !seek(offset))
            return {};
        Bytes bytes(std::size_t(std::min<std::uint64_t>(count, size_ - offset)));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file_.get()));
        return bytes;
    }

    bool seek(std::uint64_t offset) { return std::fseek(file_.get(), long(offset), SEEK_SET) == 0; }

    // The next `into.size()` bytes after the last read, all of them or a failure.
    void readOn(Bytes& into, const char* what)
    {
        if (std::fread(into.data(), 1, into.size(), file_.get()) != into.size())
            fail(std::string("cannot be decoded: ") + what + " are cut short");
    }

private:
    std::string label_;
    Owned<std::FILE> file_;
    std::uint64_t size_ = 0;
};

// Empty when `width` x `height` fits the limit, else why not.
std::string sizeProblem(std::int64_t width, std::int64_t height, int limit)
{
    if (width <= 0 || height <= 0)
        return "the picture has no pixels";
    if (width > limit || height > limit)
        return "the picture claims " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
               std::to_string(limit) + "x" + std::to_string(limit) + " allowed";
    return {};
}

// How the colour rows of a device-independent bitmap are laid out, whether it
// stands in a .bmp file or in an icon's entry.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    unsigned bits = 0;
    std::array<Pixel, 256> palette{};
    std::size_t paletteSize = 0;

    std::size_t rowBytes() const { return (std::size_t(width) * bits + 31) / 32 * 4; }

    // Decodes one stored row into `out`: 32-bit pixels with the alpha of
    // their fourth byte, the others opaque. False for an index past the
    // palette.
    bool decodeRow(const std::uint8_t* row, Pixel* out) const
    {
        switch (bits) {
        case 24:
            for (int x = 0; x < width; ++x, row += 3)
                out[x] = rgb(row[2], row[1], row[0]);
            return true;
        case 32:
            for (int x = 0; x < width; ++x, row += 4)
                out[x] = Pixel(row[3]) << 24 | Pixel(row[2]) << 16 | Pixel(row[1]) << 8 | Pixel(row[0]);
            return true;
        default: {  // 1, 4 or 8 bits: indexes into the palette, leftmost pixel in the high bits
            const unsigned perByte = 8 / bits;
            const unsigned lowMask = (1u << bits) - 1;
            for (int x = 0; x < width; ++x) {
                const unsigned byte = row[std::size_t(x) / perByte];
                const unsigned index = byte >> (8 - bits * (unsigned(x) % perByte + 1)) & lowMask;
                if (index >= paletteSize)
                    return false;
                out[x] = palette[index];
            }
            return true;
        }
        }
    }

    // Reads the colour rows from where `file` stands into `picture`, row by
    // row through one row's buffer.
    void decodeRows(PictureFile& file, Bitmap& picture) const
    {
        Bytes row(rowBytes());
        for (int i = 0; i < height; ++i) {
            file.readOn(row, "the pixels");
            if (!decodeRow(row.data(), picture.row(topDown ? i : height - 1 - i)))
                file.fail("cannot be decoded: a pixel's colour lies outside the palette");
        }
    }
};

// Reads `count` palette entries of four bytes (blue, green, red, unused).
void readPalette(Layout& layout, const Bytes& bytes, std::size_t count)
{
    layout.paletteSize = std::min<std::size_t>(count, bytes.size() / 4);
    for (std::size_t i = 0; i < layout.paletteSize; ++i)
        layout.palette[i] = rgb(bytes[4 * i + 2], bytes[4 * i + 1], bytes[4 * i]);
}

std::size_t paletteEntries(unsigned bits, std::uint32_t coloursUsed)
{
    if (bits > 8)
        return 0;
    const std::size_t most = std::size_t(1) << bits;
    return coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
}

void forceOpaque(Bitmap& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        Pixel* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            row[x] |= 0xFF000000u;
    }
}

// The depths that the game's own decoder reads, in bitmaps and in icons.
bool isPlainBits(unsigned bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

// The layouts that the game's own decoder reads: uncompressed rows of 1, 4,
// 8, 24 or 32 bits under a header of 40 bytes or one of its longer
// successors. Anything else (16 bits, channel masks, the OS/2 headers and
// run-length rows) goes to SDL's reader. `header` holds the file's first bytes.
std::optional<Layout> ownLayout(PictureFile& file, const Bytes& header, std::uint64_t& pixelsAt)
{
    const std::uint32_t infoSize = le32(header, 14);
    if (infoSize < 40 || header.size() < 54)
        return std::nullopt;
    Layout layout;
    layout.width = le32Signed(header, 18);
    const std::int32_t height = le32Signed(header, 22);
    layout.topDown = height < 0;
    layout.height = layout.topDown ? -height : height;
    layout.bits = le16(header, 28);
    if (le32(header, 30) != 0 || !isPlainBits(layout.bits))
        return std::nullopt;

    const std::uint64_t paletteAt = 14 + std::uint64_t(infoSize);
    const std::size_t entries = paletteEntries(layout.bits, le32(header, 46));
    readPalette(layout, file.read(paletteAt, 4 * entries), entries);
    pixelsAt = le32(header, 10);
    if (pixelsAt == 0)
        pixelsAt = paletteAt + 4 * entries;
    return layout;
}

// What SDL's own reader makes of the file, drawn straight into a bitmap.
Bitmap decodeThroughSdl(PictureFile& file)
{
    if (!file.seek(0))
        file.fail("cannot be read");
    SDL_RWops* source = SDL_RWFromFP(file.stream(), SDL_FALSE);
    if (!source)
        file.fail(std::string("cannot be read: ") + SDL_GetError());
    const Surface decoded(SDL_LoadBMP_RW(source, 1));
    if (!decoded)
        file.fail(std::string("cannot be decoded: ") + SDL_GetError());
    Bitmap picture(decoded->w, decoded->h);
    const Surface target(SDL_CreateRGBSurfaceWithFormatFrom(picture.row(0), picture.width(), picture.height(), 32,
                                                            picture.width() * int(sizeof(Pixel)),
                                                            SDL_PIXELFORMAT_ARGB8888));
    if (!target || SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE) != 0 ||
        SDL_BlitSurface(decoded.get(), nullptr, target.get(), nullptr) != 0)
        file.fail(std::string("cannot be converted: ") + SDL_GetError());
    return picture;
}

// An icon file is a directory of entries, each pointing at a bitmap of its
// own: a 40-byte header whose height covers the colour rows and the mask rows
// together, a palette for 8 bits and fewer, the colour rows and a 1-bit mask.
struct IconEntry {
    Layout layout;
    std::uint64_t pixelsAt = 0;
    std::string problem;  // empty for an entry that can be decoded
};

constexpr std::size_t kIconHeaderSize = 40;

IconEntry readIconEntry(PictureFile& file, std::uint32_t offset)
{
    IconEntry entry;
    const Bytes header = file.read(offset, kIconHeaderSize);
    static constexpr std::array<std::uint8_t, 4> kPngSignature{0x89, 'P', 'N', 'G'};
    if (header.size() >= 4 && std::equal(kPngSignature.begin(), kPngSignature.end(), header.begin())) {
        entry.problem = "the icon is stored as PNG, which is not supported";
        return entry;
    }
    if (header.size() < kIconHeaderSize) {
        entry.problem = "the icon's bitmap is cut short";
        return entry;
    }
    if (le32(header, 0) != kIconHeaderSize) {
        entry.problem = "the icon's bitmap header is of an unsupported kind";
        return entry;
    }
    Layout& layout = entry.layout;
    layout.width = le32Signed(header, 4);
    layout.height = le32Signed(header, 8) / 2;
    entry.problem = sizeProblem(layout.width, layout.height, kMaxCursorSide);
    if (!entry.problem.empty())
        return entry;
    layout.bits = le16(header, 14);
    if (le32(header, 16) != 0 || !isPlainBits(layout.bits)) {
        entry.problem = "cannot be decoded: an icon of " + std::to_string(layout.bits) +
                        " bits a pixel or compressed is not supported";
        return entry;
    }
    const std::size_t entries = paletteEntries(layout.bits, le32(header, 32));
    entry.pixelsAt = std::uint64_t(offset) + kIconHeaderSize + 4 * entries;
    const std::size_t maskRow = (std::size_t(layout.width) + 31) / 32 * 4;
    if (entry.pixelsAt + std::uint64_t(layout.height) * (layout.rowBytes() + maskRow) > file.size()) {
        entry.problem = "cannot be decoded: the icon's pixels are cut short";
        return entry;
    }
    readPalette(layout, file.read(std::uint64_t(offset) + kIconHeaderSize, 4 * entries), entries);
    return entry;
}

// The better of two decodable entries for a pointer: the size nearer 32x32,
// the larger of two as near, then the one with more bits a pixel.
bool betterForPointer(const Layout& a, const Layout& b)
{
    const auto distance = [](const Layout& l) { return std::abs(l.width - 32) + std::abs(l.height - 32); };
    if (distance(a) != distance(b))
        return distance(a) < distance(b);
    if (a.width * a.height != b.width * b.height)
        return a.width * a.height > b.width * b.height;
    return a.bits > b.bits;
}

}  // namespace

Bitmap loadPictureFile(const std::string& path)
{
    PictureFile file(path);
    const Bytes header = file.read(0, 54);
    if (header.size() < 2 || header[0] != 'B' || header[1] != 'M')
        file.fail("not a BMP picture");
    if (header.size() < 18)
        file.fail("the BMP header is cut short");
    // The 12-byte OS/2 header holds 16-bit sides, every later one 32-bit sides,
    // with a negative height for rows stored top down.
    const std::uint32_t infoSize = le32(header, 14);
    if (infoSize < 12 || (infoSize > 12 && infoSize < 16))
        file.fail("not a BMP picture (unknown header of " + std::to_string(infoSize) + " bytes)");
    if (header.size() < 26 || file.size() < 14 + std::uint64_t(infoSize))
        file.fail("the BMP header is cut short");
    std::string problem;
    if (infoSize == 12) {
        problem = sizeProblem(le16(header, 18), le16(header, 20), kMaxPictureSide);
    } else {
        const std::int64_t height = le32Signed(header, 22);
        problem = sizeProblem(le32Signed(header, 18), height < 0 ? -height : height, kMaxPictureSide);
    }
    if (!problem.empty())
        file.fail(problem);

    std::uint64_t pixelsAt = 0;
    const std::optional<Layout> layout = ownLayout(file, header, pixelsAt);
    if (!layout) {
        Bitmap picture = decodeThroughSdl(file);
        forceOpaque(picture);
        return picture;
    }
    if (pixelsAt + std::uint64_t(layout->height) * layout->rowBytes() > file.size())
        file.fail("cannot be decoded: the pixels are cut short");
    Bitmap picture(layout->width, layout->height);
    if (!file.seek(pixelsAt))
        file.fail("cannot be read");
    layout->decodeRows(file, picture);
    // A 32-bit bitmap may carry an alpha byte; pictures on the screen are opaque.
    forceOpaque(picture);
    return picture;
}

CursorPicture loadCursorFile(const std::string& path)
{
    PictureFile file(path);
    const Bytes header = file.read(0, 6);
    if (header.size() < 6 || le16(header, 0) != 0 || (le16(header, 2) != 1 && le16(header, 2) != 2) ||
        le16(header, 4) == 0)
        file.fail("not an icon file");
    const std::size_t count = le16(header, 4);
    const Bytes directory = file.read(6, 16 * count);
    if (directory.size() < 16 * count)
        file.fail("the icon directory is cut short");

    std::optional<IconEntry> chosen;
    std::string firstProblem;
    for (std::size_t i = 0; i < count; ++i) {
        IconEntry entry = readIconEntry(file, le32(directory, 16 * i + 12));
        if (!entry.problem.empty()) {
            if (firstProblem.empty())
                firstProblem = entry.problem;
        } else if (!chosen || betterForPointer(entry.layout, chosen->layout)) {
            chosen = std::move(entry);
        }
    }
    if (!chosen)
        file.fail(firstProblem);

    const Layout& layout = chosen->layout;
    CursorPicture cursor{Bitmap(layout.width, layout.height), {layout.width / 2, layout.height / 2}};
    Bitmap& image = cursor.image;
    if (!file.seek(chosen->pixelsAt))
        file.fail("cannot be read");
    layout.decodeRows(file, image);

    bool ownAlpha = false;
    if (layout.bits == 32)
        for (const Pixel p : image.pixels())
            ownAlpha = ownAlpha || alphaOf(p) != 0;
    // The mask follows the colour rows, bottom-up, each row padded to 4 bytes;
    // a set bit marks a transparent pixel.
    Bytes maskRow((std::size_t(layout.width) + 31) / 32 * 4);
    for (int i = 0; i < layout.height; ++i) {
        file.readOn(maskRow, "the icon's mask rows");
        Pixel* row = image.row(layout.height - 1 - i);
        for (int x = 0; x < layout.width; ++x) {
            if (ownAlpha) {
                if (alphaOf(row[x]) == 0)
                    row[x] = kTransparent;
            } else {
                const bool transparent = (maskRow[std::size_t(x) / 8] >> (7 - x % 8) & 1) != 0;
                row[x] = transparent ? kTransparent : row[x] | 0xFF000000u;
            }
        }
    }
    return cursor;
}

Bitmap withPremultipliedAlpha(const Bitmap& image)
{
    Bitmap result = image;
    for (int y = 0; y < result.height(); ++y) {
        Pixel* row = result.row(y);
        for (int x = 0; x < result.width(); ++x) {
            const unsigned alpha = alphaOf(row[x]);
            const auto scaled = [alpha](std::uint8_t channel) { return Pixel((channel * alpha + 127) / 255); };
            row[x] = Pixel(alpha) << 24 | scaled(redOf(row[x])) << 16 | scaled(greenOf(row[x])) << 8 |
                     scaled(blueOf(row[x]));
        }
    }
    return result;
}

}  // namespace forms::sdl
