#include "forms/sdl/sound_player.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>

#include "forms/sdl/file_bytes.h"
#include "forms/sdl/sdl_owners.h"

namespace forms::sdl {

namespace {

using Samples = std::vector<std::int16_t>;
using Bytes = std::vector<std::uint8_t>;

// 120 ms of 880 Hz, rising over 5 ms and fading out to the end, so that it
// neither clicks in nor stops short.
Samples makeBeep()
{
    constexpr double kSeconds = 0.120;
    constexpr double kPitch = 880;
    constexpr double kRise = 0.005;
    constexpr double kLoudness = 12000;
    constexpr int kRate = SoundPlayer::kOutputRate;
    const int frames = int(kSeconds * kRate);
    Samples samples;
    samples.reserve(std::size_t(frames) * SoundPlayer::kOutputChannels);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const double envelope = std::min(1.0, t / kRise) * (1.0 - double(i) / frames);
        const double wave = std::sin(2 * std::numbers::pi * kPitch * t);
        const auto sample = std::int16_t(std::lround(kLoudness * envelope * wave));
        for (int channel = 0; channel < SoundPlayer::kOutputChannels; ++channel)
            samples.push_back(sample);
    }
    return samples;
}

void put32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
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

// The longest fmt chunk read: its fields, and an extension whose length field
// is 16 bits.
constexpr std::uint32_t kMaxFormatBytes = 18 + 0xFFFF;

// The encoded sound read and decoded at a time, in whole blocks: about 50 ms
// of it within 4 to 32 KiB, so that the start is ready within a millisecond
// or two whatever the rate. Each piece given to SDL's stream can lose part of
// a frame to rounding, so there are not many more than that.
constexpr std::uint64_t kPiecesPerSecond = 20;
constexpr std::uint64_t kLeastPieceBytes = 4 << 10;
constexpr std::uint64_t kMostPieceBytes = 32 << 10;

// The sound converted before the device opens: two of its buffers, so that
// it never runs short while the rest is converted.
constexpr std::size_t kStartSamples = 2 * 1024 * SoundPlayer::kOutputChannels;

// The fields of a fmt chunk that the limits need.
struct WaveFormat {
    unsigned tag = 0;  // the subformat's, for an extensible one
    std::uint64_t channels = 0;
    std::uint32_t rate = 0;
    std::uint64_t blockAlign = 0;
    unsigned bits = 0;
};

WaveFormat formatOf(const Bytes& body)
{
    WaveFormat format{le16(&body[0]), le16(&body[2]), le32(&body[4]), le16(&body[12]), le16(&body[14])};
    if (format.tag == kExtensible)
        format.tag = body.size() >= 40 ? le16(&body[24]) : 0;  // the first two bytes of the subformat's GUID
    return format;
}

// The most sample frames that `dataBytes` of `format` can decode to, or 0 for
// a format that SDL would not take anyway. The ADPCM counts come from the
// block size, whatever the header says of its samples per block, so a lying
// header cannot raise them.
std::uint64_t mostFrames(const WaveFormat& format, std::uint64_t dataBytes)
{
    if (format.channels == 0 || format.blockAlign == 0)
        return 0;
    switch (format.tag) {
    case kPcm:
    case kFloat:
        if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32)
            return 0;
        return dataBytes / (format.channels * (format.bits / 8));
    case kALaw:
    case kMuLaw:
        return dataBytes / format.channels;
    case kMsAdpcm:
    case kImaAdpcm: {
        // Each block starts with whole samples, then holds a code of `bits`
        // bits for each of the others; a cut-short last block still decodes.
        if (format.bits == 0)
            return 0;
        const std::uint64_t blocks = (dataBytes + format.blockAlign - 1) / format.blockAlign;
        return blocks * (8 * format.blockAlign / (format.channels * format.bits) + 2);
    }
    default:
        return 0;
    }
}

