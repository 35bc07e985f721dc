#include "forms/sdl/sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace {

using forms::sdl::SoundPlayer;

// The mixer's output: 44.1 kHz, two channels of 16-bit samples.
constexpr std::size_t kBytesPerSecond = 44100 * 2 * 2;

// Sets SDL's audio driver for the test and puts the variables back after it.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver, const std::string& diskFile = "")
    {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        if (!diskFile.empty())
            ::setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
    }
    ~AudioDriver()
    {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

std::uintmax_t sizeOf(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// SDL's disk driver writes what the device would play, in real time, silence
// included. Waiting for the file to grow by an amount of sound, rather than for
// a time, keeps a slow machine from cutting the recording short.
void waitForOutput(const std::string& path, double seconds)
{
    const std::uintmax_t wanted = sizeOf(path) + std::uintmax_t(seconds * kBytesPerSecond);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sizeOf(path) < wanted && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// What the player played while `script` ran, as samples of both channels.
std::vector<std::int16_t> record(const test_files::TempFolder& folder,
                                 const std::function<void(SoundPlayer&, const std::string& output)>& script)
{
    const std::string output = folder.file("played.raw");
    {
        const AudioDriver disk("disk", output);
        SoundPlayer player;
        EXPECT_EQ(player.driverName(), "disk");
        script(player, output);
    }
    std::ifstream in(output, std::ios::binary);
    std::vector<std::int16_t> samples(sizeOf(output) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    return samples;
}

std::vector<std::int16_t> recordPlaying(const test_files::TempFolder& folder, const std::string& file)
{
    return record(folder, [&](SoundPlayer& player, const std::string& output) {
        waitForOutput(output, 0.05);
        player.play(file);
        waitForOutput(output, 0.3);
    });
}

struct Loudness {
    std::size_t loudSamples = 0;  // of magnitude 1000 or more
    int peak = 0;
    std::size_t span = 0;  // from the first loud sample to the last
};

Loudness loudnessOf(const std::vector<std::int16_t>& samples)
{
    Loudness loudness;
    std::size_t first = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int magnitude = std::abs(int(samples[i]));
        loudness.peak = std::max(loudness.peak, magnitude);
        if (magnitude < 1000)
            continue;
        if (loudness.loudSamples++ == 0)
            first = i;
        loudness.span = i - first + 1;
    }
    return loudness;
}

// The default sound: about 120 ms of a tone, loud for most of it.
void expectTheDefaultSound(const std::vector<std::int16_t>& samples)
{
    const Loudness loudness = loudnessOf(samples);
    const std::size_t samplesOf120ms = kBytesPerSecond / 2 * 120 / 1000;
    EXPECT_GT(loudness.loudSamples, samplesOf120ms / 2);
    EXPECT_LE(loudness.span, samplesOf120ms);
    EXPECT_GT(loudness.peak, 8000);
}

std::size_t countOf(const std::vector<std::int16_t>& samples, std::int16_t value)
{
    return std::size_t(std::count(samples.begin(), samples.end(), value));
}

// A WAV in the mixer's own format, so its samples reach the output unchanged:
// `seconds` of a square wave between +value and -value, or of +value alone.
test_files::Bytes levelWav(std::int16_t value, double seconds, bool square)
{
    const int frames = int(seconds * 44100);
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const std::int16_t sample = square && (i / 50) % 2 ? std::int16_t(-value) : value;
        samples.insert(samples.end(), {sample, sample});
    }
    return test_files::wavBytes(samples, 44100, 2);
}

// A RIFF/WAVE file of any encoding: the fmt chunk's fields, any extension
// bytes after them, and the data chunk, whose length field can claim
// `claimedData` bytes in place of what it holds.
struct WaveFormat {
    unsigned tag;
    unsigned channels;
    std::uint32_t rate;
    unsigned blockAlign;
    unsigned bits;
    test_files::Bytes extension = {};
};

test_files::Bytes waveFile(const WaveFormat& format, const test_files::Bytes& data,
                           std::uint32_t claimedData = 0)
{
    using test_files::put16;
    using test_files::put32;
    test_files::Bytes out{'R', 'I', 'F', 'F'};
    const bool extended = format.tag != 1;
    const std::size_t formatLength = 16 + (extended ? 2 + format.extension.size() : 0);
    put32(out, std::uint32_t(4 + 8 + formatLength + 8 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, std::uint32_t(formatLength));
    put16(out, format.tag);
    put16(out, format.channels);
    put32(out, format.rate);
    put32(out, format.rate * format.blockAlign);
    put16(out, format.blockAlign);
    put16(out, format.bits);
    if (extended) {
        put16(out, unsigned(format.extension.size()));
        out.insert(out.end(), format.extension.begin(), format.extension.end());
    }
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, claimedData != 0 ? claimedData : std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// `frames` of 8-bit mono at 1000 frames a second, a square wave: few bytes
// for a long sound.
test_files::Bytes slowWav(std::size_t frames)
{
    test_files::Bytes data(frames);
    for (std::size_t i = 0; i < frames; ++i)
        data[i] = (i / 5) % 2 ? 0x20 : 0xE0;
    return waveFile({1, 1, 1000, 1, 8}, data);
}

// IMA ADPCM, mono at 22050 Hz: `blocks` blocks of 256 bytes, each a 4-byte
// header (first sample, step index) and 252 bytes of 4-bit codes.
test_files::Bytes imaAdpcmWav(int blocks, std::uint32_t claimedData = 0)
{
    test_files::Bytes extension;
    test_files::put16(extension, 505);  // samples a block: (256 - 4) * 2 + 1
    test_files::Bytes data;
    for (int b = 0; b < blocks; ++b) {
        test_files::put16(data, std::uint16_t(1000 * b));
        data.insert(data.end(), {std::uint8_t(10 + b), 0});
        for (int i = 0; i < 252; ++i)
            data.push_back(std::uint8_t(0x17 + 3 * i));
    }
    return waveFile({0x11, 1, 22050, 256, 4, extension}, data, claimedData);
}

// A standard MIDI file of one note held for half a second at the default
// tempo, named like a sound: SDL_mixer would render it.
test_files::Bytes midiFile()
{
    const test_files::Bytes track{0x00, 0x90, 0x3C, 0x7F, 0x30, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    test_files::Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0};
    out.push_back(std::uint8_t(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

struct UnplayableFile {
    const char* label;
    void (*make)(const std::string& path);
};

const UnplayableFile kUnplayableFiles[] = {
    {"Missing", [](const std::string&) {}},
    {"Empty", [](const std::string& p) { test_files::writeBytes(p, {}); }},
    {"Folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    {"Text", [](const std::string& p) { test_files::writeBytes(p, {'n', 'o', 't', ' ', 'a', ' ', 'W', 'A', 'V'}); }},
    {"HeaderCutShort",
     [](const std::string& p) {
         test_files::Bytes bytes = levelWav(7777, 0.1, true);
         bytes.resize(30);
         test_files::writeBytes(p, bytes);
     }},
    {"LargerThanTheLimit",
     [](const std::string& p) {
         test_files::writeBytes(p, levelWav(7777, double(SoundPlayer::kMaxFileBytes) / kBytesPerSecond + 0.1, true));
     }},
    // Rendered by the mixer all the same; with a long pause in it, a file of
    // 40 bytes grew the program by gigabytes.
    {"MidiNotWave", [](const std::string& p) { test_files::writeBytes(p, midiFile()); }},
    {"LongerThanTheLimit",
     [](const std::string& p) { test_files::writeBytes(p, slowWav(SoundPlayer::kMaxSeconds * 1000 + 1)); }},
};

class UnplayableFileTest : public testing::TestWithParam<UnplayableFile> {};

TEST_P(UnplayableFileTest, PlaysTheDefaultSound)
{
    const test_files::TempFolder folder;
    const std::string file = folder.file("UOH.WAV");
    GetParam().make(file);
    const std::vector<std::int16_t> played = recordPlaying(folder, file);
    expectTheDefaultSound(played);
    EXPECT_EQ(countOf(played, 7777), 0u);
}

INSTANTIATE_TEST_SUITE_P(SoundPlayer, UnplayableFileTest, testing::ValuesIn(kUnplayableFiles),
                         [](const testing::TestParamInfo<UnplayableFile>& tested) {
                             return std::string(tested.param.label);
                         });

// The largest single block that SDL and its mixer ask for while one exists,
// seen through SDL's allocator hooks, which pass every call on as it was.
class LargestAllocation {
public:
    LargestAllocation()
    {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        SDL_SetMemoryFunctions(
            [](std::size_t size) { return note(size), malloc_(size); },
            [](std::size_t count, std::size_t size) { return note(count * size), calloc_(count, size); },
            [](void* block, std::size_t size) { return note(size), realloc_(block, size); }, free_);
    }
    ~LargestAllocation() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t bytes() const { return largest_; }

private:
    static void note(std::size_t size)
    {
        std::size_t seen = largest_;
        while (size > seen && !largest_.compare_exchange_weak(seen, size)) {
        }
    }

    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::atomic<std::size_t> largest_ = 0;
};

// The loading of files alone, with the mixer open on the silent driver: the
// chunk it makes shows exactly how much sound a file gave.
class SoundFileTest : public testing::Test {
protected:
    std::size_t loadedBytes(const test_files::Bytes& bytes) const
    {
        const std::string file = folder_.file("UOH.WAV");
        test_files::writeBytes(file, bytes);
        const SoundPlayer::Chunk chunk = SoundPlayer::loadFile(file);
        return chunk ? chunk->alen : 0;
    }

private:
    const test_files::TempFolder folder_;
    const AudioDriver driver_{"dummy"};
    const SoundPlayer player_;  // holds the mixer open
};

// A data chunk that claims more than the file holds, as in a file cut short:
// what the file holds is played, and nothing is allocated for the rest. An
// ADPCM file of 127 bytes made SDL allocate the 1.9 GB that it claimed.
TEST_F(SoundFileTest, PlaysWhatADataChunkClaimingGigabytesHolds)
{
    {
        const LargestAllocation largest;
        EXPECT_GT(loadedBytes(imaAdpcmWav(3, 0x74000300)), 0u);
        EXPECT_LT(largest.bytes(), std::size_t(1) << 20);
    }
    ASSERT_GT(loadedBytes(imaAdpcmWav(3)), 0u);
    EXPECT_EQ(loadedBytes(imaAdpcmWav(3, 0x74000300)), loadedBytes(imaAdpcmWav(3)));
    EXPECT_EQ(loadedBytes(imaAdpcmWav(3, 0xFFFFFFFF)), loadedBytes(imaAdpcmWav(3)));
    const test_files::Bytes pcm = levelWav(7777, 0.1, true);
    test_files::Bytes claiming = pcm;
    claiming[40] = 0xF0;  // the data chunk's length: 4 GB less a little
    claiming[43] = 0xFF;
    EXPECT_EQ(loadedBytes(claiming), loadedBytes(pcm));
}

TEST_F(SoundFileTest, TakesASoundOfTheLongestLengthAndNoLonger)
{
    const std::size_t framesAtTheLimit = SoundPlayer::kMaxSeconds * 1000;
    // Converted to the mixer's 44.1 kHz of two 16-bit channels, give or take
    // the resampler's last frames.
    EXPECT_NEAR(double(loadedBytes(slowWav(framesAtTheLimit))), SoundPlayer::kMaxSeconds * double(kBytesPerSecond),
                64.0);
    EXPECT_EQ(loadedBytes(slowWav(framesAtTheLimit + 1)), 0u);
}

// 4000 bytes at one sample a second: over an hour of sound, for whose
// conversion to 44.1 kHz SDL computed a size that wrapped round, and asked
// for 18 EB.
TEST_F(SoundFileTest, RefusesAFewBytesThatLastAnHourWithoutAllocatingForThem)
{
    const LargestAllocation largest;
    EXPECT_EQ(loadedBytes(waveFile({1, 1, 1, 1, 8}, test_files::Bytes(4000, 0x80))), 0u);
    EXPECT_LT(largest.bytes(), std::size_t(1) << 20);
}

TEST(SoundPlayer, PlaysAGoodWavAsItIs)
{
    const test_files::TempFolder folder;
    const std::string file = folder.file("UOH.WAV");
    test_files::writeBytes(file, levelWav(7777, 0.1, true));
    const std::vector<std::int16_t> played = recordPlaying(folder, file);
    EXPECT_EQ(countOf(played, 7777) + countOf(played, -7777), 2 * 4410u);
    EXPECT_EQ(loudnessOf(played).peak, 7777);
}

TEST(SoundPlayer, ANewSoundStopsTheOnePlaying)
{
    const test_files::TempFolder folder;
    const std::string longSound = folder.file("long.wav");
    const std::string shortSound = folder.file("short.wav");
    test_files::writeBytes(longSound, levelWav(3333, 2.0, false));
    test_files::writeBytes(shortSound, levelWav(-5555, 0.1, false));
    const std::vector<std::int16_t> played = record(folder, [&](SoundPlayer& player, const std::string& output) {
        player.play(longSound);
        waitForOutput(output, 0.2);
        player.play(shortSound);
        waitForOutput(output, 0.3);
    });
    const auto firstShort = std::find(played.begin(), played.end(), std::int16_t(-5555));
    ASSERT_NE(firstShort, played.end());
    EXPECT_GT(countOf(played, 3333), 0u);
    EXPECT_EQ(std::count(firstShort, played.end(), std::int16_t(3333)), 0);
    EXPECT_EQ(countOf(played, -5555), 2 * 4410u);
}

TEST(SoundPlayer, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen)
{
    const AudioDriver missing("nonexistent");
    SoundPlayer player;
    EXPECT_TRUE(player.hasAudio());
    EXPECT_EQ(player.driverName(), "dummy");
    player.play("UOH.WAV");
}

TEST(SoundPlayer, WithoutAnyAudioPlaysNothingAndGoesOn)
{
    const AudioDriver missing("nonexistent");
    SoundPlayer player("nonexistent-too");
    EXPECT_FALSE(player.hasAudio());
    EXPECT_EQ(player.driverName(), "");
    player.play("UOH.WAV");
    // The fallback is not left behind for the next player.
    const test_files::TempFolder folder;
    const AudioDriver disk("disk", folder.file("played.raw"));
    EXPECT_EQ(SoundPlayer().driverName(), "disk");
}

}  // namespace
