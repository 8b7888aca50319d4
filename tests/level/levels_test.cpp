// The shipped levels, played the way a player plays them: each level of the catalogue
// has a scripted play in content/plays/ that starts from scene 0 as
// `vornik --headless --level S:L --input content/plays/level_S_L.input --until-idle`
// does, must end in a win with the score and stars its closing comment states, and
// must leave its new best result in the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera/cam_controller.h"
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "core/locale/locale_manager.h"
#include "core/progress/progress_file.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/io/files.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "level/level_manager.h"
#include "level/shot_remaining.h"
#include "platform/headless/headless_runner.h"
#include "support/temp_content.h"
#include "app/recorder/play_ideas.h"
#include "tools/solver/stored_play.h"
#include "world/structure.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kContent = VORNIK_SOURCE_CONTENT;

/// Longest a scripted play may take: far beyond any play, short of a hung level.
constexpr double kPlayLimitSeconds = 180;

std::string PlayFile(int season, int level) {
  return (kContent / "plays" / ("level_" + std::to_string(season) + "_" + std::to_string(level) + ".input")).string();
}

/// A game on the shipped content with its own save folder.
struct Game {
  explicit Game(const testing::TempDir& data) {
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    engine->trace.AddListener([this](const Json& e) { events.push_back(e); });
  }
  std::vector<Json> Named(const std::string& name) const {
    std::vector<Json> out;
    for (const auto& e : events)
      if (e["event"] == name) out.push_back(e);
    return out;
  }
  const GameData& catalogue() const { return GameManager::Instance()->GameDataManager->liveData; }

  // Declared before the engine so that it outlives it: the engine's teardown still
  // writes trace events (a preference flush) into it.
  std::vector<Json> events;
  std::unique_ptr<Engine> engine;
};

/// The authored catalogue, read from scene 0 of the shipped content.
GameData AuthoredCatalogue() { return vornik::AuthoredCatalogue(kContent.string()); }

// The catalogue read from the content alone (as the solver and the benchmarks read it)
// is the one a launched game holds before any save.
TEST(ShippedLevels, TheCatalogueReadWithoutAGameIsTheLaunchedGamesOwn) {
  testing::TempDir data;
  Game game(data);
  LaunchGame(*game.engine, kContent.string(), {});
  const GameData launched = game.catalogue();
  game.engine.reset();  // read with no engine running
  EXPECT_EQ(AuthoredCatalogue(), launched);
  EXPECT_GT(launched.seasons.size(), 1u);
}

TEST(ShippedLevels, ContentWhoseFirstSceneHoldsNoCatalogueIsRefusedNamingTheScene) {
  testing::TempContent content;
  content.AddScene(R"({"objects": [{"name": "Empty"}]})");
  try {
    vornik::AuthoredCatalogue(content.str());
    FAIL() << "read a catalogue from a scene without one";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("scenes/scene0.json: no GameDataManager holds the level catalogue"), std::string::npos)
        << e.what();
  }
}

std::string Name(const ::testing::TestParamInfo<LevelId>& info) {
  return "Season" + std::to_string(info.param.season) + "Level" + std::to_string(info.param.level);
}

/// The levels that have a stored play (content/plays/level_S_L.input), in order: a
/// new level joins every test below by adding its play.
std::vector<LevelId> StoredPlays() {
  std::vector<LevelId> out;
  static const std::regex name(R"(level_(\d+)_(\d+)\.input)");
  for (const auto& entry : fs::directory_iterator(kContent / "plays")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) out.push_back({std::stoi(m[1]), std::stoi(m[2])});
  }
  std::sort(out.begin(), out.end(), [](LevelId a, LevelId b) {
    return std::make_pair(a.season, a.level) < std::make_pair(b.season, b.level);
  });
  return out;
}

