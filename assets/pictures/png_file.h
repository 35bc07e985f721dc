#pragma once

// Writes a bitmap as a PNG file for the tools that hand pictures to people and
// to the desktop: 8-bit RGBA, its image data in stored (uncompressed) deflate
// blocks, which every PNG reader takes and which needs no compression library.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "forms/bitmap.h"

namespace assets {

namespace png_detail {

using Bytes = std::vector<std::uint8_t>;

inline void putBig32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A chunk: its length, its type and data, and the CRC of those two.
inline void putChunk(Bytes& out, const char* type, const Bytes& data)
{
    putBig32(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

}  // namespace png_detail

// True when the whole file was written.
inline bool writePng(const std::string& path, const forms::Bitmap& picture)
{
    using png_detail::Bytes;
    Bytes header;
    png_detail::putBig32(header, std::uint32_t(picture.width()));
    png_detail::putBig32(header, std::uint32_t(picture.height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, no filter, no interlace

    // Each row starts with filter 0 (none).
    Bytes raw;
    raw.reserve(std::size_t(picture.height()) * (1 + 4 * std::size_t(picture.width())));
    for (int y = 0; y < picture.height(); ++y) {
        raw.push_back(0);
        for (int x = 0; x < picture.width(); ++x) {
            const forms::Pixel p = picture.at(x, y);
            raw.insert(raw.end(), {forms::redOf(p), forms::greenOf(p), forms::blueOf(p), forms::alphaOf(p)});
        }
    }

    // A zlib stream of stored blocks of up to 65535 bytes, then the Adler-32 of
    // the raw bytes.
    Bytes data{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        data.push_back(last ? 1 : 0);
        data.insert(data.end(), {std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(~length),
                                 std::uint8_t(~length >> 8)});
        data.insert(data.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + length));
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    png_detail::putBig32(data, b << 16 | a);

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png_detail::putChunk(out, "IHDR", header);
    png_detail::putChunk(out, "IDAT", data);
    png_detail::putChunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(file);
}

}  // namespace assets
