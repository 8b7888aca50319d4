/*
 * Runs the game inside an SDL window. Opening creates the window, then its renderer, then the
 * session that owns both, and readies the drawing, the sound and the card hook. After that a loop
 * elsewhere calls in once per frame, and each call fits the view, reads events, applies the
 * preferences, steps the engine and presents the picture. Hidden and covered states merge into one
 * paused flag shared by the engine and the mixer. Ending the run unhooks the mixer and the cards
 * before anything is destroyed.
 */
#include "platform/sdl/window_session.h"

#include <chrono>
#include <iostream>

#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/notice.h"
#include "engine/prefs/player_prefs.h"
#include "platform/sdl/view_fit.h"

namespace vornik {

namespace {


// Adds no line end, so the problem text has to bring its own.
void Report(const std::string& problems) {
  if (!problems.empty()) std::cerr << "vornik: " << problems;
}

}  // namespace

std::unique_ptr<WindowSession> WindowSession::Open(Engine& engine, SdlRunOptions& o, std::string& error) {
  PreferenceStore& prefs = engine.GetSubsystem<PlayerPrefs>()->store();
  const bool fullscreen = prefs.GetInt(kFullscreenPreference, 0) == 1;
  SDL_Window* window =
      SDL_CreateWindow("Vornik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 480, 270);
  // Measured frames are paced by the timer: a frame's time is then its own work.
  const Uint32 sync = o.stats ? 0 : SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
  // The fallback asks for no vsync, which is why the constructor reads the flag back from the
  // renderer.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    // No session owns the window yet, so this path has to destroy it itself.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  std::unique_ptr<WindowSession> session(new WindowSession(engine, o, window, renderer));
  // Matches the window just created; otherwise the first frame would see a difference from the
  // preference and switch again.
  session->fullscreen_ = fullscreen;
  session->Prepare();
  return session;
}

WindowSession::WindowSession(Engine& engine, SdlRunOptions& options, SDL_Window* window, SDL_Renderer* renderer)
    : engine_(engine),
      options_(options),
      window_(window),
      renderer_(renderer),
      prefs_(engine.GetSubsystem<PlayerPrefs>()->store()),
      input_(engine) {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void WindowSession::Prepare() {
  presenter_ = std::make_unique<FramePresenter>(renderer_, engine_, options_.bakedDir);
  Report(presenter_->Prepare());
  if (!options_.soundWaitsForGesture) OpenSound();
  // The callback holds this session's pointer, so Finish replaces it with an empty one before the
  // session goes.
  if (options_.connectCards)
    options_.connectCards([this](const CardContent& card, std::function<void()> closed) {
      cards_.Show(card, std::move(closed), engine_.input);
    });
  // The game plays on a screen 1080 pixels high whatever the window's size (as it
  // does headless): the same pan speeds and layout everywhere, only as wide as the
  // window's shape; the drawing is at the window's own resolution.
  engine_.screen = Screen{};
}

void WindowSession::OpenSound() {
  // A mixer that failed to open is kept too, so repeated gestures neither retry nor repeat the
  // message.
  if (mixer_ || finished_) return;
  mixer_ = std::make_unique<MixerDevice>();
  if (mixer_->ok()) {
    mixer_->Use(engine_.content.root(), options_.bakedDir);
    AudioSystem::Of(engine_).SetDevice(mixer_.get());
    // A pause that came before the mixer existed could not reach it, so it is applied here.
    if (paused_) mixer_->PauseAll(true);
  } else {
    std::cerr << "vornik: no sound device (" << mixer_->error() << "); playing without sound\n";
  }
}

void WindowSession::SetCovered(bool covered) {
  covered_ = covered;
  UpdatePause();
}

void WindowSession::UpdatePause() {
  const bool p = hidden_ || covered_;
  // Only real changes are passed on. Minimised, then covered, then restored leaves covered set, so
  // the game stays paused until the page uncovers it.
  if (p == paused_) return;
  paused_ = p;
  engine_.SetApplicationPaused(p);
  if (mixer_ && mixer_->ok()) mixer_->PauseAll(p);
}

WindowSession::~WindowSession() {
  // Must come first: it takes the mixer away from the audio system before the mixer is freed.
  Finish();
  presenter_.reset();
  mixer_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

// May be called by the loop and again by the destructor; the ending runs once, while the status is
// worked out at each call.
int WindowSession::Finish() {
  if (!finished_) {
    finished_ = true;
    AudioSystem::Of(engine_).SetDevice(nullptr);
    if (options_.connectCards) options_.connectCards({});
    if (options_.stats) std::cout << stats_.Line() << std::endl;
  }
  return engine_.fatalError().empty() ? 0 : 2;
}

void WindowSession::HandleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) running_ = false;
    // Minimised, or (in a browser) a tab in the background: the game pauses.
    const bool hide = e.type == SDL_WINDOWEVENT &&
                      (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN);
    const bool show = e.type == SDL_WINDOWEVENT &&
                      (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN);
    if (hide || show) {
      hidden_ = hide;
      UpdatePause();
    }
    switch (input_.Handle(e)) {
      case KeyRequest::ToggleFullscreen:
        // Only the preference is written; Frame compares it with fullscreen_ after the events and
        // switches the window.
        prefs_.SetInt(kFullscreenPreference, fullscreen_ ? 0 : 1);
        engine_.GetSubsystem<PlayerPrefs>()->Flush();
        break;
      case KeyRequest::Escape:
        if (cards_.showing()) cards_.TapClose();
        break;
      case KeyRequest::None: break;
    }
  }
}

bool WindowSession::Frame(const Clock& clock) {
  if (!running_ || finished_ || !engine_.fatalError().empty()) return false;
  // With a limit of 3, frames_ is 0, 1 and 2 for the frames that run, and the fourth call ends the
  // run.
  if (options_.frames && frames_ >= *options_.frames) {
    running_ = false;
    return false;
  }
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  if (Screen fit = GameScreenFor(dw, dh); fit.width != engine_.screen.width || fit.height != engine_.screen.height) {
    engine_.screen.width = fit.width;
    engine_.screen.height = fit.height;
  }
  ViewMap map;
  map.view = FitView(dw, dh, engine_.screen);
  // A drawable 2560 pixels wide in a window of 1280 points gives 2; a window without width falls
  // back to 1.
  map.pixelsPerPoint = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
  map.screen = {static_cast<float>(engine_.screen.width), static_cast<float>(engine_.screen.height)};
  input_.SetView(map, ww, wh);
  // Chosen before the events are read, so a card closed by one of them changes the sink only from
  // the next frame.
  input_.SetSink(cards_.showing() ? cards_.input() : engine_.input);
  HandleEvents();
  if (!running_) return false;

  // The preference decides, whoever changed it.
  if (bool want = prefs_.GetInt(kFullscreenPreference, 0) == 1; want != fullscreen_) {
    fullscreen_ = want;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  int wantSaver = engine_.application.sleepTimeout == kSleepTimeoutNeverSleep ? 0 : 1;
  // screenSaver_ starts at -1, so the first frame always sets SDL's state.
  if (wantSaver != screenSaver_) {
    screenSaver_ = wantSaver;
    if (wantSaver) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
  }
  // The small tolerance keeps summed frame lengths that fall just short of the limit from adding a
  // frame.
  if (options_.seconds && clock.real + 1e-9 >= *options_.seconds) {
    running_ = false;
    return false;
  }

  auto t0 = std::chrono::steady_clock::now();
  if (options_.beforeFrame) options_.beforeFrame();
  // Asks again whether a card is showing, as Escape may have closed it among this frame's events.
  options_.script.Feed(clock.inputDue, cards_.showing() ? cards_.input() : engine_.input);
  input_.BeginFrame(clock.real);
  if (cards_.showing()) cards_.Update(clock.delta);
  engine_.RunFrame(clock.delta);
  ++frames_;
  if (options_.afterFrame) options_.afterFrame(clock.delta);
  // Later drawing lies on top: the game, its card, then the notices.
  presenter_->Draw(map.view);
  presenter_->DrawCard(cards_, map.view);
  if (options_.notice) presenter_->DrawNotice(options_.notice(), map.view);
  presenter_->DrawGameNotice(Notice::Of(engine_).Current(), map.view);
  SDL_RenderPresent(renderer_);
  stats_.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  Report(presenter_->TakeProblems());
  if (mixer_->ok()) Report(mixer_->TakeProblems());
  if (frames_ == 1 && options_.stats) {
    StartFigures start{ProcessCpuSeconds(), presenter_->sprites().baked(), presenter_->sprites().painted(),
                       mixer_->baked(), mixer_->synthesised()};
    std::cout << start.Line() << std::endl;
  }
  // A fatal error raised in this frame ends the run only after the frame has been presented.
  return engine_.fatalError().empty();
}

}  // namespace vornik
