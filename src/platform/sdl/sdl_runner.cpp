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
#include "engine/prefs/player_prefs.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/frame_stats.h"
#include "platform/sdl/mixer_device.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/view_fit.h"

namespace vornik {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
/// A window frame this close to 1/60 s is taken as 1/60 s: display timing jitter.
constexpr double kFrameSnap = 0.002;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

/// The refresh rate of the window's display, 0 when unknown.
int DisplayHz(SDL_Window* window) {
  SDL_DisplayMode mode;
  return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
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
  // SDL starts the desktop's opener (xdg-open) itself, with the link as its one
  // argument and no shell between; the application has checked the link already.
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
  SdlLibraries sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!sdl.ok) {
    std::cerr << "vornik: cannot start the window system: " << sdl.error << " (use --headless or --screenshot)\n";
    return 2;
  }
  // Without a display SDL falls back to a driver that draws nowhere; a player would
  // see nothing at all, so say so instead (unless that driver was asked for).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    std::cerr << "vornik: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                 "use --headless or --screenshot without one\n";
    return 2;
  }
  PreferenceStore& prefs = engine.GetSubsystem<PlayerPrefs>()->store();
  bool fullscreen = prefs.GetInt(kFullscreenPreference, 0) == 1;
  SDL_Window* window =
      SDL_CreateWindow("Vornik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window) {
    std::cerr << "vornik: cannot open a window: " << SDL_GetError() << '\n';
    return 2;
  }
  SDL_SetWindowMinimumSize(window, 480, 270);
  // Measured frames are paced by the timer: a frame's time is then its own work.
  const Uint32 sync = o.stats ? 0 : SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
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
      std::cerr << "vornik: no sound device (" << mixer.error() << "); playing without sound\n";
    }
    SdlInput input(engine);
    CardOverlay cards;
    if (o.connectCards)
      o.connectCards([&](const CardContent& card, std::function<void()> closed) {
        cards.Show(card, std::move(closed), engine.input);
      });
    FrameStats stats;
    // The game plays on a screen 1080 pixels high whatever the window's size (as it
    // does headless): the same pan speeds and layout everywhere, only as wide as the
    // window's shape; the drawing is at the window's own resolution.
    engine.screen = Screen{};
    bool running = true, paused = false;
    int screenSaver = -1;
    auto start = Clock::now(), last = start;
    auto due = start;  // when the next frame may start
    long long frame = 0;
    while (running && engine.fatalError().empty()) {
      if (o.frames && frame >= *o.frames) break;
      int ww = 0, wh = 0, dw = 0, dh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      SDL_GetRendererOutputSize(renderer, &dw, &dh);
      if (Screen fit = GameScreenFor(dw, dh); fit.width != engine.screen.width || fit.height != engine.screen.height) {
        engine.screen.width = fit.width;
        engine.screen.height = fit.height;
      }
      ViewMap map;
      map.view = FitView(dw, dh, engine.screen);
      map.pixelsPerPoint = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
      map.screen = {static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height)};
      input.SetView(map, ww, wh);
      input.SetSink(cards.showing() ? cards.input() : engine.input);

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
        switch (input.Handle(e)) {
          case KeyRequest::ToggleFullscreen:
            prefs.SetInt(kFullscreenPreference, fullscreen ? 0 : 1);
            engine.GetSubsystem<PlayerPrefs>()->Flush();
            break;
          case KeyRequest::Escape:
            if (cards.showing()) cards.TapClose();
            break;
          case KeyRequest::None: break;
        }
      }
      // The preference decides, whoever changed it.
      if (bool want = prefs.GetInt(kFullscreenPreference, 0) == 1; want != fullscreen) {
        fullscreen = want;
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      }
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
      if (std::abs(delta - kFrameSeconds) < kFrameSnap) delta = kFrameSeconds;
      last = now;
      if (o.beforeFrame && o.beforeFrame()) Report(presenter.PrepareSprites());
      o.script.Feed(real, cards.showing() ? cards.input() : engine.input);
      input.BeginFrame(real);
      if (cards.showing()) cards.Update();
      engine.RunFrame(delta);
      ++frame;
      if (o.afterFrame) o.afterFrame(delta);
      presenter.Draw(map.view);
      presenter.DrawCard(cards, map.view);
      if (o.notice) presenter.DrawNotice(o.notice(), map.view);
      presenter.DrawGameNotice(Notice::Of(engine).Current(), map.view);
      SDL_RenderPresent(renderer);
      stats.Add(Ms(now, Clock::now()));

      // Never faster than the game's target: vsync alone would run a 144 Hz display at
      // 144 frames a second (and a minimised window, which has no vsync, as fast as it
      // can). A late frame starts the count afresh instead of hurrying.
      const int fps = engine.application.targetFrameRate > 0 ? engine.application.targetFrameRate : 60;
      const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      due = std::max(due + period, now + period / 2);
      if (Clock::now() > due) due = Clock::now();
      if (!vsync || paused || DisplayHz(window) > fps + 1) {
        auto wait = due - Clock::now();
        if (wait > std::chrono::milliseconds(1)) SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
      }
    }
    AudioSystem::Of(engine).SetDevice(nullptr);
    if (o.connectCards) o.connectCards({});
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
    // The headless runner plays the frames (their lengths, the script, the cards), so
    // that a screenshot run and a headless one play alike by construction.
    HeadlessRunner runner(engine, std::move(o.script));
    if (o.connectCards) o.connectCards(runner.CardShower());
    FrameStats stats;
    // On the screen of the image's shape (the reference screen for 16:9).
    engine.screen = GameScreenFor(o.width, o.height);
    const SDL_Rect view = FitView(o.width, o.height, engine.screen);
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
    }
    SDL_RenderPresent(renderer);
    if (o.connectCards) o.connectCards({});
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
