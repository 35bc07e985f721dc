#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

namespace forms::sdl {

// One sound at a time through SDL_mixer, on a single channel: a new sound
// stops the one playing. A file is read by name each time it is played; one
// that is missing, unreadable, not a RIFF/WAVE file, too large or too long
// plays a short beep made in memory. Without any audio device nothing plays,
// and playing still returns at once.
class SoundPlayer {
public:
    static constexpr std::uint64_t kMaxFileBytes = 8u << 20;
    // The longest sound played. Its length is read from the header, since a
    // file of a few bytes can claim hours of sound at a low sample rate, all of
    // which the mixer would convert into memory.
    static constexpr std::uint32_t kMaxSeconds = 60;

    // Opens SDL's audio and the mixer. When the machine's device cannot be
    // opened, `fallbackDriver` (SDL's silent "dummy" driver unless a test asks
    // for another) is tried instead.
    explicit SoundPlayer(const std::string& fallbackDriver = "dummy");
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool hasAudio() const { return device_.isOpen(); }
    // SDL's name of the audio driver in use, or "" without audio.
    std::string driverName() const;

    // Starts `fileName` and returns without waiting for it to end.
    void play(const std::string& fileName);

    struct ChunkFreer {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkFreer>;

    // The sound in `fileName`, converted to the mixer's format; nullptr for a
    // file that is missing, unreadable, too large, too long or not a WAV file.
    // The mixer must be open, as it is while a player with audio exists.
    static Chunk loadFile(const std::string& fileName);

private:

    // SDL's audio subsystem and the mixer's device, held open together.
    class Device {
    public:
        explicit Device(const std::string& fallbackDriver);
        ~Device();
        Device(const Device&) = delete;
        Device& operator=(const Device&) = delete;
        bool isOpen() const { return open_; }

    private:
        static bool open();
        bool open_ = false;
    };

    Device device_;                   // first in, last out: the chunks go before it
    std::vector<std::int16_t> beep_;  // the samples of the default sound, which outlive its chunk
    Chunk defaultSound_;
    Chunk fileSound_;  // the last file played, kept until another sound replaces it
};

}  // namespace forms::sdl