// The bytes of one sample as SDL decodes it: 8-bit PCM stays 8-bit, 24-bit
// PCM widens to 32, the companded and ADPCM codes become 16-bit.
std::uint64_t decodedSampleBytes(const WaveFormat& format)
{
    switch (format.tag) {
    case kPcm:
        return format.bits == 24 ? 4 : format.bits / 8;
    case kFloat:
        return 4;
    default:
        return 2;
    }
}

bool readAt(int fd, std::uint64_t offset, std::uint8_t* into, std::size_t length)
{
    while (length > 0) {
        const ssize_t got = ::pread(fd, into, length, off_t(offset));
        if (got <= 0)
            return false;
        into += got;
        offset += std::uint64_t(got);
        length -= std::size_t(got);
    }
    return true;
}

// A checked WAV file, read and decoded a piece at a time. Each piece is a WAV
// of its own in memory (the file's fmt chunk and a few whole blocks of its
// data) for SDL's loader, which decodes every encoding but only whole files;
// one stream converts the pieces for the device, so that its resampling runs
// on across them.
class WaveReader {
public:
    // Nothing unless `path` names a regular file that is RIFF/WAVE, with a fmt
    // chunk and then a data chunk, whose sound is within the limits. It is
    // opened without blocking, so that a named pipe cannot hang the player,
    // and checked once open, so that what is read is what was checked.
    static std::optional<WaveReader> open(const std::string& path)
    {
        RegularFile opened = openRegularFile(path);
        if (!opened.problem.empty())
            return std::nullopt;
        WaveReader reader{std::move(opened.file)};
        if (!reader.findSound(opened.size))
            return std::nullopt;
        return reader;
    }

    bool atEnd() const { return left_ == 0; }

    // The most samples that the whole sound gives in the output format.
    std::size_t mostSamples() const
    {
        const std::uint64_t frames = mostFrames_ * SoundPlayer::kOutputRate / rate_ + 1024;
        return std::size_t(frames) * SoundPlayer::kOutputChannels;
    }

    // Decodes the next piece and appends it to `out`, converted; false when
    // SDL cannot decode it, which ends the sound.
    bool decodeNext(Samples& out)
    {
        const std::size_t length = std::size_t(std::min<std::uint64_t>(left_, pieceBytes_));
        const std::size_t dataAt = piece_.size() - 8;
        piece_.resize(dataAt + 8 + length);
        put32(&piece_[4], std::uint32_t(piece_.size() - 8));
        put32(&piece_[dataAt + 4], std::uint32_t(length));
        const bool read = readAt(file_.get(), offset_, piece_.data() + dataAt + 8, length);
        offset_ += length;
        left_ -= length;
        const bool decoded = read && convert(out);
        piece_.resize(dataAt + 8);
        if (!decoded)
            left_ = 0;
        return decoded;
    }

private:
    explicit WaveReader(FileDescriptor file) : file_(std::move(file)) {}

