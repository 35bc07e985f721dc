/*
 * Turns pictures and sound samples into BMP, ICO and WAV files. Each writer checks its input,
 * works out its sizes, builds the complete file in memory in a Bytes buffer and passes that to
 * writeFile as its last step. The sizes come first because the headers that state them stand ahead
 * of the data. A picture or sample rate that is refused throws before the old file is touched.
 */
#include "assets/runtime/file_writers.h"

#include <fstream>
#include <string_view>

#include "forms/error.h"

namespace assets {

namespace {

// Little-endian fields, as every one of these formats stores them.
class Bytes {
public:
    void text(std::string_view fourCharacters) { data_.insert(data_.end(), fourCharacters.begin(), fourCharacters.end()); }
    void u8(std::uint8_t v) { data_.push_back(char(v)); }
    void u16(std::uint16_t v)
    {
        // Low byte first, whatever the byte order of the machine: 0x1234 goes out as 34 12. u32
        // relies on the same order for its two halves.
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void zeros(std::size_t count) { data_.insert(data_.end(), count, '\0'); }

    std::size_t size() const { return data_.size(); }
    const std::string& data() const { return data_; }

private:
    std::string data_;
};

void writeFile(const std::string& path, const Bytes& bytes)
{
    // Binary mode keeps a byte of value 10 from being widened to a line ending on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw forms::Error("cannot create \"" + path + "\"");
    out.write(bytes.data().data(), std::streamsize(bytes.size()));
    // Closing flushes what the stream still buffers, so a full disk may show only here; the check
    // has to follow it. A failure at this point can leave a partial file behind.
    out.close();
    if (!out)
        throw forms::Error("cannot write \"" + path + "\"");
}

constexpr std::int32_t kPixelsPerMetreAt96Dpi = 3780;

void bitmapInfoHeader(Bytes& out, int width, int height, std::uint16_t bitsPerPixel, std::uint32_t imageBytes)
{
    // The header's own length: nine fields of four bytes and two of two bytes.
    out.u32(40);
    out.i32(width);
    out.i32(height);
    out.u16(1);  // planes
    out.u16(bitsPerPixel);
    out.u32(0);  // no compression
    out.u32(imageBytes);
    out.i32(kPixelsPerMetreAt96Dpi);
    out.i32(kPixelsPerMetreAt96Dpi);
    out.u32(0);  // colours in the table
    out.u32(0);  // important colours
}

}  // namespace

void writeBmp(const std::string& path, const forms::Bitmap& picture)
{
    if (picture.isEmpty())
        throw forms::Error("cannot store an empty picture in \"" + path + "\"");
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 + 3)
    // / 4 * 4 = 16, so one zero follows the pixels.
    const std::size_t rowBytes = (std::size_t(picture.width()) * 3 + 3) / 4 * 4;
    const std::size_t imageBytes = rowBytes * std::size_t(picture.height());
    constexpr std::uint32_t kPixelsOffset = 14 + 40;

    Bytes out;
    out.text("BM");
    out.u32(std::uint32_t(kPixelsOffset + imageBytes));
    out.u32(0);  // reserved
    out.u32(kPixelsOffset);
    bitmapInfoHeader(out, picture.width(), picture.height(), 24, std::uint32_t(imageBytes));
    // A positive height in the header means that the bottom row is stored first.
    for (int y = picture.height() - 1; y >= 0; --y) {
        const forms::Pixel* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            out.u8(forms::blueOf(row[x]));
            out.u8(forms::greenOf(row[x]));
            out.u8(forms::redOf(row[x]));
        }
        out.zeros(rowBytes - std::size_t(picture.width()) * 3);
    }
    writeFile(path, out);
}

void writeIco(const std::string& path, const forms::Bitmap& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    // The entry has one byte for each side, and a side of 0 would be read back as 256.
    if (width < 1 || height < 1 || width > 256 || height > 256)
        throw forms::Error("an icon of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels cannot be stored in \"" + path + "\": icons measure 1 to 256 pixels each way");
    const std::size_t colourBytes = std::size_t(width) * std::size_t(height) * 4;
    // One bit a pixel, in rows of whole 32-bit units: a width of 32 takes 4 bytes, a width of 33
    // takes 8.
    const std::size_t maskRowBytes = (std::size_t(width) + 31) / 32 * 4;
    const std::size_t maskBytes = maskRowBytes * std::size_t(height);
    constexpr std::uint32_t kEntryOffset = 6 + 16;

    Bytes out;
    out.u16(0);  // reserved
    out.u16(1);  // an icon, not a cursor
    out.u16(1);  // one entry
    out.u8(std::uint8_t(width % 256));  // 0 stands for 256
    out.u8(std::uint8_t(height % 256));
    out.u8(0);   // no palette
    out.u8(0);   // reserved
    out.u16(1);  // planes
    out.u16(32);
    out.u32(std::uint32_t(40 + colourBytes + maskBytes));
    out.u32(kEntryOffset);

    // The entry's header counts the colour image and the mask as one picture
    // of twice the height.
    bitmapInfoHeader(out, width, height * 2, 32, std::uint32_t(colourBytes + maskBytes));
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const forms::Pixel p = picture.at(x, y);
            // Readers that draw through the mask XOR the colour onto the background, so any colour
            // left under a masked pixel would tint it.
            const bool transparent = forms::alphaOf(p) == 0;
            out.u8(transparent ? 0 : forms::blueOf(p));
            out.u8(transparent ? 0 : forms::greenOf(p));
            out.u8(transparent ? 0 : forms::redOf(p));
            out.u8(forms::alphaOf(p));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRowBytes, 0);
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Padding bits stay
            // 0.
            if (forms::alphaOf(picture.at(x, y)) == 0)
                row[std::size_t(x) / 8] |= std::uint8_t(0x80u >> (x % 8));
        }
        for (const std::uint8_t b : row)
            out.u8(b);
    }
    writeFile(path, out);
}

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate)
{
    if (sampleRate <= 0)
        throw forms::Error("cannot store a sound at " + std::to_string(sampleRate) + " samples a second in \"" + path +
                           "\"");
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBytesPerSample = 2;
    const std::size_t dataBytes = samples.size() * kBytesPerSample;

    Bytes out;
    out.text("RIFF");
    // Counts what follows this field: "WAVE", the format chunk and the data chunk. For 1000
    // samples that is 4 + 24 + 2008 = 2036. Two-byte samples keep the data even, so no pad byte is
    // needed.
    out.u32(std::uint32_t(4 + (8 + 16) + (8 + dataBytes)));
    out.text("WAVE");
    out.text("fmt ");
    out.u32(16);
    out.u16(1);  // PCM
    out.u16(kChannels);
    out.u32(std::uint32_t(sampleRate));
    out.u32(std::uint32_t(sampleRate) * kChannels * kBytesPerSample);
    out.u16(kChannels * kBytesPerSample);
    out.u16(16);
    out.text("data");
    out.u32(std::uint32_t(dataBytes));
    for (const std::int16_t s : samples)
        out.u16(std::uint16_t(s));
    writeFile(path, out);
}

}  // namespace assets
