// Feeds any bytes to the sound player's loading of a file, as a file named
// like the game's sound, with the mixer open on SDL's silent dummy driver in
// the player's own format. Getting no sound (the player then beeps) is a good
// outcome; a crash, a hang, a leak or a huge allocation is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "forms/sdl/sound_player.h"
#include "input_file.h"

using forms::sdl::SoundPlayer;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL would turn SIGINT and SIGTERM into quit events: the fuzzer must stop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Open for the whole run: the mixer's device is what loading converts to.
    static SoundPlayer player;
    if (!player.hasAudio())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static InputFile file(".wav");
    const SoundPlayer::Chunk sound = SoundPlayer::loadFile(file.write(data, size));
    if (!sound)
        return 0;
    // Every byte the chunk claims is read, as playing it would: a length past
    // the mixer's buffer shows as a read out of bounds.
    unsigned sum = 0;
    for (Uint32 i = 0; i < sound->alen; ++i)
        sum += sound->abuf[i];
    volatile unsigned keep = sum;
    (void)keep;
    return 0;
}