    bool findSound(std::uint64_t fileSize)
    {
        std::uint8_t header[12];
        if (fileSize < 12 || !readAt(file_.get(), 0, header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
            std::memcmp(header + 8, "WAVE", 4) != 0)
            return false;
        Bytes format;
        std::uint64_t at = 12;
        for (int before = 0; fileSize - at >= 8;) {
            std::uint8_t chunk[8];
            if (!readAt(file_.get(), at, chunk, 8))
                return false;
            const std::uint64_t body = at + 8;
            const std::uint64_t length = le32(chunk + 4);
            if (std::memcmp(chunk, "data", 4) == 0)
                return !format.empty() && takeSound(format, body, std::min(length, fileSize - body));
            if (++before > SoundPlayer::kMaxChunks || length > fileSize - body)
                return false;
            if (std::memcmp(chunk, "fmt ", 4) == 0 && format.empty()) {
                if (length < 16 || length > kMaxFormatBytes)
                    return false;
                format.resize(std::size_t(length));
                if (!readAt(file_.get(), body, format.data(), format.size()))
                    return false;
            }
            at = body + length + (length & 1);
            if (at > fileSize)
                return false;
        }
        return false;  // no data chunk
    }

    // Checks the limits on the sound of `dataBytes` at `dataAt` and makes the
    // start of each piece from `format`, the fmt chunk's body.
    bool takeSound(const Bytes& format, std::uint64_t dataAt, std::uint64_t dataBytes)
    {
        const WaveFormat fields = formatOf(format);
        const std::uint64_t frames = mostFrames(fields, dataBytes);
        if (fields.rate == 0 || fields.rate > SoundPlayer::kMaxRate || frames == 0 ||
            frames > std::uint64_t(SoundPlayer::kMaxSeconds) * fields.rate ||
            frames * fields.channels * decodedSampleBytes(fields) > SoundPlayer::kMaxDecodedBytes)
            return false;
        rate_ = fields.rate;
        mostFrames_ = frames;
        offset_ = dataAt;
        left_ = dataBytes;
        const std::uint64_t bytesPerPiece =
            std::clamp(dataBytes * fields.rate / (frames * kPiecesPerSecond), kLeastPieceBytes, kMostPieceBytes);
        pieceBytes_ = std::max<std::uint64_t>(1, bytesPerPiece / fields.blockAlign) * fields.blockAlign;
        piece_ = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0, 0, 0, 0};
        put32(&piece_[16], std::uint32_t(format.size()));
        piece_.insert(piece_.end(), format.begin(), format.end());
        if (format.size() % 2 != 0)
            piece_.push_back(0);
        piece_.insert(piece_.end(), {'d', 'a', 't', 'a', 0, 0, 0, 0});
        return true;
    }

    bool convert(Samples& out)
    {
        SDL_RWops* memory = SDL_RWFromConstMem(piece_.data(), int(piece_.size()));
        SDL_AudioSpec audioSpec{};
        Uint8* decoded = nullptr;
        Uint32 decodedLength = 0;
        if (!memory || !SDL_LoadWAV_RW(memory, 1, &audioSpec, &decoded, &decodedLength))
            return false;
        if (!stream_)
            stream_.reset(SDL_NewAudioStream(audioSpec.format, audioSpec.channels, audioSpec.freq, AUDIO_S16SYS,
                                             SoundPlayer::kOutputChannels, SoundPlayer::kOutputRate));
        const bool put = stream_ && putInStream(decoded, int(decodedLength), audioSpec);
        SDL_FreeWAV(decoded);
        if (!put)
            return false;
        const int available = SDL_AudioStreamAvailable(stream_.get());
        if (available <= 0)
            return available == 0;
        const std::size_t had = out.size();
        out.resize(had + std::size_t(available) / sizeof(std::int16_t));
        const int got = SDL_AudioStreamGet(stream_.get(), out.data() + had, available);
        out.resize(had + std::size_t(std::max(got, 0)) / sizeof(std::int16_t));
        return got >= 0;
    }

    // SDL's stream gives out the frames that its resampler holds back only if
    // its last input was too short to convert on its own, so the last frame
    // of the sound goes in alone.
    bool putInStream(const Uint8* decoded, int length, const SDL_AudioSpec& audioSpec)
    {
        const int lastFrame = left_ > 0 ? 0 : std::min(length, int(SDL_AUDIO_BITSIZE(audioSpec.format) / 8 * audioSpec.channels));
        const int rest = length - lastFrame;
        return (rest == 0 || SDL_AudioStreamPut(stream_.get(), decoded, rest) == 0) &&
               (lastFrame == 0 || SDL_AudioStreamPut(stream_.get(), decoded + rest, lastFrame) == 0) &&
               (left_ > 0 || SDL_AudioStreamFlush(stream_.get()) == 0);
    }

