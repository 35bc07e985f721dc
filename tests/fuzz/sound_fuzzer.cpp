// Feeds any bytes to the sound player's loading of a file, as a file named
// like the game's sound. Getting no sound (the player then beeps) is a good
// outcome; a crash, a hang, a leak or a huge allocation is a finding.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "forms/sdl/sound_player.h"
#include "input_file.h"

using forms::sdl::SoundPlayer;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // SDL would turn SIGINT and SIGTERM into quit events: the fuzzer must stop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static InputFile file(".wav");
    const std::optional<std::vector<std::int16_t>> sound = SoundPlayer::loadFile(file.write(data, size));
    if (!sound)
        return 0;
    // Every sample is read, as playing it would, and the sound is within the
    // longest length that the player takes.
    unsigned sum = 0;
    for (const std::int16_t sample : *sound)
        sum += unsigned(sample);
    volatile unsigned keep = sum;
    (void)keep;
    constexpr std::size_t kMostSamples =
        std::size_t(SoundPlayer::kMaxSeconds + 1) * SoundPlayer::kOutputRate * SoundPlayer::kOutputChannels;
    if (sound->size() > kMostSamples)
        std::abort();
    return 0;
}
