// What a sound costs the game: for the game's own cry and for large or slow
// files, how long play() takes on the calling thread, how late a 10 ms timer
// on that thread runs while the sound starts, and how long until its first
// samples reach the device, and how long the player's thread converts the
// whole file; then what the process does while nothing plays.
//
// The device is SDL's disk driver, which writes what it plays to a file in
// real time and starts that file again each time it opens; the first samples
// have reached it once that file holds a sample other than silence.
//
// usage: sound_bench [CRY_WAV] [RUNS]
// Prints one line a file and figure, "name: figure value unit".
//        sound_bench --write-files FOLDER
// Writes only the large and slow files, as FOLDER/NAME.wav, for the window
// benchmark of the sound (sound_window_bench.sh).

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>

#include "forms/sdl/monotonic_clock.h"
#include "forms/sdl/sound_player.h"
#include "tests/sdl/wave_file.h"

namespace {

using forms::sdl::monotonicMicroseconds;
using forms::sdl::SoundPlayer;
using test_files::Bytes;
using test_files::put16;
using test_files::waveFile;

// A tone of 440 Hz at half of full scale, starting at its loudest.
double toneAt(std::size_t frame, std::uint32_t rate)
{
    return 0.5 * std::cos(2 * std::numbers::pi * 440 * double(frame) / rate);
}

Bytes pcm16(unsigned channels, std::uint32_t rate, std::size_t frames)
{
    Bytes data;
    data.reserve(frames * channels * 2);
    for (std::size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c)
            put16(data, std::uint16_t(std::int16_t(std::lround(32767 * toneAt(i, rate)))));
    return waveFile({1, channels, rate, channels * 2, 16}, data);
}

Bytes pcm8(std::uint32_t rate, std::size_t frames)
{
    Bytes data;
    for (std::size_t i = 0; i < frames; ++i)
        data.push_back(std::uint8_t(std::lround(128 + 127 * toneAt(i, rate))));
    return waveFile({1, 1, rate, 1, 8}, data);
}

// IMA ADPCM, mono, in blocks of 1024 bytes: a header of the first sample and
// the step index, then codes that wander up and down.
Bytes imaAdpcm(std::uint32_t rate, double seconds)
{
    constexpr unsigned kBlock = 1024;
    constexpr unsigned kSamplesPerBlock = (kBlock - 4) * 2 + 1;
    const auto blocks = std::size_t(seconds * rate / kSamplesPerBlock);
    Bytes extension;
    put16(extension, kSamplesPerBlock);
    Bytes data;
    data.reserve(blocks * kBlock);
    for (std::size_t b = 0; b < blocks; ++b) {
        put16(data, 16000);
        data.insert(data.end(), {40, 0});
        for (unsigned i = 0; i < kBlock - 4; ++i)
            data.push_back((i / 16) % 2 ? 0x99 : 0x11);
    }
    return waveFile({0x11, 1, rate, kBlock, 4, extension}, data);
}

void write(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Whether the disk driver's file holds a sample other than silence.
bool deviceHasPlayed(const std::string& output)
{
    std::ifstream in(output, std::ios::binary);
    std::int16_t samples[2048];
    while (in.read(reinterpret_cast<char*>(samples), sizeof samples) || in.gcount() > 0) {
        const auto count = std::size_t(in.gcount()) / sizeof(std::int16_t);
        if (std::any_of(samples, samples + count, [](std::int16_t s) { return std::abs(int(s)) > 64; }))
            return true;
    }
    return false;
}

void sleepUntil(std::int64_t microseconds)
{
    timespec deadline{};
    deadline.tv_sec = time_t(microseconds / 1'000'000);
    deadline.tv_nsec = long(microseconds % 1'000'000) * 1000;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
}

struct StartFigures {
    double playMicroseconds = 0;    // play() on the calling thread
    double latestTickMs = 0;        // of the 10 ms timer, from the call on
    double firstSamplesMs = -1;     // from the call to the device's first samples
};

// One start of `file` on a player whose device is closed, on a thread that
// runs a 10 ms timer as the game's shake does and plays at its tenth tick;
// without a file, the timer alone, as the machine's own lateness.
StartFigures startOnce(const std::string& file, const std::string& output)
{
    SoundPlayer player;
    if (player.driverName() != "disk")
        std::fprintf(stderr, "sound_bench: the disk driver did not open\n"), std::exit(1);
    std::filesystem::remove(output);

    std::atomic<std::int64_t> calledAt = 0;
    std::atomic<std::int64_t> playedAt = 0;
    std::atomic<bool> stop = false;
    std::thread watcher([&] {
        while (!stop && playedAt == 0) {
            if (calledAt != 0 && deviceHasPlayed(output))
                playedAt = monotonicMicroseconds();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });

    StartFigures figures;
    constexpr std::int64_t kPeriod = 10'000;
    const std::int64_t start = monotonicMicroseconds() + kPeriod;
    for (int tick = 1; tick <= 60; ++tick) {
        const std::int64_t due = start + tick * kPeriod;
        sleepUntil(due);
        const std::int64_t now = monotonicMicroseconds();
        if (tick > 10)
            figures.latestTickMs = std::max(figures.latestTickMs, double(now - due) / 1000);
        if (tick == 10 && !file.empty()) {
            calledAt = now;
            player.play(file);
            figures.playMicroseconds = double(monotonicMicroseconds() - now);
        }
    }
    const std::int64_t giveUp = monotonicMicroseconds() + 5'000'000;
    while (calledAt != 0 && playedAt == 0 && monotonicMicroseconds() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    watcher.join();
    if (playedAt != 0)
        figures.firstSamplesMs = double(playedAt - calledAt) / 1000;
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double largest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

struct Activity {
    long switches = 0;  // voluntary and involuntary, of every thread
    int threads = 0;
    double cpuMs = 0;
};

Activity activityNow()
{
    Activity activity;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ++activity.threads;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                activity.switches += std::atol(line.c_str() + line.find(':') + 1);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    activity.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    return activity;
}

// What the process does over `seconds` while `idle` holds; the main thread's
// own one wake-up at the end is taken off.
void reportIdle(const char* name, int seconds, const std::function<void()>& before)
{
    before();
    const Activity start = activityNow();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Activity end = activityNow();
    std::printf("%s: idle-threads %d\n", name, end.threads);
    std::printf("%s: idle-wakeups-per-s %.1f\n", name, double(end.switches - start.switches - 1) / seconds);
    std::printf("%s: idle-cpu-ms-per-s %.3f\n", name, (end.cpuMs - start.cpuMs) / seconds);
}

// The files that are large or slow to convert, by name.
std::vector<std::pair<const char*, Bytes>> testFiles()
{
    std::vector<std::pair<const char*, Bytes>> files;
    files.emplace_back("pcm16-8MB", pcm16(2, 44100, (8u << 20) / 4));
    files.emplace_back("pcm8-8kHz-60s", pcm8(8000, 60 * 8000));
    files.emplace_back("ima-adpcm-384kHz-43s", imaAdpcm(384000, 43));
    files.emplace_back("pcm16-48kHz-stereo-50s", pcm16(2, 48000, 50 * 48000));
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--write-files") {
        for (const auto& [name, bytes] : testFiles())
            write((std::filesystem::path(argv[2]) / (std::string(name) + ".wav")).string(), bytes);
        return 0;
    }
    const std::string cry = argc > 1 ? argv[1] : "";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "quinbell-sound-bench";
    std::filesystem::create_directories(work);
    const std::string output = (work / "played.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

    struct Case {
        const char* name;
        std::string file;
    };
    std::vector<Case> cases{{"no-sound", ""}};
    if (!cry.empty())
        cases.push_back({"cry", cry});
    for (const auto& [name, bytes] : testFiles()) {
        const std::string file = (work / (std::string(name) + ".wav")).string();
        write(file, bytes);
        cases.push_back({name, file});
    }
    cases.push_back({"missing", (work / "missing.wav").string()});

    for (const Case& c : cases) {
        std::vector<double> play, late, first;
        for (int run = 0; run < runs; ++run) {
            const StartFigures figures = startOnce(c.file, output);
            play.push_back(figures.playMicroseconds);
            late.push_back(figures.latestTickMs);
            first.push_back(figures.firstSamplesMs);
        }
        std::printf("%s: timer-late-ms median %.2f max %.2f\n", c.name, median(late), largest(late));
        if (c.file.empty())
            continue;
        std::printf("%s: play-call-us median %.1f max %.1f\n", c.name, median(play), largest(play));
        std::printf("%s: first-samples-ms median %.1f max %.1f\n", c.name, median(first), largest(first));
        const std::int64_t loadStart = monotonicMicroseconds();
        const bool loaded = SoundPlayer::loadFile(c.file).has_value();
        std::printf("%s: whole-decode-ms %.1f (%s)\n", c.name, double(monotonicMicroseconds() - loadStart) / 1000,
                    loaded ? "the file" : "the default sound");
    }

    // After a sound has played out, and for comparison with an SDL device
    // that stays open, paused, as one did before.
    SoundPlayer player;
    reportIdle("after-a-sound", 5, [&] {
        player.play(cases[1].file);
        player.waitUntilSilent(std::chrono::minutes(2));
    });
    SDL_AudioDeviceID held = 0;
    reportIdle("sdl-device-held-paused", 5, [&] {
        SDL_AudioInit(nullptr);
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        held = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    });
    SDL_CloseAudioDevice(held);
    SDL_AudioQuit();
    std::filesystem::remove_all(work);
    return 0;
}