    FileDescriptor file_;
    std::uint32_t rate_ = 0;
    std::uint64_t mostFrames_ = 0;
    std::uint64_t offset_ = 0;  // of the data not yet read
    std::uint64_t left_ = 0;
    std::uint64_t pieceBytes_ = 0;
    Bytes piece_;  // a WAV file's headers, which each piece's data follows
    Owned<SDL_AudioStream> stream_;
};

SDL_AudioSpec outputSpec(SDL_AudioCallback callback, void* userdata)
{
    SDL_AudioSpec audioSpec{};
    audioSpec.freq = SoundPlayer::kOutputRate;
    audioSpec.format = AUDIO_S16SYS;
    audioSpec.channels = SoundPlayer::kOutputChannels;
    audioSpec.samples = 1024;
    audioSpec.callback = callback;
    audioSpec.userdata = userdata;
    return audioSpec;
}

void SDLCALL fillWithSilence(void*, Uint8* stream, int length) { std::memset(stream, 0, std::size_t(length)); }

// SDL's audio with `driver` (SDL's choice for nullptr), shut down again
// unless its device opened; without it, the driver's own threads would run
// while nothing plays.
SDL_AudioDeviceID openDevice(const char* driver, SDL_AudioCallback callback, void* userdata)
{
    if (SDL_AudioInit(driver) != 0)
        return 0;
    const SDL_AudioSpec wanted = outputSpec(callback, userdata);
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0)
        SDL_AudioQuit();
    return device;
}

void closeAudio(SDL_AudioDeviceID device)
{
    SDL_CloseAudioDevice(device);
    SDL_AudioQuit();
}

// The buffers of silence that follow a sound before the device closes: the
// device has taken the last samples once it asks for more, and may still hold
// one buffer of them then.
constexpr int kSilentBuffersBeforeClosing = 2;

}  // namespace

SoundPlayer::SoundPlayer(const std::string& fallbackDriver) : beep_(makeBeep())
{
    // SDL announces its devices each time its audio starts, which here is
    // with every sound: the event loop would wake for nothing.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    thread_ = std::thread([this, fallbackDriver] {
        probeDrivers(fallbackDriver);
        run();
        // SDL frees what it keeps for a thread (its error message) only on
        // threads of its own making.
        SDL_TLSCleanup();
    });
}

SoundPlayer::~SoundPlayer()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// The machine's device is opened once, and closed again, to see whether SDL's
// choice of driver works; SDL never picks its dummy driver by itself.
void SoundPlayer::probeDrivers(const std::string& fallbackDriver)
{
    std::string driver;
    for (const char* name : {static_cast<const char*>(nullptr), fallbackDriver.c_str()}) {
        const SDL_AudioDeviceID device = openDevice(name, fillWithSilence, nullptr);
        if (device != 0) {
            driver = SDL_GetCurrentAudioDriver();
            closeAudio(device);
            break;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        probed_ = true;
        driver_ = driver;
    }
    changed_.notify_all();
}

bool SoundPlayer::hasAudio() const { return !driverName().empty(); }

std::string SoundPlayer::driverName() const
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return probed_; });
    return driver_;
}

void SoundPlayer::play(const std::string& fileName)
{
    {
        const std::lock_guard lock(mutex_);
        if (probed_ && driver_.empty())
            return;
        request_ = fileName;
        hasRequest_ = true;
        ++requests_;
    }
    wake_.notify_one();
}

bool SoundPlayer::waitUntilSilent(std::chrono::milliseconds giveUp) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, giveUp,
                             [this] { return probed_ && !hasRequest_ && !busy_ && device_ == 0; });
}

void SoundPlayer::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || hasRequest_ || (device_ != 0 && finished_); });
        if (stopping_)
            break;
        if (hasRequest_) {
            const std::string fileName = std::move(request_);
            const std::uint64_t request = requests_;
            hasRequest_ = false;
            busy_ = true;
            lock.unlock();
            if (!driver_.empty())
                playFile(fileName, request);
            lock.lock();
            busy_ = false;
        } else {
            lock.unlock();
            closeDevice();
            lock.lock();
        }
        changed_.notify_all();
    }
    lock.unlock();
    closeDevice();
}

