#include "forms/sdl/sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace {

using forms::sdl::SoundPlayer;
using namespace std::chrono_literals;

// The player's output: 44.1 kHz, two channels of 16-bit samples.
constexpr std::size_t kBytesPerSecond = 44100 * 2 * 2;
// Long enough for any sound of these tests to play out on a slow machine.
constexpr auto kGiveUp = 60s;

// Sets SDL's audio driver for the test and puts the variables back after it.
// The disk driver writes in real time unless it is told to wait a shorter
// `diskDelay` between its buffers of 23 ms.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver, const std::string& diskFile = "", const char* diskDelay = nullptr)
    {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        if (!diskFile.empty())
            ::setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
        if (diskDelay)
            ::setenv("SDL_DISKAUDIODELAY", diskDelay, 1);
    }
    ~AudioDriver()
    {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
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

// SDL's disk driver writes what the device plays, silence included, to a file
// that it starts again each time the device opens. Waiting for the file to
// grow by an amount of sound, rather than for a time, keeps a slow machine
// from cutting the recording short.
void waitForOutput(const std::string& path, double seconds)
{
    const std::uintmax_t wanted = sizeOf(path) + std::uintmax_t(seconds * kBytesPerSecond);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sizeOf(path) < wanted && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

enum class Pace { RealTime, Fast };

// What the player played from the last time its device opened while `script`
// ran, as samples of both channels. The player has played out all it was
// asked for and closed its device by the end.
std::vector<std::int16_t> record(const test_files::TempFolder& folder, Pace pace,
                                 const std::function<void(SoundPlayer&, const std::string& output)>& script)
{
    const std::string output = folder.file("played.raw");
    {
        const AudioDriver disk("disk", output, pace == Pace::Fast ? "1" : nullptr);
        SoundPlayer player;
        EXPECT_EQ(player.driverName(), "disk");
        script(player, output);
        EXPECT_TRUE(player.waitUntilSilent(kGiveUp));
    }
    std::ifstream in(output, std::ios::binary);
    std::vector<std::int16_t> samples(sizeOf(output) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    return samples;
}

std::vector<std::int16_t> recordPlaying(const test_files::TempFolder& folder, const std::string& file)
{
    return record(folder, Pace::Fast, [&](SoundPlayer& player, const std::string&) { player.play(file); });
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

// A WAV in the player's own format, so its samples reach the output unchanged:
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

using test_files::waveFile;

// `count` empty chunks of a kind that players skip.
test_files::Bytes junkChunks(int count)
{
    test_files::Bytes out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), {'J', 'U', 'N', 'K', 0, 0, 0, 0});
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
// tempo, named like a sound: SDL_mixer, which this game once played through,
// would render it.
test_files::Bytes midiFile()
{
    const test_files::Bytes track{0x00, 0x90, 0x3C, 0x7F, 0x30, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    test_files::Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0};
    out.push_back(std::uint8_t(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

// The part of full scale that the square waves of the playable files reach.
constexpr double kLevel = 0.6;

// `seconds` of a square wave at kLevel of full scale, 100 frames a period, in
// PCM of `bits` (8, 16, 24 or 32) or in 32-bit floats.
test_files::Bytes squareWav(unsigned bits, bool floats, unsigned channels, std::uint32_t rate, double seconds,
                            const test_files::Bytes& chunksBeforeData = {})
{
    const auto frames = std::size_t(seconds * rate);
    test_files::Bytes data;
    data.reserve(frames * channels * bits / 8);
    for (std::size_t i = 0; i < frames; ++i) {
        const double value = (i / 50) % 2 ? -kLevel : kLevel;
        for (unsigned c = 0; c < channels; ++c) {
            if (floats) {
                const auto sample = float(value);
                std::uint32_t word = 0;
                std::memcpy(&word, &sample, sizeof word);
                test_files::put32(data, word);
            } else if (bits == 8) {
                data.push_back(std::uint8_t(std::lround(128 + 128 * value)));
            } else {
                const double full = std::ldexp(1.0, int(bits) - 1);
                const auto sample = std::uint32_t(std::int32_t(std::lround(full * value)));
                for (unsigned byte = 0; byte < bits / 8; ++byte)
                    data.push_back(std::uint8_t(sample >> (8 * byte)));
            }
        }
    }
    return waveFile({floats ? 3u : 1u, channels, rate, channels * bits / 8, bits}, data, 0, chunksBeforeData);
}

struct PlayableFile {
    const char* label;
    double seconds;
    test_files::Bytes (*make)();
};

const PlayableFile kPlayableFiles[] = {
    {"Pcm8Mono11025", 0.3, [] { return squareWav(8, false, 1, 11025, 0.3); }},
    {"Pcm16Stereo22050", 0.3, [] { return squareWav(16, false, 2, 22050, 0.3); }},
    {"Pcm24Mono48000", 0.3, [] { return squareWav(24, false, 1, 48000, 0.3); }},
    {"Pcm32Stereo44100", 0.3, [] { return squareWav(32, false, 2, 44100, 0.3); }},
    {"FloatMono8000", 0.3, [] { return squareWav(32, true, 1, 8000, 0.3); }},
    {"AtTheHighestRate", 0.3, [] { return squareWav(16, false, 1, SoundPlayer::kMaxRate, 0.3); }},
    // Chunks that the player skips without reading them, as many as it looks at.
    {"ChunksBeforeTheDataUpToTheLimit", 0.3,
     [] { return squareWav(16, false, 1, 22050, 0.3, junkChunks(SoundPlayer::kMaxChunks - 1)); }},
    // Larger than the 8 MiB that the player once read at most.
    {"FileOfTenMegabytes", 50, [] { return squareWav(16, false, 2, 48000, 50); }},
};

// The sound of a playable file: its square wave at kLevel for its length.
void expectTheSquareWave(const std::vector<std::int16_t>& samples, double seconds)
{
    const Loudness loudness = loudnessOf(samples);
    EXPECT_NEAR(double(loudness.span), seconds * kBytesPerSecond / 2, 0.01 * seconds * kBytesPerSecond / 2);
    const double level = kLevel * 32768;
    const auto atTheLevel = std::count_if(samples.begin(), samples.end(), [&](std::int16_t sample) {
        return std::abs(std::abs(double(sample)) - level) < 0.03 * level;
    });
    EXPECT_GT(double(atTheLevel), 0.8 * double(loudness.loudSamples));
}

std::vector<std::int16_t> withoutSilence(std::vector<std::int16_t> samples)
{
    samples.erase(std::remove(samples.begin(), samples.end(), std::int16_t(0)), samples.end());
    return samples;
}

class PlayableFileTest : public testing::TestWithParam<PlayableFile> {};

TEST_P(PlayableFileTest, LoadsAsItsSoundAndPlaysAllOfIt)
{
    const test_files::TempFolder folder;
    const std::string file = folder.file("UOH.WAV");
    test_files::writeBytes(file, GetParam().make());
    const std::optional<std::vector<std::int16_t>> loaded = SoundPlayer::loadFile(file);
    ASSERT_TRUE(loaded);
    expectTheSquareWave(*loaded, GetParam().seconds);
    // The device may run short while the sound is still converted, and then
    // plays silence in between.
    const std::vector<std::int16_t> played = recordPlaying(folder, file);
    EXPECT_TRUE(withoutSilence(played) == withoutSilence(*loaded));
}

INSTANTIATE_TEST_SUITE_P(SoundPlayer, PlayableFileTest, testing::ValuesIn(kPlayableFiles),
                         [](const testing::TestParamInfo<PlayableFile>& tested) {
                             return std::string(tested.param.label);
                         });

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
    // Rendered by SDL_mixer all the same; with a long pause in it, a file of
    // 40 bytes grew the program by gigabytes.
    {"MidiNotWave", [](const std::string& p) { test_files::writeBytes(p, midiFile()); }},
    {"LongerThanTheLimit",
     [](const std::string& p) { test_files::writeBytes(p, slowWav(SoundPlayer::kMaxSeconds * 1000 + 1)); }},
    // Twelve seconds of eight channels of floats at 192 kHz: within the length,
    // but over the decoded size. The file is sparse: it is never read.
    {"DecodedLargerThanTheLimit",
     [](const std::string& p) {
         const std::uint32_t dataBytes = 12 * 192000 * 8 * 4;
         static_assert(12 * 192000 * 8 * 4 > SoundPlayer::kMaxDecodedBytes);
         const test_files::Bytes header = waveFile({3, 8, 192000, 32, 32}, {}, dataBytes);
         test_files::writeBytes(p, header);
         std::filesystem::resize_file(p, header.size() + dataBytes);
     }},
    {"RateAboveTheLimit",
     [](const std::string& p) { test_files::writeBytes(p, squareWav(16, false, 1, SoundPlayer::kMaxRate + 1, 0.1)); }},
    {"MoreChunksBeforeTheDataThanTheLimit",
     [](const std::string& p) {
         test_files::writeBytes(p, squareWav(16, false, 1, 22050, 0.3, junkChunks(SoundPlayer::kMaxChunks)));
     }},
};

class UnplayableFileTest : public testing::TestWithParam<UnplayableFile> {};

TEST_P(UnplayableFileTest, PlaysTheDefaultSound)
{
    const test_files::TempFolder folder;
    const std::string file = folder.file("UOH.WAV");
    GetParam().make(file);
    EXPECT_FALSE(SoundPlayer::loadFile(file));
    const std::vector<std::int16_t> played = recordPlaying(folder, file);
    expectTheDefaultSound(played);
    EXPECT_EQ(countOf(played, 7777), 0u);
}

INSTANTIATE_TEST_SUITE_P(SoundPlayer, UnplayableFileTest, testing::ValuesIn(kUnplayableFiles),
                         [](const testing::TestParamInfo<UnplayableFile>& tested) {
                             return std::string(tested.param.label);
                         });

// The largest single block that SDL asks for while one exists, seen through
// SDL's allocator hooks, which pass every call on as it was.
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

// The loading of files alone: the samples it gives show exactly how much
// sound a file gave.
class SoundFileTest : public testing::Test {
protected:
    std::size_t loadedBytes(const test_files::Bytes& bytes) const
    {
        const std::string file = folder_.file("UOH.WAV");
        test_files::writeBytes(file, bytes);
        const std::optional<std::vector<std::int16_t>> samples = SoundPlayer::loadFile(file);
        return samples ? samples->size() * sizeof(std::int16_t) : 0;
    }

private:
    const test_files::TempFolder folder_;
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
    // Converted to the output's 44.1 kHz of two 16-bit channels, give or take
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

// An ADPCM file is decoded a few blocks at a time: every block of a long one
// is in the sound, as many samples as SDL gives for each.
TEST_F(SoundFileTest, DecodesEveryBlockOfALongAdpcmFile)
{
    const std::size_t oneBlock = loadedBytes(imaAdpcmWav(1));
    ASSERT_GT(oneBlock, 0u);
    const std::size_t manyBlocks = loadedBytes(imaAdpcmWav(600));
    // 505 samples a block at 22050 Hz, twice over at 44.1 kHz and in two
    // channels, give or take the resampler's first and last frames.
    EXPECT_NEAR(double(manyBlocks), 600 * 505 * 2 * 2 * 2.0, 64.0);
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
    const std::vector<std::int16_t> played =
        record(folder, Pace::RealTime, [&](SoundPlayer& player, const std::string& output) {
            player.play(longSound);
            waitForOutput(output, 0.2);
            player.play(shortSound);
        });
    const auto firstShort = std::find(played.begin(), played.end(), std::int16_t(-5555));
    ASSERT_NE(firstShort, played.end());
    EXPECT_GT(countOf(played, 3333), 0u);
    EXPECT_EQ(std::count(firstShort, played.end(), std::int16_t(3333)), 0);
    EXPECT_EQ(countOf(played, -5555), 2 * 4410u);
}

// Calls that come while a file is still read: only the newest is played out,
// and nothing of the older ones follows it.
TEST(SoundPlayer, TheNewestOfCallsInARowWins)
{
    const test_files::TempFolder folder;
    const std::string first = folder.file("first.wav");
    const std::string second = folder.file("second.wav");
    const std::string newest = folder.file("newest.wav");
    test_files::writeBytes(first, levelWav(3333, 2.0, false));
    test_files::writeBytes(second, levelWav(4444, 2.0, false));
    test_files::writeBytes(newest, levelWav(-5555, 0.1, false));
    const std::vector<std::int16_t> played = record(folder, Pace::RealTime, [&](SoundPlayer& player, const std::string&) {
        player.play(first);
        player.play(second);
        player.play(newest);
        EXPECT_FALSE(player.waitUntilSilent(0ms));
    });
    const auto firstNewest = std::find(played.begin(), played.end(), std::int16_t(-5555));
    ASSERT_NE(firstNewest, played.end());
    EXPECT_EQ(countOf(played, -5555), 2 * 4410u);
    EXPECT_EQ(std::count(firstNewest, played.end(), std::int16_t(3333)), 0);
    EXPECT_EQ(std::count(firstNewest, played.end(), std::int16_t(4444)), 0);
    EXPECT_LT(countOf(played, 3333) + countOf(played, 4444), kBytesPerSecond / 2);
}

// Once a sound has played out, the device closes and SDL's audio shuts down,
// so that nothing runs while nothing plays; the next sound opens it again.
TEST(SoundPlayer, ClosesTheDeviceOnceASoundHasPlayedOutAndOpensItForTheNext)
{
    const test_files::TempFolder folder;
    const std::string before = folder.file("before.wav");
    const std::string after = folder.file("after.wav");
    test_files::writeBytes(before, levelWav(3333, 0.1, false));
    test_files::writeBytes(after, levelWav(-5555, 0.1, false));
    const std::vector<std::int16_t> played = record(folder, Pace::Fast, [&](SoundPlayer& player, const std::string&) {
        player.play(before);
        ASSERT_TRUE(player.waitUntilSilent(kGiveUp));
        EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
        player.play(after);
    });
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
    // The disk driver starts its file again when the device opens.
    EXPECT_EQ(countOf(played, 3333), 0u);
    EXPECT_EQ(countOf(played, -5555), 2 * 4410u);
}

// SDL's audio starts with each sound and would announce its devices to the
// event loop each time.
TEST(SoundPlayer, StartingASoundPutsNoEventInTheQueue)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const test_files::TempFolder folder;
    const std::string file = folder.file("UOH.WAV");
    test_files::writeBytes(file, levelWav(7777, 0.1, true));
    record(folder, Pace::Fast, [&](SoundPlayer& player, const std::string&) {
        player.play(file);
        ASSERT_TRUE(player.waitUntilSilent(kGiveUp));
        player.play(folder.file("missing.wav"));
    });
    std::vector<Uint32> events;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        events.push_back(event.type);
    EXPECT_EQ(events, std::vector<Uint32>{});
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(SoundPlayer, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen)
{
    const AudioDriver missing("nonexistent");
    SoundPlayer player;
    EXPECT_TRUE(player.hasAudio());
    EXPECT_EQ(player.driverName(), "dummy");
    player.play("UOH.WAV");
    EXPECT_TRUE(player.waitUntilSilent(kGiveUp));
}

TEST(SoundPlayer, WithoutAnyAudioPlaysNothingAndGoesOn)
{
    const AudioDriver missing("nonexistent");
    SoundPlayer player("nonexistent-too");
    EXPECT_FALSE(player.hasAudio());
    EXPECT_EQ(player.driverName(), "");
    player.play("UOH.WAV");
    EXPECT_TRUE(player.waitUntilSilent(0ms));
    // The fallback is not left behind for the next player.
    const test_files::TempFolder folder;
    const AudioDriver disk("disk", folder.file("played.raw"));
    EXPECT_EQ(SoundPlayer().driverName(), "disk");
}

}  // namespace
