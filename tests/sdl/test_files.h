#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/bitmap.h"
#include "wave_file.h"

// Files that the tests write for themselves, byte by byte, so that every
// header field is the test's own choice.
namespace test_files {

// A folder of its own under the system's temporary folder, removed with
// everything in it at the end of the test.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quinbell-sdl-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The 40-byte header of a device-independent bitmap.
inline void putInfoHeader(Bytes& out, std::int32_t width, std::int32_t height, unsigned bitsPerPixel)
{
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, bitsPerPixel);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);  // no compression; image size, resolution and palette left to the reader
}

// The colour rows of `picture` as 24 or 32 bits a pixel, bottom-up unless
// `topDown`, each row padded to 4 bytes. The 32-bit ones carry the alpha.
inline void putPixelRows(Bytes& out, const forms::Bitmap& picture, unsigned bitsPerPixel, bool topDown = false)
{
    for (int row = 0; row < picture.height(); ++row) {
        const int y = topDown ? row : picture.height() - 1 - row;
        std::size_t written = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const forms::Pixel p = picture.at(x, y);
            out.insert(out.end(), {forms::blueOf(p), forms::greenOf(p), forms::redOf(p)});
            written += 3;
            if (bitsPerPixel == 32) {
                out.push_back(forms::alphaOf(p));
                ++written;
            }
        }
        for (; written % 4 != 0; ++written)
            out.push_back(0);
    }
}

