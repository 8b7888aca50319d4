#include "app/run_game.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "core/game_manager.h"
#include "core/launch.h"
#include "core/locale/locale_manager.h"
#include "engine/audio/microphone.h"
#include "engine/audio/wav_feed.h"
#include "engine/core/engine.h"
#include "engine/scene/load_context.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_microphone.h"
#include "platform/sdl/sdl_runner.h"
#include "services/ads/ad_service.h"
#include "app/recorder/play_ideas.h"
#include "app/recorder/play_recorder.h"
#include "app/watch/live_reload.h"

namespace vornik {

namespace {

// The offline advertising SDK's house cards go to the runner's cards in every mode, so
// that they take the same input everywhere (with none, each would close at once).
void ShowHouseCardsThrough(Engine& engine, CardOverlay::ShowCard show) {
  OfflineAdSdk* sdk = engine.GetSubsystem<AdService>()->offline();
  if (!sdk) return;
  if (!show) {
    sdk->presenter = nullptr;
    return;
  }
  sdk->presenter = [show = std::move(show)](const HouseCard& keys, std::function<void()> watched,
                                            std::function<void()> closed) {
    // In the player's language, read when the card shows (the language is chosen by then).
    const GameManager* gm = GameManager::Instance();
    const LanguageTemplate* language = gm && gm->LocaleManager ? gm->LocaleManager->loadedLanguage : nullptr;
    const HouseCard card = language ? CardInLanguage(keys, *language) : keys;
    auto text = [language](const std::string& key) {
      const std::string* t = language ? language->Find(key) : nullptr;
      return t ? *t : std::string();
    };
    CardContent content{card.title, card.text, ParseHexColour(card.colour, CardContent{}.colour), text("AD_BADGE")};
    content.countdown = card.countdown;
    content.watched = std::move(watched);
    content.countdownText = text("ADCARD_REWARD_IN");
    content.watchedText = text("ADCARD_REWARD_EARNED");
    show(content, std::move(closed));
  };
}

/// What one run of the game needs, on the heap: in a browser the page's frames go on
/// after the call that started them has returned to the page.
struct GameRun {
  Engine engine;
  SdlRunOptions window;
};

}  // namespace

int RunGame(const Options& o) {
  InputScript script;
  try {
    if (!o.inputFile.empty()) script = InputScript::Load(o.inputFile);
  } catch (const InputScriptError& e) {
    std::cerr << "vornik: " << e.what() << '\n';
    return 2;
  }
  std::unique_ptr<MicrophoneFeed> micFile;
  try {
    if (!o.micFile.empty()) micFile = std::make_unique<WavMicrophoneFeed>(ReadWav(o.micFile, WavMicrophoneFeed::kRate));
  } catch (const WavError& e) {
    std::cerr << "vornik: " << e.what() << '\n';
    return 2;
  }
  auto game = std::make_unique<GameRun>();
  Engine& engine = game->engine;
  // A sound file stands in for the microphone (and turns voice control on) in every
  // mode; otherwise a window listens to the desktop's capture device when asked to.
  if (micFile) Microphone::Of(engine).SetFeed(std::move(micFile), true);
  else if (o.mode == RunMode::Window) Microphone::Of(engine).SetFeed(MakeSdlMicrophone(), false);
  // The command line's seed, else a recorded play's own.
  const uint32_t seed = o.seed ? *o.seed : script.seed().value_or(Random::kDefaultSeed);
  engine.random.Seed(seed);
  if (o.trace) engine.trace.AttachStream(o.traceStream ? o.traceStream : &std::cout);
  if (!o.dataDir.empty()) engine.application.dataDirectoryOverride = o.dataDir;
  if (!o.lang.empty()) engine.application.languageOverride = o.lang;
  if (o.mode != RunMode::Headless) InstallDesktopPlatform(engine.application);
  // A play from a script taps link buttons too: it logs their links, it never opens a
  // browser on the machine that replays it.
  if (!o.inputFile.empty()) engine.application.openUrl = nullptr;
  try {
    LaunchPoint start;
    start.scene = o.scene;
    if (o.level) start.level = std::make_pair(o.level->season, o.level->level);
    LaunchGame(engine, o.contentDir, start);
    IntroduceIdeasOf(script);
  } catch (const ContentError& e) {
    std::cerr << "vornik: " << e.what() << '\n';
    return 2;
  } catch (const InputScriptError& e) {
    std::cerr << "vornik: " << e.what() << '\n';
    return 2;
  }
  if (o.mode != RunMode::Headless) {
    SdlRunOptions& run = game->window;
    run.screenshotFile = o.screenshot;
    run.seconds = o.seconds;
    run.stats = o.stats;
    run.bakedDir = o.bakedDir;
    run.script = std::move(script);
    run.frames = o.frames;
    run.connectCards = [&engine](CardOverlay::ShowCard show) { ShowHouseCardsThrough(engine, std::move(show)); };
    if (o.size) {
      run.width = o.size->width;
      run.height = o.size->height;
    }
    std::optional<PlayRecorder> recorder;
    if (!o.record.empty()) recorder.emplace(engine, seed);
    std::optional<LiveReload> reload;
    if (o.watch) {
      reload.emplace(engine);
      // Four looks a second at the files: quick enough after a save, and cheap.
      run.beforeFrame = [&reload, &engine] {
        if (engine.time.frameCount() % 15 == 0) reload->Poll();
      };
      run.notice = [&reload] { return reload->Notice(); };
    }
    if (recorder || reload)
      run.afterFrame = [&recorder, &reload](double length) {
        if (recorder) recorder->AfterFrame(length);
        if (reload) reload->AfterFrame();
      };
#ifdef __EMSCRIPTEN__
    // The browser's RunWindow hands the frames to the page and never returns: the run
    // lives as long as the page.
    if (o.mode == RunMode::Window) game.release();
#endif
    int status = o.mode == RunMode::Window ? RunWindow(engine, run) : RunScreenshot(engine, run);
    if (recorder) {
      const std::string start = o.level ? "--level " + o.level->Text() : "--scene " + std::to_string(o.scene);
      const std::string comment = "A play recorded by vornik --record: " + std::to_string(recorder->frames()) +
                                  " frames from " + start + ". Replay it with\n  vornik --headless " + start +
                                  " --input FILE --frames " + std::to_string(recorder->frames());
      if (Status written = recorder->Write(o.record, comment); !written) {
        std::cerr << "vornik: " << written.ErrorMessage() << '\n';
        if (status == 0) status = 2;
      }
    }
    if (status != 0 && !engine.fatalError().empty()) std::cerr << "vornik: " << engine.fatalError() << '\n';
    std::cout.flush();
    return status;
  }
  HeadlessLimits limits;
  limits.frames = o.frames;
  limits.seconds = o.seconds;
  limits.untilIdle = o.untilIdle;
  HeadlessRunner runner(engine, std::move(script));
  ShowHouseCardsThrough(engine, runner.CardShower());
  int status = runner.Run(limits);
  ShowHouseCardsThrough(engine, {});
  if (status != 0) std::cerr << "vornik: " << engine.fatalError() << '\n';
  std::cout.flush();
  return status;
}

}  // namespace vornik