// The stored plays and the catalogue name the same levels: every level has its play,
// and no play is left of a level that is gone.
TEST(ShippedLevels, EveryLevelOfTheCatalogueHasAPlay) {
  GameData data = AuthoredCatalogue();
  std::set<std::pair<int, int>> played, catalogued;
  for (const LevelId& id : StoredPlays()) played.insert({id.season, id.level});
  for (size_t s = 0; s < data.seasons.size(); ++s)
    for (size_t l = 0; l < data.seasons[s].levels.size(); ++l) catalogued.insert({static_cast<int>(s), static_cast<int>(l)});
  for (const auto& [s, l] : catalogued) EXPECT_TRUE(played.count({s, l})) << "level " << s << ":" << l << " has no play";
  for (const auto& [s, l] : played) EXPECT_TRUE(catalogued.count({s, l})) << "a play of level " << s << ":" << l << ", which is not in the catalogue";
}

/// Plays the level's committed play from scene 0 until the game is idle.
int PlayScripted(Game& game, LevelId id) {
  LaunchPoint start;
  start.level = std::make_pair(id.season, id.level);
  LaunchGame(*game.engine, kContent.string(), start);
  InputScript script = InputScript::Load(PlayFile(id.season, id.level));
  IntroduceIdeasOf(script);
  HeadlessRunner runner(*game.engine, std::move(script));
  HeadlessLimits limits;
  limits.untilIdle = true;
  limits.seconds = kPlayLimitSeconds;
  return runner.Run(limits);
}

class ShippedLevel : public ::testing::TestWithParam<LevelId> {};

// The level's scene is wired as the level controller needs it: one controller, one
// sound player, the markers and every enemy of the scene in its lists, the ground and
// the side bounds that end stray shots and pieces, the interface in its starting state
// and a camera rig whose bounds hold at every zoom.
TEST_P(ShippedLevel, SceneHoldsWhatTheLevelControllerNeeds) {
  const LevelId id = GetParam();
  testing::TempDir data;
  Game game(data);
  LaunchPoint start;
  start.level = std::make_pair(id.season, id.level);
  LaunchGame(*game.engine, kContent.string(), start);
  game.engine->RunFrame(1.0 / 60);

  std::vector<LevelManager*> managers;
  std::set<const Structure*> sceneEnemies;
  std::set<std::string> tags;
  int shotMarkers = 0, sfxManagers = 0;
  for (const auto& o : game.engine->world.objects()) {
    tags.insert(o->tag);
    if (auto* m = o->GetComponent<LevelManager>()) {
      EXPECT_EQ(o->tag, "LevelManager");
      managers.push_back(m);
    }
    if (o->tag == "SFXManager") ++sfxManagers;
    if (o->GetComponent<ShotRemaining>()) ++shotMarkers;
    if (auto* s = o->GetComponent<Structure>(); s && s->structureType == StructureType::Enemies) sceneEnemies.insert(s);
  }
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_EQ(sfxManagers, 1);
  for (const char* tag : {"Ground", "Left Bound", "Right Bound", "MainCamera"}) EXPECT_TRUE(tags.count(tag)) << tag;

  const LevelManager& level = *managers[0];
  EXPECT_EQ(static_cast<int>(level.shotsRemaining.size()), shotMarkers);
  EXPECT_GE(level.shotsRemaining.size(), 2u) << "a timed shot uses two markers";
  for (const auto& marker : level.shotsRemaining) EXPECT_TRUE(marker);
  std::set<const Structure*> listed;
  for (const auto& enemy : level.enemies) {
    EXPECT_TRUE(enemy);
    listed.insert(enemy.Get());
  }
  EXPECT_FALSE(listed.empty());
  EXPECT_EQ(listed, sceneEnemies);

  // The interface starts as the flow expects: panels hidden, the win panel's buttons
  // not yet usable and its coin line hidden.
  for (const auto* panel : {&level.winPanel, &level.losePanel, &level.pauseMenuPanel, &level.rateMePanel,
                            &level.playOnPanel, &level.windButton, &level.coinImg}) {
    ASSERT_TRUE(*panel);
    EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->name;
  }
  ASSERT_TRUE(level.earnedCoinText);
  EXPECT_FALSE(level.earnedCoinText->enabled());
  for (const auto* button : {&level.menuButton, &level.reloadButton, &level.nextButton}) {
    ASSERT_TRUE(*button);
    EXPECT_FALSE((*button)->interactable) << (*button)->gameObject().name;
  }

  // The camera rig: the left world edge at x <= 0 and the right one beyond 0 (the side
  // of a marker decides which visual bound it gives), and a level wide enough that the
  // camera keeps a range to move in at its widest zoom.
  ASSERT_TRUE(level.gameCam);
  const CamController& rig = *level.gameCam;
  ASSERT_TRUE(rig.leftBOUND && rig.rightBOUND);
  const float left = rig.leftBOUND->position().x, right = rig.rightBOUND->position().x;
  EXPECT_LE(left, 0);
  EXPECT_GT(right, 0);
  const float halfWidth = rig.cameraMain->aspect() * rig.orthoMax;
  EXPECT_LT(left + halfWidth, right - halfWidth);
  EXPECT_EQ(rig.cameraMain.Get(), Camera::main());

  // The level's own music loop plays from the start (not the title's, and only one).
  std::vector<std::string> loops;
  for (const auto& o : game.engine->world.objects())
    if (auto* source = o->GetComponent<AudioSource>(); source && source->loop && source->isPlaying())
      loops.push_back(source->clip.name());
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].rfind("level_music", 0), 0u) << loops[0];

  // Scenery on each of the three parallax layers, from one backdrop.
  std::set<std::string> layers;
  int backdrops = 0;
  for (const auto& o : game.engine->world.objects()) {
    if (auto* sprite = o->GetComponent<SpriteRenderer>()) layers.insert(sprite->layer);
    backdrops += o->name == "Backdrop" && !o->transform().parent();
  }
  EXPECT_EQ(backdrops, 1);
  for (const char* layer : {"Far", "Mid", "Near"}) EXPECT_TRUE(layers.count(layer)) << layer;
}