// A Windows bitmap file of `picture`, 24 or 32 bits a pixel.
inline Bytes bmpBytes(const forms::Bitmap& picture, unsigned bitsPerPixel, bool topDown = false)
{
    Bytes pixels;
    putPixelRows(pixels, picture, bitsPerPixel, topDown);
    Bytes out{'B', 'M'};
    put32(out, std::uint32_t(14 + 40 + pixels.size()));
    put32(out, 0);
    put32(out, 14 + 40);
    putInfoHeader(out, picture.width(), topDown ? -picture.height() : picture.height(), bitsPerPixel);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// ---- Icon files of several entries, in every depth, and bitmaps of every layout ----

// One image of an icon file. The pixels of alpha 0 in `picture` are the ones
// its mask marks transparent. At 1, 4 and 8 bits each pixel is written as the
// index of its colour in `palette`, and the palette as `palette` holds it; at
// 32 bits each pixel's alpha goes with it, or 0 everywhere when `zeroAlpha`.
// A `png` entry holds a PNG signature and some bytes in place of a bitmap.
struct IconImage {
    forms::Bitmap picture;
    unsigned bitsPerPixel = 32;
    std::vector<forms::Pixel> palette = {};
    bool zeroAlpha = false;
    bool png = false;
};

inline Bytes iconImageBytes(const IconImage& image)
{
    const forms::Bitmap& picture = image.picture;
    Bytes out;
    if (image.png) {
        out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        out.resize(64, 0x42);
        return out;
    }
    putInfoHeader(out, picture.width(), 2 * picture.height(), image.bitsPerPixel);
    const unsigned bits = image.bitsPerPixel;
    if (bits <= 8) {
        out[32] = std::uint8_t(image.palette.size());  // colours used
        for (const forms::Pixel colour : image.palette)
            out.insert(out.end(), {forms::blueOf(colour), forms::greenOf(colour), forms::redOf(colour), 0});
        const std::size_t rowBytes = (std::size_t(picture.width()) * bits + 31) / 32 * 4;
        for (int y = picture.height() - 1; y >= 0; --y) {
            Bytes row(rowBytes, 0);
            for (int x = 0; x < picture.width(); ++x) {
                const forms::Pixel p = picture.at(x, y) | 0xFF000000u;
                std::size_t index = 0;
                while (index < image.palette.size() && (image.palette[index] | 0xFF000000u) != p)
                    ++index;
                if (forms::alphaOf(picture.at(x, y)) == 0)
                    index = 0;
                const std::size_t bit = std::size_t(x) * bits;
                row[bit / 8] |= std::uint8_t(index << (8 - bits - bit % 8));
            }
            out.insert(out.end(), row.begin(), row.end());
        }
    } else if (image.zeroAlpha) {
        forms::Bitmap colours = picture;
        for (int y = 0; y < colours.height(); ++y)
            for (int x = 0; x < colours.width(); ++x)
                colours.set(x, y, colours.at(x, y) & 0xFFFFFFu);
        putPixelRows(out, colours, bits);
    } else {
        putPixelRows(out, picture, bits);
    }
    const std::size_t maskRow = std::size_t((picture.width() + 31) / 32 * 4);
    for (int y = picture.height() - 1; y >= 0; --y) {
        Bytes row(maskRow, 0);
        for (int x = 0; x < picture.width(); ++x)
            if (forms::alphaOf(picture.at(x, y)) == 0)
                row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A Windows icon file of `images`, stored in their order.
inline Bytes iconFileBytes(const std::vector<IconImage>& images)
{
    Bytes out;
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, unsigned(images.size()));
    std::vector<Bytes> stored;
    for (const IconImage& image : images)
        stored.push_back(iconImageBytes(image));
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const forms::Bitmap& picture = images[i].picture;
        out.push_back(std::uint8_t(picture.width()));
        out.push_back(std::uint8_t(picture.height()));
        out.push_back(std::uint8_t(images[i].palette.size()));
        out.push_back(0);
        put16(out, 1);
        put16(out, images[i].bitsPerPixel);
        put32(out, std::uint32_t(stored[i].size()));
        put32(out, std::uint32_t(offset));
        offset += stored[i].size();
    }
    for (const Bytes& image : stored)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

// A Windows bitmap of `width` x `height` in the layout given: `bits` a pixel,
// `compression` 0 (plain) or 3 (channel masks), a header of `headerSize`
// bytes (40, 56 or 124), `masks` (red, green, blue, alpha) after a 40-byte
// header or inside a longer one, a palette of 2^bits grey levels for 8 bits
// and fewer, and rows of bytes from a fixed pseudo-random sequence, bottom-up.
inline Bytes bmpLayoutBytes(int width, int height, unsigned bits, std::uint32_t compression,
                            const std::vector<std::uint32_t>& masks, std::uint32_t headerSize)
{
    Bytes header;
    putInfoHeader(header, width, height, bits);
    header[0] = std::uint8_t(headerSize);
    header[16] = std::uint8_t(compression);
    Bytes extra;
    for (const std::uint32_t mask : masks)
        put32(headerSize == 40 ? extra : header, mask);
    header.resize(headerSize, 0);
    if (bits <= 8)
        for (unsigned i = 0; i < (1u << bits); ++i) {
            const auto level = std::uint8_t(255 * i / ((1u << bits) - 1));
            extra.insert(extra.end(), {level, std::uint8_t(level ^ 0x5A), std::uint8_t(255 - level), 0});
        }
    const std::size_t rowBytes = (std::size_t(width) * bits + 31) / 32 * 4;
    Bytes rows(rowBytes * std::size_t(height));
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : rows) {
        state = state * 1103515245u + 12345u;
        byte = std::uint8_t(state >> 16);
    }
    const std::size_t offset = 14 + header.size() + extra.size();
    Bytes out{'B', 'M'};
    put32(out, std::uint32_t(offset + rows.size()));
    put32(out, 0);
    put32(out, std::uint32_t(offset));
    for (const Bytes* part : {&header, &extra, &rows})
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

// ---- end of the icon files and bitmap layouts ----

// A Windows icon file with one entry: the colour rows of `picture` (24 or 32
// bits), then the 1-bit mask that marks each pixel of alpha 0 as transparent.
inline Bytes icoBytes(const forms::Bitmap& picture, unsigned bitsPerPixel)
{
    return iconFileBytes({{picture, bitsPerPixel}});
}

// A RIFF/WAVE file of 16-bit samples, interleaved when there are two channels.
inline Bytes wavBytes(const std::vector<std::int16_t>& samples, unsigned sampleRate, unsigned channels)
{
    Bytes data;
    for (const std::int16_t sample : samples)
        put16(data, std::uint16_t(sample));
    return waveFile({1, channels, sampleRate, channels * 2, 16}, data);
}

}  // namespace test_files
