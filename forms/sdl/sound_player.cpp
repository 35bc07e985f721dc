#include "forms/sdl/sound_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>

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

// The whole of a regular file of at most `limit` bytes; nothing for anything
// else. It is opened without blocking, so that a named pipe cannot hang the
// program, and checked once open, so that what is read is what was checked.
std::optional<std::vector<std::uint8_t>> readSoundFile(const std::string& path, std::uint64_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::vector<std::uint8_t>> bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && std::uint64_t(status.st_size) <= limit) {
        bytes.emplace(std::size_t(status.st_size));
        std::size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (got <= 0)
                break;
            done += std::size_t(got);
        }
        bytes->resize(done);  // a file that shrank meanwhile is checked as it was read
    }
    ::close(fd);
    return bytes;
}

std::uint16_t le16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

bool isTag(const std::vector<std::uint8_t>& bytes, std::size_t at, const char (&tag)[5])
{
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Format tags of the encodings that SDL decodes, and the tag that says the
// real one is in the extension.
constexpr unsigned kPcm = 0x0001;
constexpr unsigned kMsAdpcm = 0x0002;
constexpr unsigned kFloat = 0x0003;
constexpr unsigned kALaw = 0x0006;
constexpr unsigned kMuLaw = 0x0007;
constexpr unsigned kImaAdpcm = 0x0011;
constexpr unsigned kExtensible = 0xFFFE;

// The most sample frames that `dataBytes` of the format in `format` (the
// body of a fmt chunk) can decode to, or 0 for a format that SDL would not
// take anyway. The ADPCM counts come from the block size, whatever the header
// says of its samples per block, so a lying header cannot raise them.
std::uint64_t mostFrames(const std::vector<std::uint8_t>& bytes, std::size_t format, std::uint32_t formatLength,
                         std::uint64_t dataBytes)
{
    unsigned tag = le16(bytes, format);
    const std::uint64_t channels = le16(bytes, format + 2);
    const std::uint64_t blockAlign = le16(bytes, format + 12);
    const unsigned bits = le16(bytes, format + 14);
    if (tag == kExtensible) {
        if (formatLength < 40)
            return 0;
        tag = le16(bytes, format + 24);  // the first two bytes of the subformat's GUID
    }
    if (channels == 0 || blockAlign == 0)
        return 0;
    switch (tag) {
    case kPcm:
    case kFloat:
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return 0;
        return dataBytes / (channels * (bits / 8));
    case kALaw:
    case kMuLaw:
        return dataBytes / channels;
    case kMsAdpcm:
    case kImaAdpcm: {
        // Each block starts with whole samples, then holds a code of `bits`
        // bits for each of the others; a cut-short last block still decodes.
        if (bits == 0)
            return 0;
        const std::uint64_t blocks = (dataBytes + blockAlign - 1) / blockAlign;
        return blocks * (8 * blockAlign / (channels * bits) + 2);
    }
    default:
        return 0;
    }
}

// Whether `bytes` is a RIFF/WAVE file with a fmt chunk and then a data
// chunk, whose sound lasts at most `maxSeconds`. SDL_mixer would take more:
// MIDI and other formats whose few bytes can ask for hours of sound. A data
// chunk that claims more than the file holds, as in a file cut short or
// written to a pipe, is shortened to what the file holds, since SDL allocates
// what the chunk claims before it reads.
bool makeWaveFitLimits(std::vector<std::uint8_t>& bytes, std::uint32_t maxSeconds)
{
    if (bytes.size() < 12 || !isTag(bytes, 0, "RIFF") || !isTag(bytes, 8, "WAVE"))
        return false;
    std::size_t format = 0;
    std::uint32_t formatLength = 0;
    for (std::size_t at = 12; bytes.size() - at >= 8;) {
        const std::size_t body = at + 8;
        std::uint32_t length = le32(bytes, at + 4);
        if (isTag(bytes, at, "data")) {
            if (format == 0)
                return false;
            if (length > bytes.size() - body) {
                length = std::uint32_t(bytes.size() - body);
                for (int i = 0; i < 4; ++i)
                    bytes[at + 4 + std::size_t(i)] = std::uint8_t(length >> (8 * i));
            }
            const std::uint32_t rate = le32(bytes, format + 4);
            const std::uint64_t frames = mostFrames(bytes, format, formatLength, length);
            return rate != 0 && frames != 0 && frames <= std::uint64_t(maxSeconds) * rate;
        }
        if (length > bytes.size() - body)
            return false;
        if (isTag(bytes, at, "fmt ") && format == 0) {
            if (length < 16)
                return false;
            format = body;
            formatLength = length;
        }
        at = body + length + (length & 1);
        if (at > bytes.size())
            return false;
    }
    return false;  // no data chunk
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
    std::optional<std::vector<std::uint8_t>> bytes = readSoundFile(fileName, kMaxFileBytes);
    if (!bytes || !makeWaveFitLimits(*bytes, kMaxSeconds))
        return nullptr;
    const std::unique_ptr<SDL_RWops, FileCloser> memory(SDL_RWFromConstMem(bytes->data(), int(bytes->size())));
    if (!memory)
        return nullptr;
    return Chunk(Mix_LoadWAV_RW(memory.get(), 0));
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
