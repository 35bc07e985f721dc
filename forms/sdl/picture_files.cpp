#include "forms/sdl/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "forms/error.h"

namespace forms::sdl {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFreer>;

[[noreturn]] void fail(const std::string& path, const std::string& reason) { throw Error(path + ": " + reason); }

std::uint16_t le16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

std::int32_t le32Signed(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::int32_t(le32(bytes, at));
}

// A regular file opened for reading, with its size, whose header can be read
// before the whole file goes to the decoder.
class PictureFile {
public:
    explicit PictureFile(const std::string& path) : path_(path)
    {
        // Non-blocking, so that a named pipe cannot hang the program here.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            fail(path, error == ENOENT ? std::string("no such file") : std::strerror(error));
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            const bool folder = S_ISDIR(status.st_mode);
            ::close(fd);
            fail(path, folder ? "is a folder, not a file" : "is not a regular file");
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file_.reset(::fdopen(fd, "rb"));
        if (!file_) {
            ::close(fd);
            fail(path, "cannot be opened");
        }
        size_ = std::uint64_t(status.st_size);
        if (size_ == 0)
            fail(path, "the file is empty");
    }

    std::uint64_t size() const { return size_; }

    // Up to `count` bytes from `offset`; fewer where the file ends.
    std::vector<std::uint8_t> read(std::uint64_t offset, std::size_t count)
    {
        std::vector<std::uint8_t> bytes(count);
        if (offset >= size_ || std::fseek(file_.get(), long(offset), SEEK_SET) != 0)
            return {};
        bytes.resize(std::fread(bytes.data(), 1, count, file_.get()));
        return bytes;
    }

    // Hands the whole file to SDL_image as a picture of the given kind.
    Surface decode(const char* type)
    {
        std::rewind(file_.get());
        SDL_RWops* source = SDL_RWFromFP(file_.get(), SDL_TRUE);
        if (!source)
            fail(path_, std::string("cannot be read: ") + SDL_GetError());
        file_.release();  // closed by SDL_image from now on
        Surface decoded(IMG_LoadTyped_RW(source, 1, type));
        if (!decoded)
            fail(path_, std::string("cannot be decoded: ") + IMG_GetError());
        return decoded;
    }

private:
    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint64_t size_ = 0;
};

void checkSize(const std::string& path, std::int64_t width, std::int64_t height, int limit)
{
    if (width <= 0 || height <= 0)
        fail(path, "the picture has no pixels");
    if (width > limit || height > limit)
        fail(path, "the picture claims " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels, more than the " + std::to_string(limit) + "x" + std::to_string(limit) +
                       " allowed");
}

// The size in the header of a Windows bitmap: the 12-byte OS/2 header holds
// 16-bit sides, every later one 32-bit sides, with a negative height for rows
// stored top down.
void checkBmpHeader(PictureFile& file, const std::string& path)
{
    const std::vector<std::uint8_t> header = file.read(0, 26);
    if (header.size() < 2 || header[0] != 'B' || header[1] != 'M')
        fail(path, "not a BMP picture");
    if (header.size() < 18)
        fail(path, "the BMP header is cut short");
    const std::uint32_t infoSize = le32(header, 14);
    if (infoSize < 12 || (infoSize > 12 && infoSize < 16))
        fail(path, "not a BMP picture (unknown header of " + std::to_string(infoSize) + " bytes)");
    if (header.size() < 26 || file.size() < 14 + std::uint64_t(infoSize))
        fail(path, "the BMP header is cut short");
    if (infoSize == 12) {
        checkSize(path, le16(header, 18), le16(header, 20), kMaxPictureSide);
        return;
    }
    const std::int64_t height = le32Signed(header, 22);
    checkSize(path, le32Signed(header, 18), height < 0 ? -height : height, kMaxPictureSide);
}

// An icon file is a directory of entries, each pointing at a bitmap of its
// own. SDL_image decodes the first entry with the most colours (0 counting as
// 256), from the size in that bitmap's header, whose height covers the colour
// rows and the mask rows together.
const char* checkIconHeader(PictureFile& file, const std::string& path)
{
    const std::vector<std::uint8_t> header = file.read(0, 6);
    if (header.size() < 6 || le16(header, 0) != 0 || (le16(header, 2) != 1 && le16(header, 2) != 2) ||
        le16(header, 4) == 0)
        fail(path, "not an icon file");
    const char* type = le16(header, 2) == 1 ? "ICO" : "CUR";
    const std::size_t count = le16(header, 4);

    const std::vector<std::uint8_t> entries = file.read(6, 16 * count);
    if (entries.size() < 16 * count)
        fail(path, "the icon directory is cut short");
    int mostColours = 0;
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int colours = entries[16 * i + 2] == 0 ? 256 : entries[16 * i + 2];
        if (colours > mostColours) {
            mostColours = colours;
            offset = le32(entries, 16 * i + 12);
        }
    }

    const std::vector<std::uint8_t> bitmap = file.read(offset, 40);
    static constexpr std::array<std::uint8_t, 4> kPngSignature{0x89, 'P', 'N', 'G'};
    if (bitmap.size() >= 4 && std::equal(kPngSignature.begin(), kPngSignature.end(), bitmap.begin()))
        fail(path, "the icon is stored as PNG, which is not supported");
    if (bitmap.size() < 40)
        fail(path, "the icon's bitmap is cut short");
    if (le32(bitmap, 0) != 40)
        fail(path, "the icon's bitmap header is of an unsupported kind");
    checkSize(path, le32Signed(bitmap, 4), le32Signed(bitmap, 8) / 2, kMaxCursorSide);
    return type;
}

Bitmap toBitmap(SDL_Surface& decoded, const std::string& path)
{
    const Surface argb(SDL_ConvertSurfaceFormat(&decoded, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb)
        fail(path, std::string("cannot be converted: ") + SDL_GetError());
    Bitmap bitmap(argb->w, argb->h);
    const auto* pixels = static_cast<const std::uint8_t*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(bitmap.row(y), pixels + std::size_t(y) * std::size_t(argb->pitch),
                    std::size_t(argb->w) * sizeof(Pixel));
    return bitmap;
}

}  // namespace

Bitmap loadPictureFile(const std::string& path)
{
    PictureFile file(path);
    checkBmpHeader(file, path);
    const Surface decoded = file.decode("BMP");
    Bitmap picture = toBitmap(*decoded, path);
    // A 32-bit bitmap may carry an alpha byte; pictures on the screen are opaque.
    for (int y = 0; y < picture.height(); ++y) {
        Pixel* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return picture;
}

CursorPicture loadCursorFile(const std::string& path)
{
    PictureFile file(path);
    const char* type = checkIconHeader(file, path);
    const Surface decoded = file.decode(type);
    CursorPicture cursor{toBitmap(*decoded, path), {}};
    for (int y = 0; y < cursor.image.height(); ++y) {
        Pixel* row = cursor.image.row(y);
        for (int x = 0; x < cursor.image.width(); ++x)
            if (alphaOf(row[x]) == 0)
                row[x] = kTransparent;
    }
    cursor.hotSpot = {cursor.image.width() / 2, cursor.image.height() / 2};
    return cursor;
}

}  // namespace forms::sdl
