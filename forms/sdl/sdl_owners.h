#pragma once

#include <cstdio>
#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace forms::sdl {

// Lets go of what SDL, SDL_ttf, fontconfig and the C library hand out, each by
// its own call, so that one owner type serves them all.
struct Release {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcCharSet* characters) const { FcCharSetDestroy(characters); }
    void operator()(std::FILE* file) const { std::fclose(file); }
};

template <class T>
using Owned = std::unique_ptr<T, Release>;

}  // namespace forms::sdl
