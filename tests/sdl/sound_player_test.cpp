#include "forms/sdl/sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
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
