#pragma once
// SDL and its text and image libraries, started for the life of a run.
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

namespace vornik {

struct SdlLibraries {
  explicit SdlLibraries(Uint32 subsystems) {
    ok = SDL_Init(subsystems) == 0;
    if (!ok) error = SDL_GetError();
    ttf = ok && TTF_Init() == 0;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  }
  ~SdlLibraries() {
    IMG_Quit();
    if (ttf) TTF_Quit();
    SDL_Quit();
  }
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;
  bool ok = false, ttf = false;
  std::string error;
};

}  // namespace vornik
