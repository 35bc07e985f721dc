#include "forms/sdl/sound_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <system_error>

#include <SDL.h>

namespace forms::sdl {

namespace {

struct FileCloser {
    void operator()(SDL_RWops* file) const { SDL_RWclose(file); }
};

// The mixer's output. No change is allowed, so the default sound can be made
// in exactly this format and SDL converts for the device where it must.
constexpr int kFrequency = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;

// 120 ms of 880 Hz, rising over 5 ms and fading out to the end, so that it
// neither clicks in nor stops short.
std::vector<std::int16_t> makeBeep()
{
    constexpr double kSeconds = 0.120;
    constexpr double kPitch = 880;
    constexpr double kRise = 0.005;
    constexpr double kLoudness = 12000;
    const int frames = int(kSeconds * kFrequency);
    std::vector<std::int16_t> samples;
    samples.reserve(std::size_t(frames) * kChannels);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kFrequency;
        const double envelope = std::min(1.0, t / kRise) * (1.0 - double(i) / frames);
        const double wave = std::sin(2 * std::numbers::pi * kPitch * t);
        const auto sample = std::int16_t(std::lround(kLoudness * envelope * wave));
        for (int channel = 0; channel < kChannels; ++channel)
            samples.push_back(sample);
    }
    return samples;
}

}  // namespace

SoundPlayer::Device::Device(const std::string& fallbackDriver)
{
    open_ = open();
    if (open_)
        return;
    // SDL never picks its dummy driver by itself. The hint must override the
    // environment, and is dropped again once the driver is chosen.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, fallbackDriver.c_str(), SDL_HINT_OVERRIDE);
    open_ = open();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

bool SoundPlayer::Device::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudioDevice(kFrequency, kFormat, kChannels, kChunkFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    return true;
}

SoundPlayer::Device::~Device()
{
    if (!open_)
        return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundPlayer::SoundPlayer(const std::string& fallbackDriver) : device_(fallbackDriver)
{
    if (!device_.isOpen())
        return;
    beep_ = makeBeep();
    defaultSound_.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(beep_.data()),
                                          Uint32(beep_.size() * sizeof(std::int16_t))));
}

SoundPlayer::~SoundPlayer()
{
    if (device_.isOpen())
        Mix_HaltChannel(-1);
}

std::string SoundPlayer::driverName() const
{
    const char* name = device_.isOpen() ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

SoundPlayer::Chunk SoundPlayer::loadFile(const std::string& fileName)
{
    // Only a regular file of a sound's size goes to the decoder: a named pipe
    // would block the program, and a huge file would fill its memory.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error) ||
        std::filesystem::file_size(fileName, error) > kMaxFileBytes || error)
        return nullptr;
    // The file is closed here rather than by SDL_mixer, which leaves it open
    // for some files that are not sounds.
    const std::unique_ptr<SDL_RWops, FileCloser> file(SDL_RWFromFile(fileName.c_str(), "rb"));
    if (!file)
        return nullptr;
    return Chunk(Mix_LoadWAV_RW(file.get(), 0));
}

void SoundPlayer::play(const std::string& fileName)
{
    if (!device_.isOpen())
        return;
    Chunk loaded = loadFile(fileName);
    Mix_Chunk* sound = loaded ? loaded.get() : defaultSound_.get();
    if (sound)
        Mix_PlayChannel(0, sound, 0);
    // The channel has let go of the previous file's sound.
    fileSound_ = std::move(loaded);
}

}  // namespace forms::sdl