bool SoundPlayer::isCurrent(std::uint64_t request) const
{
    const std::lock_guard lock(mutex_);
    return requests_ == request && !stopping_;
}

// The first pieces start the sound, so that a long file plays within a few
// milliseconds; the rest is converted while it plays, unless a newer call
// comes first.
void SoundPlayer::playFile(const std::string& fileName, std::uint64_t request)
{
    std::optional<WaveReader> reader = WaveReader::open(fileName);
    Samples first;
    if (reader) {
        first.reserve(reader->mostSamples());
        while (first.size() < kStartSamples && !reader->atEnd() && reader->decodeNext(first)) {
        }
    }
    if (!isCurrent(request))
        return;
    if (first.empty()) {
        start(beep_, true);
        return;
    }
    if (!start(std::move(first), reader->atEnd()))
        return;
    Samples piece;
    while (!reader->atEnd() && isCurrent(request)) {
        piece.clear();
        if (!reader->decodeNext(piece))
            break;
        append(piece);
    }
    const std::lock_guard lock(mutex_);
    if (requests_ == request)
        complete_ = true;
}

bool SoundPlayer::start(std::vector<std::int16_t> samples, bool complete)
{
    {
        const std::lock_guard lock(mutex_);
        samples_.swap(samples);
        played_ = 0;
        complete_ = complete;
        silentBuffers_ = 0;
        finished_ = false;
        if (device_ != 0)
            return true;
    }
    // The sound is in place before the device asks for it.
    const SDL_AudioDeviceID device = openDevice(driver_.c_str(), fill, this);
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
    const std::lock_guard lock(mutex_);
    device_ = device;
    if (device == 0)
        samples_.swap(samples);  // back to the empty buffer of a closed device
    return device != 0;
}

void SoundPlayer::append(const std::vector<std::int16_t>& samples)
{
    const std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

void SoundPlayer::closeDevice()
{
    SDL_AudioDeviceID device = 0;
    {
        const std::lock_guard lock(mutex_);
        device = device_;
    }
    if (device == 0)
        return;
    // Not under the lock: closing waits for SDL's audio thread, which may be
    // waiting for the lock in fill().
    closeAudio(device);
    Samples freed;
    const std::lock_guard lock(mutex_);
    device_ = 0;
    samples_.swap(freed);
    played_ = 0;
}

void SDLCALL SoundPlayer::fill(void* userdata, Uint8* stream, int length)
{
    auto& player = *static_cast<SoundPlayer*>(userdata);
    const std::size_t wanted = std::size_t(length) / sizeof(std::int16_t);
    bool finished = false;
    {
        const std::lock_guard lock(player.mutex_);
        const std::size_t count = std::min(wanted, player.samples_.size() - player.played_);
        if (count > 0)
            std::memcpy(stream, player.samples_.data() + player.played_, count * sizeof(std::int16_t));
        std::memset(stream + count * sizeof(std::int16_t), 0, (wanted - count) * sizeof(std::int16_t));
        player.played_ += count;
        if (count == 0 && player.complete_ && !player.finished_ &&
            ++player.silentBuffers_ >= kSilentBuffersBeforeClosing)
            finished = player.finished_ = true;
    }
    if (finished)
        player.wake_.notify_one();
}

std::optional<std::vector<std::int16_t>> SoundPlayer::loadFile(const std::string& fileName)
{
    std::optional<WaveReader> reader = WaveReader::open(fileName);
    if (!reader)
        return std::nullopt;
    Samples samples;
    samples.reserve(reader->mostSamples());
    while (!reader->atEnd() && reader->decodeNext(samples)) {
    }
    if (samples.empty())
        return std::nullopt;
    return samples;
}

}  // namespace forms::sdl