// The committed play wins the level from a fresh save and stores what it reports: the
// save file holds the best score, the stars, the coins and the next level of the season
// unlocked. A later launch reads season 1 back from it (the practice season keeps its
// authored values at every launch).
TEST_P(ShippedLevel, ScriptedPlayWinsAndStoresTheNewBest) {
  const LevelId id = GetParam();
  testing::TempDir data;
  Json result;
  fs::path saveFile;
  {
    Game game(data);
    ASSERT_EQ(PlayScripted(game, id), 0) << game.engine->fatalError();
    saveFile = GameManager::Instance()->GameDataManager->SaveFilePath();

    auto results = game.Named("result");
    ASSERT_EQ(results.size(), 1u) << "the play ended without a result";
    result = results[0];
    EXPECT_EQ(result["outcome"], "win");
    // The result that the play's closing comment states.
    const std::optional<StatedResult> stated = ParseStatedResult(testing::ReadText(PlayFile(id.season, id.level)));
    ASSERT_TRUE(stated) << "the play states no result (\"# the level is won: score N, K stars\")";
    EXPECT_EQ(result["score"].get<int>(), stated->score);
    EXPECT_EQ(result["stars"].get<int>(), stated->stars);
    EXPECT_EQ(result["newRecord"], true);
    EXPECT_GE(result["stars"].get<int>(), 1);
    EXPECT_LT(game.engine->time.realtimeSinceStartup(), kPlayLimitSeconds) << "the play did not come to rest";

    // Every fire spawns a projectile, and the markers only ever go down one at a time
    // (a tutorial's top-up adds one now and then, and says so).
    EXPECT_EQ(game.Named("fire").size(), game.Named("spawn").size());
    ASSERT_FALSE(game.Named("shots").empty());
    int remaining = -1, added = 0;
    for (const Json& e : game.events) {
      if (e["event"] == "marker" && e["action"] == "added") ++added;
      if (e["event"] != "shots") continue;
      if (remaining >= 0) {
        EXPECT_EQ(e["remaining"].get<int>(), std::max(0, remaining + added - 1));
      }
      remaining = e["remaining"].get<int>();
      added = 0;
    }

    // Every action has its sound: the spit as each projectile appears, the win sting,
    // and a pop for each star of the count-up, rising with the stars.
    std::vector<long long> spawnFrames, spitFrames;
    for (const auto& e : game.Named("spawn")) spawnFrames.push_back(e["frame"].get<long long>());
    std::vector<std::string> resultSounds;
    for (const auto& e : game.Named("sound")) {
      const std::string clip = e["clip"];
      if (clip == "spit") spitFrames.push_back(e["frame"].get<long long>());
      if (clip == "win_sting" || clip.starts_with("star_pop")) resultSounds.push_back(clip);
    }
    EXPECT_EQ(spitFrames, spawnFrames);
    std::vector<std::string> expected{"win_sting"};
    for (int star = 1; star <= result["stars"].get<int>(); ++star) expected.push_back("star_pop_" + std::to_string(star));
    EXPECT_EQ(resultSounds, expected);
  }

  Result<Bytes> bytes = ReadFile(saveFile);
  ASSERT_TRUE(bytes) << bytes.ErrorMessage();
  Result<GameData> stored = ReadGameData(*bytes);
  ASSERT_TRUE(stored) << stored.ErrorMessage();
  const Season& season = stored->seasons.at(static_cast<size_t>(id.season));
  const Level& played = season.levels.at(static_cast<size_t>(id.level));
  EXPECT_EQ(played.score, result["score"].get<int>());
  EXPECT_EQ(played.starCount, result["stars"].get<int>());
  EXPECT_FLOAT_EQ(stored->coins, static_cast<float>(result["coins"].get<int>()));
  if (static_cast<size_t>(id.level) + 1 < season.levels.size()) {
    EXPECT_FALSE(season.levels[static_cast<size_t>(id.level) + 1].isLocked);
  }

  if (id.season == 0) return;
  Game later(data);
  LaunchGame(*later.engine, kContent.string(), {});
  const Level& reread = later.catalogue().seasons.at(static_cast<size_t>(id.season)).levels.at(static_cast<size_t>(id.level));
  EXPECT_EQ(reread.score, played.score);
  EXPECT_EQ(reread.starCount, played.starCount);
}

