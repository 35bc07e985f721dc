// Writes the fuzzers' first inputs: small valid files of each kind the
// loaders meet, in every layout their decoders take, and a few broken ones.
// The fuzzers start from these, since the decoders inside SDL (its BMP reader
// for the rarer bitmap layouts, and its WAV loader) report no coverage of
// their own.
//
//   make_seeds FOLDER   writes FOLDER/picture, FOLDER/cursor and FOLDER/sound
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "../sdl/wave_file.h"

namespace {

using test_files::Bytes;
using test_files::put16;
using test_files::put32;
using test_files::put8;
using test_files::putText;
using test_files::waveFile;

void padTo4(Bytes& out, std::size_t rowStart)
{
    while ((out.size() - rowStart) % 4 != 0)
        put8(out, 0);
}

Bytes cut(Bytes bytes, std::size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

struct Colour {
    std::uint8_t r, g, b, a;
};

// A small scene of shapes: a ring on a diagonal gradient, with a transparent
// corner wedge for the formats that carry alpha.
Colour sceneAt(int x, int y, int width, int height)
{
    const double cx = (width - 1) / 2.0;
    const double cy = (height - 1) / 2.0;
    const double distance = std::hypot(x - cx, y - cy);
    const bool ring = std::abs(distance - std::min(width, height) / 3.0) < 1.5;
    const auto shade = std::uint8_t(255 * (x + y) / std::max(1, width + height - 2));
    const bool transparentCorner = x + y < std::min(width, height) / 3;
    if (ring)
        return {240, 200, 30, 255};
    return {shade, std::uint8_t(255 - shade), 120, std::uint8_t(transparentCorner ? 0 : 255)};
}

// The palette of 2, 16 or 256 colours that the indexed formats use, and the
// scene reduced to it.
Colour paletteColour(unsigned index, unsigned bits)
{
    const unsigned count = 1u << bits;
    const auto level = std::uint8_t(255 * index / (count - 1));
    return {level, std::uint8_t(index * 37), std::uint8_t(255 - level), 255};
}

unsigned sceneIndex(int x, int y, int width, int height, unsigned bits)
{
    const Colour c = sceneAt(x, y, width, height);
    const unsigned count = 1u << bits;
    return (unsigned(c.r) * count / 256 + (c.a == 0 ? 1u : 0u)) % count;
}

struct Header {
    int width;
    int height;  // of the colour rows; an icon's header doubles it
    unsigned bits;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
};

void putInfoHeader(Bytes& out, const Header& h, std::int32_t heightField)
{
    put32(out, 40);
    put32(out, std::uint32_t(h.width));
    put32(out, std::uint32_t(heightField));
    put16(out, 1);
    put16(out, h.bits);
    put32(out, h.compression);
    put32(out, h.imageSize);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, h.coloursUsed);
    put32(out, 0);
}

void putPalette(Bytes& out, unsigned bits)
{
    for (unsigned i = 0; i < (1u << bits); ++i) {
        const Colour c = paletteColour(i, bits);
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
}

// The colour rows of the scene, bottom-up unless `topDown`, each padded to 4.
Bytes pixelRows(int width, int height, unsigned bits, bool topDown = false)
{
    Bytes out;
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        const std::size_t start = out.size();
        if (bits <= 8) {
            unsigned byte = 0;
            int used = 0;
            for (int x = 0; x < width; ++x) {
                byte = byte << bits | sceneIndex(x, y, width, height, bits);
                used += int(bits);
                if (used == 8) {
                    put8(out, byte);
                    byte = 0;
                    used = 0;
                }
            }
            if (used > 0)
                put8(out, byte << (8 - used));
        } else if (bits == 16) {
            for (int x = 0; x < width; ++x) {
                const Colour c = sceneAt(x, y, width, height);
                put16(out, unsigned(c.r >> 3) << 11 | unsigned(c.g >> 2) << 5 | unsigned(c.b >> 3));
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const Colour c = sceneAt(x, y, width, height);
                out.insert(out.end(), {c.b, c.g, c.r});
                if (bits == 32)
                    put8(out, c.a);
            }
        }
        padTo4(out, start);
    }
    return out;
}

// Run-length rows of 8 or 4 bits a pixel: runs of one index (or, in 4 bits,
// of two alternating ones), an absolute stretch in each row, an end of line
// after every row and an end of picture.
Bytes runLengthRows(int width, int height, unsigned bits)
{
    Bytes out;
    for (int y = height - 1; y >= 0; --y) {
        int x = 0;
        // Three pixels as they are, then runs.
        if (width >= 3) {
            put8(out, 0);
            put8(out, 3);
            if (bits == 8) {
                for (int i = 0; i < 3; ++i)
                    put8(out, sceneIndex(i, y, width, height, 8));
                put8(out, 0);  // absolute stretches end on a 16-bit boundary
            } else {
                put8(out, sceneIndex(0, y, width, height, 4) << 4 | sceneIndex(1, y, width, height, 4));
                put8(out, sceneIndex(2, y, width, height, 4) << 4);
            }
            x = 3;
        }
        while (x < width) {
            const unsigned index = sceneIndex(x, y, width, height, bits);
            int run = 1;
            while (x + run < width && run < 255 && sceneIndex(x + run, y, width, height, bits) == index)
                ++run;
            put8(out, unsigned(run));
            put8(out, bits == 8 ? index : (index << 4 | index));
            x += run;
        }
        put8(out, 0);
        put8(out, y == 0 ? 1 : 0);  // end of picture after the last row, else end of line
    }
    // A delta, which moves the pen, never reached here: left to the fuzzer.
    return out;
}

Bytes bmpFile(const Header& header, const Bytes& rows, bool topDown = false, const Bytes& masks = {})
{
    const std::size_t paletteBytes = header.bits <= 8 ? 4u << header.bits : 0;
    const std::size_t offset = 14 + 40 + masks.size() + paletteBytes;
    Bytes out;
    putText(out, "BM");
    put32(out, std::uint32_t(offset + rows.size()));
    put32(out, 0);
    put32(out, std::uint32_t(offset));
    Header h = header;
    if (h.imageSize == 0 && h.compression != 0)
        h.imageSize = std::uint32_t(rows.size());
    putInfoHeader(out, h, topDown ? -header.height : header.height);
    out.insert(out.end(), masks.begin(), masks.end());
    if (header.bits <= 8)
        putPalette(out, header.bits);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

Bytes bmpOf(int width, int height, unsigned bits, bool topDown = false)
{
    return bmpFile({width, height, bits}, pixelRows(width, height, bits, topDown), topDown);
}

// The 12-byte header of OS/2 bitmaps, with 16-bit sides and 3-byte colours.
Bytes os2Bmp(int width, int height)
{
    const Bytes rows = pixelRows(width, height, 8);
    Bytes out;
    putText(out, "BM");
    put32(out, std::uint32_t(14 + 12 + 3 * 256 + rows.size()));
    put32(out, 0);
    put32(out, 14 + 12 + 3 * 256);
    put32(out, 12);
    put16(out, unsigned(width));
    put16(out, unsigned(height));
    put16(out, 1);
    put16(out, 8);
    for (unsigned i = 0; i < 256; ++i) {
        const Colour c = paletteColour(i, 8);
        out.insert(out.end(), {c.b, c.g, c.r});
    }
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// 16 bits a pixel in 5-6-5, with the three masks after the header.
Bytes bitfieldsBmp(int width, int height)
{
    Bytes masks;
    put32(masks, 0xF800);
    put32(masks, 0x07E0);
    put32(masks, 0x001F);
    return bmpFile({width, height, 16, 3}, pixelRows(width, height, 16), false, masks);
}

// A bitmap with the 124-byte header of the latest kind: 32 bits a pixel
// under masks of its own, alpha included, rows top down.
Bytes v5Bmp(int width, int height)
{
    const Bytes rows = pixelRows(width, height, 32, true);
    Bytes out;
    putText(out, "BM");
    put32(out, std::uint32_t(14 + 124 + rows.size()));
    put32(out, 0);
    put32(out, 14 + 124);
    Bytes header;
    putInfoHeader(header, {width, height, 32, 3, std::uint32_t(rows.size())}, -height);
    header[0] = 124;
    put32(header, 0x00FF0000);
    put32(header, 0x0000FF00);
    put32(header, 0x000000FF);
    put32(header, 0xFF000000);
    putText(header, "BGRs");
    header.resize(124, 0);  // end points, gamma, intent and profile: none
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// One entry of an icon file: its bitmap with the colour rows and the 1-bit
// mask that marks the transparent pixels.
struct IconImage {
    int width;
    int height;
    unsigned bits;
    Bytes data;
};

IconImage iconImage(int width, int height, unsigned bits)
{
    IconImage image{width, height, bits, {}};
    putInfoHeader(image.data, {width, height, bits}, 2 * height);
    if (bits <= 8)
        putPalette(image.data, bits);
    const Bytes rows = pixelRows(width, height, bits);
    image.data.insert(image.data.end(), rows.begin(), rows.end());
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = image.data.size();
        Bytes row(std::size_t((width + 7) / 8), 0);
        for (int x = 0; x < width; ++x)
            if (sceneAt(x, y, width, height).a == 0)
                row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
        image.data.insert(image.data.end(), row.begin(), row.end());
        padTo4(image.data, start);
    }
    return image;
}

// A 32-bit entry whose alpha bytes are `alpha` of the pixel's index across
// its rows: soft edges, or 0 everywhere so that the mask counts.
IconImage withAlpha(IconImage image, unsigned (*alpha)(std::size_t pixel))
{
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    for (std::size_t i = 0; i < pixels; ++i)
        image.data[40 + 4 * i + 3] = std::uint8_t(alpha(i));
    return image;
}

// An entry stored as PNG, which the loader passes over: a signature and a
// little of what would follow it.
IconImage pngImage(int width, int height)
{
    IconImage image{width, height, 32, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}};
    image.data.insert(image.data.end(), {0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    image.data.resize(40, 0);
    return image;
}

// An icon (type 1) or cursor (type 2) file; a cursor's entries hold its hot
// spot where an icon's hold planes and bits.
Bytes iconFile(const std::vector<IconImage>& images, unsigned type = 1)
{
    Bytes out;
    put16(out, 0);
    put16(out, type);
    put16(out, unsigned(images.size()));
    std::size_t offset = 6 + 16 * images.size();
    for (const IconImage& image : images) {
        put8(out, unsigned(image.width) & 0xFFu);
        put8(out, unsigned(image.height) & 0xFFu);
        put8(out, image.bits <= 8 ? (1u << image.bits) & 0xFFu : 0);
        put8(out, 0);
        put16(out, type == 1 ? 1 : unsigned(image.width / 2));
        put16(out, type == 1 ? image.bits : unsigned(image.height / 2));
        put32(out, std::uint32_t(image.data.size()));
        put32(out, std::uint32_t(offset));
        offset += image.data.size();
    }
    for (const IconImage& image : images)
        out.insert(out.end(), image.data.begin(), image.data.end());
    return out;
}

// A tone of 440 Hz with a second voice a fifth above, in [-1, 1].
double toneAt(std::size_t frame, unsigned channel, std::uint32_t rate)
{
    const double t = double(frame) / rate;
    const double pitch = channel == 0 ? 440.0 : 660.0;
    return 0.6 * std::sin(2 * std::numbers::pi * pitch * t);
}

Bytes pcmWave(unsigned bits, unsigned channels, std::uint32_t rate, std::size_t frames)
{
    Bytes data;
    for (std::size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c) {
            const double v = toneAt(i, c, rate);
            if (bits == 8)
                put8(data, unsigned(std::lround(127.5 + 127 * v)));
            else if (bits == 16)
                put16(data, std::uint16_t(std::int16_t(std::lround(32767 * v))));
            else {
                const auto s = std::uint32_t(std::int32_t(std::lround(8388607 * v)));
                put16(data, s & 0xFFFFu);
                put8(data, (s >> 16) & 0xFFu);
            }
        }
    return waveFile({1, channels, rate, channels * bits / 8, bits}, data);
}

Bytes floatWave(unsigned channels, std::uint32_t rate, std::size_t frames)
{
    Bytes data;
    for (std::size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c) {
            const float v = float(toneAt(i, c, rate));
            std::uint32_t word = 0;
            std::memcpy(&word, &v, sizeof word);
            put32(data, word);
        }
    return waveFile({3, channels, rate, channels * 4, 32}, data);
}

// 8-bit companded samples, mu-law (tag 7) or A-law (tag 6): a rough coding of
// the tone as sign and magnitude, with each law's inverted bits. Any byte is a
// sample to their decoders.
Bytes compandedWave(unsigned tag, std::size_t frames)
{
    Bytes data;
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = toneAt(i, 0, 8000);
        const unsigned sign = v < 0 ? 0x80 : 0;
        const auto magnitude = unsigned(std::min(1.0, std::abs(v)) * 127);
        const unsigned code = sign | (magnitude & 0x7F);
        put8(data, tag == 7 ? ~code & 0xFFu : code ^ 0x55u);
    }
    return waveFile({tag, 1, 8000, 1, 8}, data);
}

// IMA ADPCM of `channels`, blocks of 256 bytes a channel: a 4-byte header of
// the first sample and step index for each channel, then 4-bit codes.
Bytes imaAdpcmWave(unsigned channels, int blocks)
{
    const unsigned blockAlign = 256 * channels;
    const unsigned samplesPerBlock = (blockAlign - 4 * channels) * 8 / (4 * channels) + 1;
    Bytes extra;
    put16(extra, samplesPerBlock);
    Bytes data;
    for (int b = 0; b < blocks; ++b) {
        for (unsigned c = 0; c < channels; ++c) {
            put16(data, std::uint16_t(std::int16_t(1000 * (b + 1) * (c ? -1 : 1))));
            put8(data, unsigned(20 + 3 * b) % 89);
            put8(data, 0);
        }
        for (unsigned i = 0; i < blockAlign - 4 * channels; ++i)
            put8(data, (i * 7 + unsigned(b)) & 0xFFu);
    }
    return waveFile({0x11, channels, 22050, blockAlign, 4, extra, samplesPerBlock * unsigned(blocks), samplesPerBlock},
                    data);
}

// Microsoft ADPCM, mono or stereo, with the seven usual coefficient pairs.
Bytes msAdpcmWave(unsigned channels, int blocks)
{
    const unsigned blockAlign = 256 * channels;
    const unsigned samplesPerBlock = (blockAlign - 7 * channels) * 8 / (4 * channels) + 2;
    Bytes extra;
    put16(extra, samplesPerBlock);
    put16(extra, 7);
    const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    for (const auto& pair : coefficients) {
        put16(extra, std::uint16_t(std::int16_t(pair[0])));
        put16(extra, std::uint16_t(std::int16_t(pair[1])));
    }
    Bytes data;
    for (int b = 0; b < blocks; ++b) {
        for (unsigned c = 0; c < channels; ++c)
            put8(data, unsigned(b + int(c)) % 7);  // which pair
        for (unsigned c = 0; c < channels; ++c)
            put16(data, 16 + 16 * unsigned(b));  // delta
        for (unsigned c = 0; c < channels; ++c)
            put16(data, std::uint16_t(std::int16_t(500 * (b + 1))));
        for (unsigned c = 0; c < channels; ++c)
            put16(data, std::uint16_t(std::int16_t(-300 * (b + 1))));
        for (unsigned i = 0; i < blockAlign - 7 * channels; ++i)
            put8(data, (i * 13 + unsigned(b)) & 0xFFu);
    }
    return waveFile({2, channels, 22050, blockAlign, 4, extra, samplesPerBlock * unsigned(blocks), samplesPerBlock},
                    data);
}

// WAVE_FORMAT_EXTENSIBLE holding 16-bit PCM, with its subformat's GUID.
Bytes extensibleWave(std::size_t frames)
{
    Bytes data;
    for (std::size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < 2; ++c)
            put16(data, std::uint16_t(std::int16_t(std::lround(30000 * toneAt(i, c, 44100)))));
    Bytes extra;
    put16(extra, 16);  // valid bits
    put32(extra, 3);   // front left and right
    const Bytes pcmGuid{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extra.insert(extra.end(), pcmGuid.begin(), pcmGuid.end());
    return waveFile({0xFFFE, 2, 44100, 4, 16, extra}, data);
}

// Two files that are not WAV but that SDL_mixer's loader, which the game once
// played through, took all the same:
// a Creative Voice file of 8-bit samples and a standard MIDI file of one note.
Bytes vocFile(std::size_t frames)
{
    Bytes out;
    putText(out, "Creative Voice File");
    put8(out, 0x1A);
    put16(out, 26);
    put16(out, 0x010A);
    put16(out, 0x1129);  // the version's check word
    put8(out, 1);        // sound data
    const std::uint32_t length = std::uint32_t(frames + 2);
    put16(out, length & 0xFFFFu);
    put8(out, length >> 16);
    put8(out, 256 - 1000000 / 8000);  // the rate's time constant
    put8(out, 0);                     // 8-bit unsigned
    for (std::size_t i = 0; i < frames; ++i)
        put8(out, unsigned(std::lround(127.5 + 100 * toneAt(i, 0, 8000))));
    put8(out, 0);  // end
    return out;
}

Bytes midiFile()
{
    const Bytes track{0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    Bytes out;
    putText(out, "MThd");
    out.insert(out.end(), {0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
    putText(out, "MTrk");
    out.insert(out.end(), {0, 0, 0, std::uint8_t(track.size())});
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

void write(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path pictures = root / "picture";
    const std::filesystem::path cursors = root / "cursor";
    const std::filesystem::path sounds = root / "sound";
    for (const auto& folder : {pictures, cursors, sounds})
        std::filesystem::create_directories(folder);

    // Odd widths, so that rows carry padding and partial bytes.
    write(pictures / "bits1.bmp", bmpOf(13, 7, 1));
    write(pictures / "bits4.bmp", bmpOf(13, 7, 4));
    write(pictures / "bits8.bmp", bmpOf(13, 7, 8));
    write(pictures / "bits8_topdown.bmp", bmpOf(13, 7, 8, true));
    write(pictures / "bits24.bmp", bmpOf(13, 7, 24));
    write(pictures / "bits32.bmp", bmpOf(11, 9, 32));
    write(pictures / "bits32_topdown.bmp", bmpOf(11, 9, 32, true));
    write(pictures / "bits16_565.bmp", bitfieldsBmp(13, 7));
    write(pictures / "os2_bits8.bmp", os2Bmp(13, 7));
    write(pictures / "rle8.bmp", bmpFile({17, 6, 8, 1}, runLengthRows(17, 6, 8)));
    write(pictures / "rle4.bmp", bmpFile({17, 6, 4, 2}, runLengthRows(17, 6, 4)));
    {
        Header fewColours{13, 7, 8};
        fewColours.coloursUsed = 16;
        Bytes bytes = bmpFile(fewColours, pixelRows(13, 7, 8));
        write(pictures / "v5_bits32_topdown.bmp", v5Bmp(11, 9));
    {
        Header plain16{13, 7, 16};
        write(pictures / "bits16_555.bmp", bmpFile(plain16, pixelRows(13, 7, 16)));
    }
    write(pictures / "broken_index_past_palette.bmp", bytes);
    }
    write(pictures / "broken_rows_cut.bmp", cut(bmpOf(32, 32, 24), 14 + 40 + 500));
    write(pictures / "broken_header_cut.bmp", cut(bmpOf(8, 8, 24), 30));
    write(pictures / "broken_rle8_cut.bmp", cut(bmpFile({17, 6, 8, 1}, runLengthRows(17, 6, 8)), 14 + 40 + 1024 + 20));

    write(cursors / "bits32_mask.ico", iconFile({iconImage(32, 32, 32)}));
    write(cursors / "bits24_mask.ico", iconFile({iconImage(16, 16, 24)}));
    write(cursors / "bits8.ico", iconFile({iconImage(32, 32, 8)}));
    write(cursors / "bits4.ico", iconFile({iconImage(16, 16, 4)}));
    write(cursors / "bits1.ico", iconFile({iconImage(16, 16, 1)}));
    write(cursors / "two_entries.ico", iconFile({iconImage(16, 16, 4), iconImage(32, 32, 8)}));
    write(cursors / "sizes_16_32_48.ico",
          iconFile({iconImage(16, 16, 32), iconImage(32, 32, 8), iconImage(48, 48, 24)}));
    write(cursors / "png_then_bitmaps.ico", iconFile({pngImage(32, 32), iconImage(16, 16, 4), iconImage(32, 32, 24)}));
    write(cursors / "bits32_soft_alpha.ico",
          iconFile({withAlpha(iconImage(32, 32, 32), [](std::size_t i) { return unsigned(i % 32 * 8); })}));
    write(cursors / "bits32_zero_alpha.ico",
          iconFile({withAlpha(iconImage(24, 24, 32), [](std::size_t) { return 0u; })}));
    write(cursors / "hotspot.cur", iconFile({iconImage(32, 32, 32)}, 2));
    write(cursors / "broken_mask_cut.ico", cut(iconFile({iconImage(32, 32, 32)}), 6 + 16 + 40 + 32 * 32 * 4 + 40));
    write(cursors / "broken_entry_past_end.ico", [] {
        Bytes bytes = iconFile({iconImage(16, 16, 8)});
        bytes[6 + 12] = 0xF0;  // the entry's offset, far past the end
        return bytes;
    }());
    write(cursors / "broken_png_entry.ico", [] {
        Bytes bytes = iconFile({iconImage(16, 16, 32)});
        const Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::copy(png.begin(), png.end(), bytes.begin() + 6 + 16);
        return bytes;
    }());

    write(sounds / "pcm8_mono.wav", pcmWave(8, 1, 11025, 1100));
    write(sounds / "pcm8_stereo.wav", pcmWave(8, 2, 22050, 1100));
    write(sounds / "pcm16_mono.wav", pcmWave(16, 1, 22050, 1100));
    write(sounds / "pcm16_stereo.wav", pcmWave(16, 2, 44100, 1100));
    write(sounds / "pcm24_mono.wav", pcmWave(24, 1, 48000, 600));
    write(sounds / "float32_stereo.wav", floatWave(2, 44100, 600));
    write(sounds / "mulaw.wav", compandedWave(7, 800));
    write(sounds / "alaw.wav", compandedWave(6, 800));
    write(sounds / "ima_adpcm_mono.wav", imaAdpcmWave(1, 3));
    write(sounds / "ima_adpcm_stereo.wav", imaAdpcmWave(2, 2));
    write(sounds / "ms_adpcm_mono.wav", msAdpcmWave(1, 3));
    write(sounds / "ms_adpcm_stereo.wav", msAdpcmWave(2, 2));
    write(sounds / "extensible_pcm16.wav", extensibleWave(600));
    write(sounds / "voc_not_wav.wav", vocFile(800));
    write(sounds / "midi_not_wav.wav", midiFile());
    write(sounds / "broken_data_cut.wav", cut(pcmWave(16, 2, 44100, 1100), 44 + 1000));
    write(sounds / "broken_format_cut.wav", cut(pcmWave(16, 1, 22050, 100), 30));
    write(sounds / "broken_no_data.wav", cut(pcmWave(8, 1, 8000, 10), 36));
    return 0;
}
