/*
 * Writes BMP, ICO and WAV files into the test folder and judges them in two ways: by loading them
 * back through the engine's loaders or SDL, and by comparing chosen header bytes with values
 * worked out by hand. The pictures come from pattern(), whose colours depend on position, so a
 * flipped, shifted or recoloured result no longer matches. Byte checks read the whole file with
 * readAll() and pick numbers out of it with le16() and le32(). The last tests cover input that is
 * refused and a path that cannot be created, both reported as forms::Error.
 */
#include "assets/runtime/file_writers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "forms/error.h"
#include "pictures.h"

namespace {

using runtime_tests::engineLoad;
using runtime_tests::Surface;
using runtime_tests::toBitmap;

// Loops pass the same name on each turn, so a write has to replace what the turn before left
// there.
std::string scratch(const std::string& name) { return ::testing::TempDir() + "/writers-" + name; }

std::string readAll(const std::string& path)
{
    // Binary mode keeps the bytes as stored, so sizes and offsets hold. A file that does not open
    // gives an empty string, which is why callers assert the size before they index.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // Goes from the highest byte down, so 36 00 00 00 gives 0x36 = 54. The cast to uint8_t keeps a
    // char above 0x7F from spreading its sign into the upper bits.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return v;
}

std::uint16_t le16(const std::string& bytes, std::size_t at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
}

// A picture whose every pixel differs from its neighbours in all three colours.
forms::Bitmap pattern(int width, int height, bool withHoles)
{
    forms::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The holes lie on diagonals, one in three pixels: x = 0, 3 in row 0, x = 1, 4 in row
            // 1, x = 2, 5 in row 2. A mask that is upside down or mirrored would therefore put
            // them elsewhere.
            const bool hole = withHoles && (x + 2 * y) % 3 == 0;
            // Red follows the column, green the row, and blue both. The casts wrap at 256: red in
            // column 7 is 7 * 37 + 11 = 270, stored as 14.
            picture.set(x, y, hole ? forms::kTransparent
                                   : forms::rgb(std::uint8_t(x * 37 + 11), std::uint8_t(y * 53 + 7),
                                                std::uint8_t((x ^ y) * 29 + 200)));
        }
    }
    return picture;
}

// Widths that need no row padding and widths that do.
const forms::Size kSizes[] = {{1, 1}, {3, 2}, {4, 3}, {5, 7}, {33, 2}};

TEST(WriteBmp, PicturesRoundTripThroughTheEngineAndSdl)
{
    for (const forms::Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const forms::Bitmap picture = pattern(size.width, size.height, false);
        const std::string path = scratch("round-trip.bmp");
        assets::writeBmp(path, picture);

        const auto viaEngine = engineLoad(path);
        ASSERT_TRUE(viaEngine) << runtime_tests::loadError();
        EXPECT_EQ(*viaEngine, picture);

        // SDL reads the file without the engine's code in between, so the two loaders have to
        // agree on it.
        const Surface viaCore(SDL_LoadBMP(path.c_str()));
        ASSERT_TRUE(viaCore) << SDL_GetError();
        EXPECT_EQ(toBitmap(viaCore.get()), picture);
    }
}

TEST(WriteBmp, HeaderIsThePlain24BitBottomUpKind)
{
    const std::string path = scratch("header.bmp");
    assets::writeBmp(path, pattern(5, 3, false));
    const std::string bytes = readAll(path);
    const std::size_t rowBytes = 16;  // 15 bytes of colour, padded to 4
    // The file header's 14 bytes and the info header's 40 make 54, so the file has 54 + 3 * 16 =
    // 102 bytes. Asserting this first also keeps the reads below within the string.
    ASSERT_EQ(bytes.size(), 54 + 3 * rowBytes);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(le32(bytes, 2), bytes.size());
    EXPECT_EQ(le32(bytes, 10), 54u);   // pixels right after the headers
    EXPECT_EQ(le32(bytes, 14), 40u);   // BITMAPINFOHEADER
    EXPECT_EQ(le32(bytes, 18), 5u);
    EXPECT_EQ(le32(bytes, 22), 3u);    // positive: bottom-up
    EXPECT_EQ(le16(bytes, 28), 24u);
    EXPECT_EQ(le32(bytes, 30), 0u);    // uncompressed
}

TEST(WriteBmp, TransparentPixelsBecomeBlack)
{
    // A 24-bit row has no room for alpha, so the hole has to come back as a plain opaque colour.
    // Its neighbour shows that visible pixels keep theirs.
    forms::Bitmap picture(2, 1, forms::rgb(10, 20, 30));
    picture.set(1, 0, forms::kTransparent);
    const std::string path = scratch("alpha.bmp");
    assets::writeBmp(path, picture);
    const auto loaded = engineLoad(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->at(0, 0), forms::rgb(10, 20, 30));
    EXPECT_EQ(loaded->at(1, 0), forms::rgb(0, 0, 0));
}

TEST(WriteIco, IconsRoundTripThroughTheCursorLoaderWithTheirHoles)
{
    // The widths try the padding of the one-bit mask rows: 32 bits fill 4 bytes exactly, 33 need
    // 8, while 5 and 1 are padded up to 4.
    for (const forms::Size size : {forms::Size{32, 32}, forms::Size{5, 7}, forms::Size{33, 2}, forms::Size{1, 1}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // In a picture of one pixel, (0, 0) would itself be a hole and leave no colour to compare,
        // so that size goes without.
        const forms::Bitmap icon = pattern(size.width, size.height, size.width > 1);
        const std::string path = scratch("round-trip.ico");
        assets::writeIco(path, icon);
        const auto loaded = engineLoad(path);
        ASSERT_TRUE(loaded) << runtime_tests::loadError();
        ASSERT_EQ(loaded->size(), icon.size());
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const forms::Pixel want = icon.at(x, y);
                const forms::Pixel got = loaded->at(x, y);
                // The colour under a hole is never seen, so only its alpha has to survive; any
                // other pixel must match exactly.
                if (forms::alphaOf(want) == 0)
                    EXPECT_EQ(forms::alphaOf(got), 0) << x << "," << y;
                else
                    EXPECT_EQ(got, want) << x << "," << y;
            }
        }
    }
}