// Every attempt starts from the same world: the pieces lie at rest where the level
// puts them, so nothing still settles (and strikes a first contact of its own) when the
// player's first shot flies. Without input, once the contacts of a stack have formed
// (its first quarter second, in which a tall stack jolts by half a metre a second), no
// body of the level moves faster up to 2 s than the slight sway of the tallest frames
// of thin posts; a piece that falls, slides or topples is far beyond it.
TEST_P(ShippedLevel, PiecesLieAtRestWhenTheLevelStarts) {
  const LevelId id = GetParam();
  testing::TempDir data;
  Game game(data);
  LaunchPoint start;
  start.level = std::make_pair(id.season, id.level);
  LaunchGame(*game.engine, kContent.string(), start);
  constexpr float kRestSpeed = 0.35f;  // metres per second
  constexpr int kContactsForm = 15;    // frames
  struct Motion {
    Vec3 from, to;
    float top = 0;
    double at = 0;
  };
  std::map<std::string, Motion> bodies;
  for (int frame = 0; frame < 2 * 60; ++frame) {
    game.engine->RunFrame(1.0 / 60);
    for (const auto& o : game.engine->world.objects()) {
      auto* body = o->GetComponent<Rigidbody2D>();
      if (!body || body->bodyType() != RigidbodyType2D::Dynamic || !o->activeInHierarchy()) continue;
      std::string path = o->name;  // pieces of two boxes share names: the path tells them apart
      for (Transform* t = o->transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
      auto [it, added] = bodies.try_emplace(path);
      Motion& m = it->second;
      if (added) m.from = o->transform().position();
      m.to = o->transform().position();
      if (const float speed = body->velocity().Magnitude(); frame >= kContactsForm && speed > m.top) {
        m.top = speed;
        m.at = (frame + 1) / 60.0;
      }
    }
  }
  ASSERT_FALSE(bodies.empty());
  for (const auto& [name, m] : bodies)
    EXPECT_LE(m.top, kRestSpeed) << name << " still moves at the start: " << m.top << " m/s at " << m.at << " s, from ("
                                 << m.from.x << ", " << m.from.y << ") to (" << m.to.x << ", " << m.to.y << ")";
}

// The win shows the moment the last enemy breaks, not seconds later when the world has
// settled: the "Level cleared!" banner of the loaded language and a burst of confetti
// over the view, until the win panel's own headline takes over.
TEST(ShippedLevels, TheLastEnemyBreakingShowsTheClearedBannerAndConfettiAtOnce) {
  testing::TempDir data;
  Game game(data);
  LaunchPoint start;
  start.level = std::make_pair(1, 0);
  LaunchGame(*game.engine, kContent.string(), start);
  HeadlessRunner runner(*game.engine, InputScript::Load(PlayFile(1, 0)));
  const GameObject* levelObject = nullptr;
  for (const auto& o : game.engine->world.objects())
    if (o->tag == "LevelManager") levelObject = o.get();
  ASSERT_TRUE(levelObject);
  const LevelManager& level = *levelObject->GetComponent<LevelManager>();
  ASSERT_TRUE(level.clearedBanner);
  const GameObject& banner = *level.clearedBanner;
  auto confetti = [&] {
    int n = 0;
    for (ParticleSystem* p : RenderRegistry::Of(*game.engine).Particles()) n += p->sprite && p->sprite.name() == "confetti" ? p->particleCount() : 0;
    return n;
  };
  while (!level.enemies.empty() && game.engine->time.frameCount() < 60 * 60) {
    EXPECT_FALSE(banner.activeSelf()) << "shown before the last enemy broke";
    runner.Step();
  }
  ASSERT_TRUE(level.enemies.empty());
  runner.Step();
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_EQ(game.Named("cleared").size(), 1u);
  EXPECT_TRUE(game.Named("result").empty()) << "the banner comes before the result";
  EXPECT_NE(level.gameState(), GameState::EndScreen) << "while the world still settles";
  const Text* line = banner.transform().Find("Text")->gameObject().GetComponent<Text>();
  EXPECT_EQ(line->text, GameManager::Instance()->LocaleManager->loadedLanguage->WINSCREEN_LEVELCLEARED_TEXT);
  runner.Step();
  EXPECT_GT(confetti(), 50);
  while (!level.winPanel->activeSelf() && game.engine->time.frameCount() < 60 * 60) runner.Step();
  EXPECT_FALSE(banner.activeSelf()) << "the win panel's headline takes over";
}

// With sounds and music muted in the stored preferences a play is silent, and plays
// the same game: no effect sounds are asked for, the level's loop runs muted, and the
// result is the one of a play with sound.
TEST(ShippedLevels, AMutedPlayIsSilentAndPlaysTheSameGame) {
  testing::TempDir loud, quiet;
  quiet.Write("preferences.txt", "vornik-preferences 1\nmuteMusic int 1\nmuteSound int 1\n");
  std::vector<Json> loudResult;
  {
    Game withSound(loud);
    ASSERT_EQ(PlayScripted(withSound, {1, 0}), 0);
    EXPECT_FALSE(withSound.Named("sound").empty());
    loudResult = withSound.Named("result");
  }
  Game muted(quiet);
  ASSERT_EQ(PlayScripted(muted, {1, 0}), 0);
  EXPECT_TRUE(muted.Named("sound").empty());
  EXPECT_EQ(muted.Named("result"), loudResult);
  int mutedLoops = 0;
  for (const auto& o : muted.engine->world.objects())
    if (auto* source = o->GetComponent<AudioSource>(); source && source->loop) mutedLoops += source->mute ? 1 : -100;
  EXPECT_EQ(mutedLoops, 1);
}

// "No effects" stops the particle effects (the break debris, the bonus sparks) and
// keeps the score pop-ups; the play is the same either way.
TEST(ShippedLevels, NoEffectsStopsTheParticleEffectsButNotTheScorePopUps) {
  struct Counts {
    int effects = 0, popUps = 0;
    Json result;
  };
  auto play = [](const testing::TempDir& data) {
    Counts counts;
    Game game(data);
    LaunchPoint start;
    start.level = std::make_pair(1, 0);
    LaunchGame(*game.engine, kContent.string(), start);
    HeadlessRunner runner(*game.engine, InputScript::Load(PlayFile(1, 0)));
    while (game.Named("result").empty() && game.engine->time.frameCount() < 60 * 60) {
      runner.Step();
      for (ParticleSystem* p : RenderRegistry::Of(*game.engine).Particles())
        (p->text.empty() ? counts.effects : counts.popUps) += p->particleCount();
    }
    EXPECT_FALSE(game.Named("result").empty());
    if (!game.Named("result").empty()) counts.result = game.Named("result")[0];
    return counts;
  };
  testing::TempDir plain, plainer;
  plainer.Write("preferences.txt", "vornik-preferences 1\ndisableEffects int 1\n");
  const Counts with = play(plain), without = play(plainer);
  EXPECT_GT(with.effects, 0);
  EXPECT_EQ(without.effects, 0);
  EXPECT_GT(without.popUps, 0);
  EXPECT_EQ(without.popUps, with.popUps);
  EXPECT_EQ(without.result, with.result);
}

// The creature acts its shot out: its head swells most in the frame in which the
// projectile leaves the mouth, its eye follows the projectile in flight, and the enemy
// that a hit costs health winces.
TEST(ShippedLevels, TheCreatureActsItsShotAndTheEnemyWinces) {
  testing::TempDir data;
  Game game(data);
  LaunchPoint start;
  start.level = std::make_pair(1, 0);
  LaunchGame(*game.engine, kContent.string(), start);
  HeadlessRunner runner(*game.engine, InputScript::Load(PlayFile(1, 0)));
  auto find = [&](const std::string& name) {
    for (const auto& o : game.engine->world.objects())
      if (o->name == name) return o.get();
    return static_cast<GameObject*>(nullptr);
  };
  GameObject* head = find("Head");
  ASSERT_TRUE(head);
  Transform* look = head->transform().Find("Look");
  Transform* pupil = head->transform().Find("Look/Pupil");
  ASSERT_TRUE(look && pupil);
  const LevelManager& level = *find("LevelManager")->GetComponent<LevelManager>();
  float widest = 0;
  long long widestFrame = -1, flightFrames = 0, watching = 0;
  bool winced = false;
  for (int frame = 0; frame < 60 * 12 && game.Named("spawn").size() < 2; ++frame) {
    runner.Step();
    if (game.Named("spawn").size() > 1) break;
    if (look->localScale().x > widest) {
      widest = look->localScale().x;
      widestFrame = game.engine->time.frameCount();
    }
    if (level.existingSpit && level.gameState() == GameState::Aired) {
      const Vec3 eye = pupil->position(), shot = level.existingSpit->transform().position();
      const Vec3 offset = pupil->localPosition() - Vec3{0.204f, 0.23f, 0};
      const Vec2 seen = head->transform().TransformDirection({offset.x, offset.y}).Normalized();
      const Vec2 toShot = Vec2{shot.x - eye.x, shot.y - eye.y}.Normalized();
      ++flightFrames;
      watching += seen.x * toShot.x + seen.y * toShot.y > 0.9f;
    }
    if (GameObject* enemy = find("Enemy"))
      for (const auto& t : enemy->GetComponent<Animator>()->sentTriggers()) winced = winced || t == "wince";
  }
  ASSERT_FALSE(game.Named("spawn").empty());
  EXPECT_EQ(widestFrame, game.Named("spawn")[0]["frame"].get<long long>());
  EXPECT_GT(widest, 1.15f);
  ASSERT_GT(flightFrames, 10);
  EXPECT_GT(watching, flightFrames * 8 / 10) << "the eye turns to the shot within a few frames";
  EXPECT_TRUE(winced);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevel, ::testing::ValuesIn(StoredPlays()), Name);

// The levels built around a mechanism are won through it: in the committed play the
// mechanism acts before any enemy breaks, so the win is not a lucky direct hit. An
// explosive box is armed first and goes off once, as its own kind, and is destroyed
// after that; a hinge or a bridge is released exactly once.
TEST(ShippedLevels, MechanismLevelsAreWonThroughTheirMechanism) {
  struct Case {
    LevelId id;
    const char* event;  // what the mechanism traces when it acts
    const char* key;    // and the field naming the piece
    const char* piece;
    const char* kind;   // of an explosive box as its "destroyed" event names it, or null
  } cases[] = {{{1, 4}, "explode", "box", "Keg", "TNT"},
               {{1, 5}, "fireworks", "box", "Lantern", "Fireworks"},
               {{1, 6}, "joint", "joint", "Boom", nullptr},
               {{1, 7}, "joint", "joint", "Deck L", nullptr},
               {{1, 11}, "explode", "box", "Keg East", "TNT"},
               {{1, 13}, "joint", "joint", "Boom", nullptr},
               {{1, 14}, "joint", "joint", "Deck L", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.id.season) + ":" + std::to_string(c.id.level));
    testing::TempDir data;
    Game game(data);
    ASSERT_EQ(PlayScripted(game, c.id), 0) << game.engine->fatalError();
    auto position = [&](const char* event, const char* key, const std::string& value) {
      std::vector<size_t> at;
      for (size_t i = 0; i < game.events.size(); ++i) {
        const Json& e = game.events[i];
        if (e["event"] == event && e.contains(key) && e[key] == value) at.push_back(i);
      }
      return at;
    };
    const std::vector<size_t> acts = position(c.event, c.key, c.piece);
    ASSERT_EQ(acts.size(), 1u) << c.event << " " << c.piece;
    size_t firstEnemy = game.events.size();
    for (size_t i = 0; i < game.events.size(); ++i) {
      const Json& e = game.events[i];
      if (e["event"] == "destroyed" && e.contains("material") && e["material"] == "Enemies") {
        firstEnemy = i;
        break;
      }
    }
    ASSERT_LT(firstEnemy, game.events.size()) << "no enemy broke";
    EXPECT_LT(acts[0], firstEnemy) << "an enemy broke before the mechanism acted";
    if (!c.kind) continue;

    const std::vector<size_t> armed = position("armed", "box", c.piece);
    ASSERT_EQ(armed.size(), 1u);
    EXPECT_LT(armed[0], acts[0]) << "went off before it was armed";
    const char* other = std::string(c.event) == "explode" ? "fireworks" : "explode";
    EXPECT_TRUE(position(other, "box", c.piece).empty()) << "went off as the other kind";
    const std::vector<size_t> destroyed = position("destroyed", "piece", c.piece);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_GT(destroyed[0], acts[0]);
    EXPECT_EQ(game.events[destroyed[0]]["kind"], c.kind);
  }
}

// A fresh player finds the practice level and the first level of season 1 open and
// the rest of the season locked; every level has its own scene and a reference score.
TEST(ShippedLevels, SeasonOneOpensAtItsFirstLevelOnly) {
  GameData data = AuthoredCatalogue();
  ASSERT_EQ(data.seasons.size(), 2u);
  ASSERT_EQ(data.seasons[0].levels.size(), 1u);
  const auto& levels = data.seasons[1].levels;
  ASSERT_GE(levels.size(), 4u);
  EXPECT_FALSE(data.seasons[0].levels[0].isLocked);
  EXPECT_FALSE(levels[0].isLocked);
  for (size_t l = 1; l < levels.size(); ++l) EXPECT_TRUE(levels[l].isLocked) << l;
  std::set<int> buildIndexes;
  for (const auto& season : data.seasons)
    for (const auto& level : season.levels) {
      EXPECT_GT(level.buildIndex, 0);
      EXPECT_GT(level.scoreMax, 0);
      EXPECT_TRUE(buildIndexes.insert(level.buildIndex).second) << "two levels share build index " << level.buildIndex;
    }
}

}  // namespace
}  // namespace vornik
