#pragma once

#include <cstdint>
#include <vector>

// Little-endian fields and RIFF/WAVE files that tests, seeds and benchmarks
// write for themselves, so that every header field is their own choice.
namespace test_files {

using Bytes = std::vector<std::uint8_t>;

inline void put8(Bytes& out, unsigned value) { out.push_back(std::uint8_t(value)); }

inline void put16(Bytes& out, unsigned value)
{
    put8(out, value & 0xFFu);
    put8(out, (value >> 8) & 0xFFu);
}

inline void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value & 0xFFFFu);
    put16(out, value >> 16);
}

inline void putText(Bytes& out, const char* text)
{
    for (; *text; ++text)
        put8(out, std::uint8_t(*text));
}

// The fmt chunk's fields and any extension bytes after them. A compressed
// encoding gives its samples a block so that the byte rate comes out right,
// and its frames for a fact chunk (0 writes none).
struct WaveFormat {
    unsigned tag;
    unsigned channels;
    std::uint32_t rate;
    unsigned blockAlign;
    unsigned bits;
    Bytes extension = {};
    std::uint32_t frames = 0;
    unsigned samplesPerBlock = 1;
};

// A RIFF/WAVE file of any encoding: the fmt chunk, any fact chunk, any
// `chunksBeforeData` as they are, then the data chunk, padded to an even
// length, whose length field claims `claimedData` bytes when that is not 0.
inline Bytes waveFile(const WaveFormat& format, const Bytes& data, std::uint32_t claimedData = 0,
                      const Bytes& chunksBeforeData = {})
{
    Bytes body;
    putText(body, "WAVE");
    putText(body, "fmt ");
    const bool extended = format.tag != 1 || !format.extension.empty();
    put32(body, std::uint32_t(16 + (extended ? 2 + format.extension.size() : 0)));
    put16(body, format.tag);
    put16(body, format.channels);
    put32(body, format.rate);
    put32(body, format.rate * format.blockAlign / format.samplesPerBlock);
    put16(body, format.blockAlign);
    put16(body, format.bits);
    if (extended) {
        put16(body, unsigned(format.extension.size()));
        body.insert(body.end(), format.extension.begin(), format.extension.end());
    }
    if (format.frames != 0) {
        putText(body, "fact");
        put32(body, 4);
        put32(body, format.frames);
    }
    body.insert(body.end(), chunksBeforeData.begin(), chunksBeforeData.end());
    putText(body, "data");
    put32(body, claimedData != 0 ? claimedData : std::uint32_t(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    if (data.size() % 2 != 0)
        put8(body, 0);
    Bytes out;
    putText(out, "RIFF");
    put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace test_files