TEST(WriteIco, OneEntryOf32BitsWithItsMask)
{
    const std::string path = scratch("entry.ico");
    assets::writeIco(path, pattern(32, 32, true));
    const std::string bytes = readAll(path);
    const std::size_t colour = 32 * 32 * 4;
    const std::size_t mask = 32 * 4;  // 32 bits a row, already a multiple of 4 bytes
    // Directory header, one entry, info header, 4096 bytes of colour and 128 of mask: 4286 in all.
    ASSERT_EQ(bytes.size(), 6 + 16 + 40 + colour + mask);
    EXPECT_EQ(le16(bytes, 0), 0u);
    EXPECT_EQ(le16(bytes, 2), 1u);  // icon
    EXPECT_EQ(le16(bytes, 4), 1u);  // one entry
    EXPECT_EQ(std::uint8_t(bytes[6]), 32u);
    EXPECT_EQ(std::uint8_t(bytes[7]), 32u);
    EXPECT_EQ(le16(bytes, 12), 32u);  // bits a pixel
    EXPECT_EQ(le32(bytes, 14), 40 + colour + mask);
    // The image starts after the 6-byte header and the 16-byte entry.
    EXPECT_EQ(le32(bytes, 18), 22u);
    EXPECT_EQ(le32(bytes, 22), 40u);
    EXPECT_EQ(le32(bytes, 26), 32u);
    EXPECT_EQ(le32(bytes, 30), 64u);  // colour image and mask stacked
    EXPECT_EQ(le16(bytes, 36), 32u);
}

TEST(WriteIco, SizesOutsideOneTo256AreRefused)
{
    // An icon entry keeps each side in a single byte, where 0 stands for 256, so 257 has no
    // encoding. Each side is taken over the limit by itself, so checking only one of them would
    // not pass.
    const struct {
        int width, height;
        bool fits;
    } cases[] = {{256, 256, true}, {256, 1, true}, {257, 1, false}, {1, 257, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path = scratch("limits.ico");
        const forms::Bitmap icon(c.width, c.height, forms::rgb(1, 2, 3));
        if (c.fits) {
            assets::writeIco(path, icon);
            const auto loaded = engineLoad(path);
            ASSERT_TRUE(loaded) << runtime_tests::loadError();
            EXPECT_EQ(loaded->size(), icon.size());
        } else {
            EXPECT_THROW(assets::writeIco(path, icon), forms::Error);
        }
    }
}

TEST(WriteWav, SamplesRoundTripThroughSdl)
{
    // Zero, both signs and both ends of the 16-bit range, so clipping, a lost sign or swapped
    // bytes would show.
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    for (const int rate : {22050, 8000, 44100}) {
        SCOPED_TRACE(rate);
        const std::string path = scratch("round-trip.wav");
        assets::writeWav(path, samples, rate);
        SDL_AudioSpec format{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &buffer, &length), nullptr) << SDL_GetError();
        EXPECT_EQ(format.freq, rate);
        EXPECT_EQ(format.format, AUDIO_S16LSB);
        EXPECT_EQ(format.channels, 1);
        ASSERT_EQ(length, samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Low byte first: 1F EF joins to 0xEF1F = 61215, which the cast turns back into -4321.
            const auto got = std::int16_t(buffer[2 * i] | (buffer[2 * i + 1] << 8));
            EXPECT_EQ(got, samples[i]) << i;
        }
        SDL_FreeWAV(buffer);
    }
}

TEST(WriteWav, HeaderHoldsTheLengths)
{
    const std::string path = scratch("header.wav");
    assets::writeWav(path, std::vector<std::int16_t>(10, 5), 22050);
    const std::string bytes = readAll(path);
    ASSERT_EQ(bytes.size(), 44u + 20u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF length leaves out its own 8 leading bytes: 64 - 8 = 56.
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le16(bytes, 20), 1u);  // PCM
    // 22050 samples a second at 2 bytes each, on one channel.
    EXPECT_EQ(le32(bytes, 28), 44100u);  // bytes a second
    EXPECT_EQ(le16(bytes, 32), 2u);      // bytes a frame
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(le32(bytes, 40), 20u);
}

TEST(Writers, RefuseWhatTheyCannotStore)
{
    const std::string path = scratch("refused");
    EXPECT_THROW(assets::writeBmp(path + ".bmp", forms::Bitmap()), forms::Error);
    EXPECT_THROW(assets::writeWav(path + ".wav", {1, 2}, 0), forms::Error);
}

TEST(Writers, AFileThatCannotBeCreatedIsAnErrorNamingIt)
{
    const std::string path = ::testing::TempDir() + "/no-such-folder/out";
    const forms::Bitmap picture(2, 2);
    // A write that returns normally is recorded as a failure without ending the test, so the other
    // writers are still tried.
    const auto expectNamed = [&path](auto write) {
        try {
            write();
            ADD_FAILURE() << "nothing was refused";
        } catch (const forms::Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    };
    expectNamed([&] { assets::writeBmp(path, picture); });
    expectNamed([&] { assets::writeIco(path, picture); });
    expectNamed([&] { assets::writeWav(path, {1}, 22050); });
}

}  // namespace
