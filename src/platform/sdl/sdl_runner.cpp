#include "platform/sdl/sdl_runner.h"

#include <chrono>
#include <cmath>
#include <iostream>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/frame_stats.h"
#include "platform/sdl/mixer_device.h"
#include "platform/sdl/sdl_input.h"

namespace vornik {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

/// The largest 16:9 rectangle centred in w×h.
SDL_Rect Letterbox(int w, int h) {
  SDL_Rect r{0, 0, w, h};
  if (w * 9 > h * 16) {
    r.w = h * 16 / 9;
    r.x = (w - r.w) / 2;
  } else {
    r.h = w * 9 / 16;
    r.y = (h - r.h) / 2;
  }
  return r;
}

/// SDL's libraries for the life of a run.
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
  bool ok = false, ttf = false;
  std::string error;
};

void Report(const std::string& problems) {
  if (!problems.empty()) std::cerr << "vornik: " << problems;
}

}  // namespace

void InstallDesktopPlatform(Application& app) {
  app.openUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  app.preferredLocales = [] {
    std::vector<std::string> out;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
      for (SDL_Locale* l = list; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : ""));
      SDL_free(list);
    }
    if (out.empty()) {
      for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return std::vector<std::string>{v};
    }
    return out;
  };
}

int RunWindow(Engine& engine, SdlRunOptions& o) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // we decide, from the game's setting
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SdlLibraries sdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
  if (!sdl.ok) {
    std::cerr << "vornik: cannot start the window system: " << sdl.error << " (use --headless or --screenshot)\n";
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("Vornik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::cerr << "vornik: cannot open a window: " << SDL_GetError() << '\n';
    return 2;
  }
  SDL_SetWindowMinimumSize(window, 480, 270);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::cerr << "vornik: cannot draw into the window: " << SDL_GetError() << '\n';
    SDL_DestroyWindow(window);
    return 2;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  int status = 0;
  {
    FramePresenter presenter(renderer, engine);
    Report(presenter.Prepare());
    MixerDevice mixer;
    if (mixer.ok()) {
      try {
        Report(mixer.Prepare(AudioLibrary::For(engine.content.root()), engine.content.root()));
      } catch (const ContentError& e) {
        Report(std::string(e.what()) + "\n");
      }
      AudioSystem::Of(engine).SetDevice(&mixer);
    } else {
      std::cerr << "vornik: no sound: " << mixer.error() << '\n';
    }
    SdlInput input(engine);
    FrameStats stats;
    // The game plays on the reference screen whatever the window's size (as it does
    // headless): the same input scripts, pan speeds and layout everywhere; only the
    // drawing is at the window's own resolution.
    engine.screen = Screen{};
    bool running = true, fullscreen = false, paused = false;
    int screenSaver = -1;
    auto start = Clock::now(), last = start;
    while (running && engine.fatalError().empty()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED)) {
          bool p = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
          if (p != paused) {
            paused = p;
            engine.SetApplicationPaused(p);
            if (mixer.ok()) mixer.PauseAll(p);
          }
        }
        if (input.Handle(e)) {
          fullscreen = !fullscreen;
          SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
      }
      int dw = 0, dh = 0, ww = 0, wh = 0;
      SDL_GetRendererOutputSize(renderer, &dw, &dh);
      SDL_GetWindowSize(window, &ww, &wh);
      SDL_Rect view = Letterbox(dw, dh);
      input.SetView(view, ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1);
      int wantSaver = engine.application.sleepTimeout == kSleepTimeoutNeverSleep ? 0 : 1;
      if (wantSaver != screenSaver) {
        screenSaver = wantSaver;
        if (wantSaver) SDL_EnableScreenSaver();
        else SDL_DisableScreenSaver();
      }

      auto now = Clock::now();
      double real = std::chrono::duration<double>(now - start).count();
      if (o.seconds && real >= *o.seconds) break;
      double delta = std::min(0.1, std::chrono::duration<double>(now - last).count());
      last = now;
      o.script.Feed(real, engine.input);
      input.BeginFrame(real);
      auto t0 = Clock::now();
      engine.RunFrame(delta);
      presenter.Draw(view);
      auto t1 = Clock::now();
      stats.Add(Ms(t0, t1));
      SDL_RenderPresent(renderer);
      if (!vsync) {
        int fps = engine.application.targetFrameRate > 0 ? engine.application.targetFrameRate : 60;
        double spent = std::chrono::duration<double>(Clock::now() - now).count();
        if (spent < 1.0 / fps) SDL_Delay(static_cast<Uint32>((1.0 / fps - spent) * 1000));
      }
    }
    AudioSystem::Of(engine).SetDevice(nullptr);
    if (o.stats) std::cout << stats.Line() << '\n';
    if (!engine.fatalError().empty()) status = 2;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return status;
}

int RunScreenshot(Engine& engine, SdlRunOptions& o) {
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
    FramePresenter presenter(renderer, engine);
    Report(presenter.Prepare());
    FrameStats stats;
    const SDL_Rect view = Letterbox(o.width, o.height);
    // The same frames and input as a headless run: the reference screen, 1/60 s each.
    engine.screen = Screen{};
    long long frames = std::max(1LL, std::llround((o.seconds ? *o.seconds : 1.0) / kFrameSeconds));
    for (long long i = 0; i < frames && engine.fatalError().empty(); ++i) {
      o.script.Feed(engine.time.realtimeSinceStartup() + kFrameSeconds, engine.input);
      auto t0 = Clock::now();
      engine.RunFrame(kFrameSeconds);
      presenter.Draw(view);
      stats.Add(Ms(t0, Clock::now()));
    }
    SDL_RenderPresent(renderer);
    if (!engine.fatalError().empty()) {
      status = 2;
    } else if (IMG_SavePNG(surface, o.screenshotFile.c_str()) != 0) {
      std::cerr << "vornik: cannot write " << o.screenshotFile << ": " << IMG_GetError() << '\n';
      status = 2;
    }
    if (o.stats) std::cout << stats.Line() << '\n';
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return status;
}

}  // namespace vornik
