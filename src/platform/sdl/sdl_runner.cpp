/*
 * Gives the application its desktop services and plays a game offscreen into a PNG. For the
 * offscreen run a headless runner advances the game while a presenter draws each frame into one
 * memory image through SDL's software renderer; after the loop the image holds the last frame,
 * which is encoded and written. Problems met while drawing go to standard error and the run goes
 * on, whereas a fatal engine error ends it with status 2 and no image.
 */
#include "platform/sdl/sdl_runner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/notice.h"
#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "engine/prefs/player_prefs.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/frame_stats.h"
#include "platform/sdl/mixer_device.h"
#include "platform/sdl/png_image.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/view_fit.h"

namespace vornik {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The text must bring its own line ends, as none is added here.
void Report(const std::string& problems) {
  if (!problems.empty()) std::cerr << "vornik: " << problems;
}

}  // namespace

void InstallDesktopPlatform(Application& app) {
  // SDL starts the desktop's opener (xdg-open) itself, with the link as its one
  // argument and no shell between; the application has checked the link already.
  app.openUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  app.preferredLocales = [] {
    std::vector<std::string> out;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
      // The list ends at an entry whose language is null. The country may be null too: "pt" with
      // "BR" gives "pt_BR", without a country just "pt".
      for (SDL_Locale* l = list; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : ""));
      SDL_free(list);
    }
    // Reached when SDL names no language: the first variable that is set and not empty is taken as
    // it stands, so "de_DE.UTF-8" keeps its encoding suffix. With none set the list stays empty.
    if (out.empty()) {
      for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return std::vector<std::string>{v};
    }
    return out;
  };
}

int RunScreenshot(Engine& engine, SdlRunOptions& o) {
  // Starting no subsystem is what makes a display unnecessary. Declared first, so that the
  // libraries close after the renderer and the surface are gone.
  SdlLibraries sdl(0);
  if (!sdl.ok || !sdl.ttf) {
    std::cerr << "vornik: cannot start SDL: " << SDL_GetError() << '\n';
    return 2;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    std::cerr << "vornik: cannot make an offscreen image of " << o.width << "x" << o.height << ": " << SDL_GetError() << '\n';
    if (surface) SDL_FreeSurface(surface);
    return 2;
  }
  int status = 0;
  {
    // The presenter's textures belong to the renderer, so the inner block ends the presenter's
    // life before the renderer is destroyed below.
    FramePresenter presenter(renderer, engine, o.bakedDir);
    Report(presenter.Prepare());
    // The headless runner plays the frames (their lengths, the script, the cards), so
    // that a screenshot run and a headless one play alike by construction.
    HeadlessRunner runner(engine, std::move(o.script));
    if (o.connectCards) o.connectCards(runner.CardShower());
    FrameStats stats;
    // On the screen of the image's shape (the reference screen for 16:9).
    engine.screen = GameScreenFor(o.width, o.height);
    const SDL_Rect view = FitView(o.width, o.height, engine.screen);
    // Half a second gives 30 frames, cut to 10 if `frames` is 10; `frames` alone is taken as it
    // is. At least one frame is played, so that there is a picture to write.
    long long frames = std::llround((o.seconds ? *o.seconds : 1.0) / kFrameSeconds);
    if (o.frames) frames = o.seconds ? std::min(frames, *o.frames) : *o.frames;
    frames = std::max(1LL, frames);
    for (long long i = 0; i < frames && engine.fatalError().empty(); ++i) {
      auto t0 = Clock::now();
      const double length = runner.Step();
      if (o.afterFrame) o.afterFrame(length);
      presenter.Draw(view);
      presenter.DrawCard(runner.cards(), view);
      presenter.DrawGameNotice(Notice::Of(engine).Current(), view);
      stats.Add(Ms(t0, Clock::now()));
      // Asked for after every frame, because a sprite is loaded or painted only when first drawn
      // and may fail in any of them.
      Report(presenter.TakeProblems());
      if (i == 0 && o.stats) {
        // No sound device offscreen: the sounds are neither loaded nor made.
        StartFigures start{ProcessCpuSeconds(), presenter.sprites().baked(), presenter.sprites().painted(), 0, 0};
        std::cout << start.Line() << '\n';
      }
    }
    // SDL may still hold drawing commands in its queue; presenting carries them out, so it must
    // come before the surface is encoded.
    SDL_RenderPresent(renderer);
    // Takes the card shower back while the runner it came from still exists.
    if (o.connectCards) o.connectCards({});
    if (!engine.fatalError().empty()) {
      status = 2;
    } else {
      Result<Bytes> png = EncodePng(surface);
      Status written = png ? WriteOutputFile(o.screenshotFile, *png) : Status(std::move(png).TakeError());
      if (!written) {
        std::cerr << "vornik: screenshot not written: " << written.ErrorMessage() << '\n';
        status = 2;
      }
    }
    if (o.stats) std::cout << stats.Line() << '\n';
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return status;
}

}  // namespace vornik
