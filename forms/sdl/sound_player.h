#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

namespace forms::sdl {

// One sound at a time through SDL's own audio: a new sound replaces the one
// playing. play() returns at once; a thread of the player's own reads, checks
// and converts the file, and when several calls come before it is done, only
// the newest is played. A file is read by name each time it is played; one
// that is missing, unreadable, not a RIFF/WAVE file or over a limit below
// plays a short beep made in memory. Without any audio device nothing plays,
// and playing still returns at once.
//
// The audio device is open only while a sound plays, and SDL's audio, with
// the threads of its driver, is shut down in between, so that no thread
// wakes while nothing plays.
//
// The limits are on what a sound costs, whatever the size of its file:
// - it lasts at most kMaxSeconds, counted from its header, since a few bytes
//   can claim hours of sound at a low sample rate;
// - decoded (before it is converted for the device) it takes at most
//   kMaxDecodedBytes;
// - its sample rate is at most kMaxRate.
// Its file is read as RIFF chunks: of the chunks before the sound's data (at
// most kMaxChunks, the fmt chunk included) only the fmt chunk is read, and a
// data chunk that claims more than the file holds plays what the file holds.
class SoundPlayer {
public:
    static constexpr std::uint32_t kMaxSeconds = 60;
    static constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t(64) << 20;
    static constexpr std::uint32_t kMaxRate = 384000;
    static constexpr int kMaxChunks = 4096;

    // What reaches the device: 44.1 kHz, two channels of 16-bit samples,
    // interleaved. SDL converts for a device that wants something else.
    static constexpr int kOutputRate = 44100;
    static constexpr int kOutputChannels = 2;

    // Sets up SDL's audio on the player's thread. When the machine's device
    // cannot be opened, `fallbackDriver` (SDL's silent "dummy" driver unless
    // a test asks for another) is tried instead.
    explicit SoundPlayer(const std::string& fallbackDriver = "dummy");
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // These two wait until the player has tried the audio drivers.
    bool hasAudio() const;
    // SDL's name of the audio driver in use, or "" without audio.
    std::string driverName() const;

    // Starts `fileName` and returns without waiting for it to be read.
    void play(const std::string& fileName);

    // Waits until every sound asked for has been played out and the device
    // is closed again, or until `giveUp` has passed; says whether it is.
    bool waitUntilSilent(std::chrono::milliseconds giveUp) const;

    // The whole sound in `fileName` in the output format above; nothing for a
    // file that is missing, unreadable, over a limit or not a WAV file that
    // SDL decodes. It needs no audio device.
    static std::optional<std::vector<std::int16_t>> loadFile(const std::string& fileName);

private:
    void run();
    void probeDrivers(const std::string& fallbackDriver);
    bool isCurrent(std::uint64_t request) const;
    void playFile(const std::string& fileName, std::uint64_t request);
    bool start(std::vector<std::int16_t> samples, bool complete);
    void append(const std::vector<std::int16_t>& samples);
    void closeDevice();
    static void SDLCALL fill(void* player, Uint8* stream, int length);

    const std::vector<std::int16_t> beep_;

    // Everything below is shared between play(), the player's thread and
    // SDL's audio thread, which reads the sound playing in fill().
    mutable std::mutex mutex_;
    std::condition_variable wake_;             // the player's thread waits for work
    mutable std::condition_variable changed_;  // callers wait for the drivers' probe or for silence

    bool probed_ = false;
    std::string driver_;  // "" once probed: no audio
    bool stopping_ = false;
    std::string request_;
    bool hasRequest_ = false;
    std::uint64_t requests_ = 0;  // calls so far; the newest wins
    bool busy_ = false;           // the player's thread is reading a file

    // The sound playing, in the output format, as far as it is converted.
    std::vector<std::int16_t> samples_;
    std::size_t played_ = 0;
    bool complete_ = false;  // all of it is converted
    int silentBuffers_ = 0;  // filled since the last sample went out
    bool finished_ = false;  // played out: the device may close

    // Only the player's thread touches the device; callers read whether it
    // is open under the lock.
    SDL_AudioDeviceID device_ = 0;

    std::thread thread_;
};

}  // namespace forms::sdl
