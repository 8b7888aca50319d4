/*
 * Turns a LevelPlan into the JSON of a playable level scene, writes it beside the catalogue,
 * templates and sounds it needs, and drives the running game from a test. Build or BuildOrReplan
 * has to come first, as Enter launches the game on that content and loads build index 1. After
 * that a test plays with Down, Up and TapWhenCharged, passes time with RunUntil, and judges the
 * outcome from the recorded events, which FrameOf, States and Shots read. Plain strings tie the
 * parts together: object references, template names and clip names have to match exactly.
 */
#pragma once
// A small level for tests of the level flow: the game core in scene 0, and a level
// scene with the level controller, the creature, the camera rig, ground, side bounds,
// shot markers and pieces, built from a few parameters. Positions: the creature at
// x = -8 aims to the right; pieces stand on the ground at y = 0.
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "level/level_manager.h"
#include "support/game_fixture.h"

namespace vornik::testing {

// One square block. Its y is the centre and the ground's top lies at 0, so a resting piece needs y
// = size / 2: 0.5 for the default size 1, 1.5 for size 3.
struct Piece {
  // Goes into the JSON unescaped, so it can hold no quote or backslash. Enemies are also referred
  // to by it, so each needs a name of its own.
  std::string name;
  std::string type = "Wood";  // Enemies, Wood, Stone, Glass
  float x = 4, y = 0.5f;
  float maxHp = 100;
  int scoreVal = 500;
  float mass = 1;
  bool isStatic = false;
  float size = 1;
};

struct LevelPlan {
  int markers = 3;
  std::vector<Piece> pieces;
  int scoreMax = 2000;
  // Catalogue entries, which share build index 1. The first is unlocked and later ones locked, so
  // 2 gives a level to play and a locked one after it.
  int levelsInSeason = 2;
  float stuffCounterInitial = 1;
  float firingSpeed = 900;
  // Degrees a second between the creature's minZ 0 and maxZ 60: at 30, up and back is 120 degrees,
  // or 4 seconds.
  float rotationSpeed = 30;
  bool topBurner = false;
  /// More objects of the level scene, as JSON objects separated by commas.
  std::string extraObjects;
};

// Fixed notation with six decimals, so 0.5 becomes 0.500000 and anything under half a millionth
// becomes zero. Infinity and NaN would give text that is not JSON.
inline std::string Json(float v) {
  std::string s = std::to_string(v);
  return s;
}

// Joins fixed JSON with fragments made from the plan. Markers, pieces and the top burner each
// begin with a comma, because they follow the creature in the object list and may be empty;
// extraObjects gets its comma here, so callers pass it without one.
inline std::string LevelSceneJson(const LevelPlan& plan) {
  std::string markers, markerRefs, pieces, enemyRefs;
  for (int i = 0; i < plan.markers; ++i) {
    std::string n = "Marker" + std::to_string(i);
    // Markers stand in a row from x = -8 at height 6; three of them are at -8, -7 and -6.
    markers += R"(, {"name": ")" + n + R"(", "transform": {"position": [)" + std::to_string(-8 + i) +
               R"(, 6]}, "components": [{"type": "ShotRemaining"}, {"type": "Animator"}]})";
    // The references fill an array of their own, so here the comma goes between entries and not
    // before the first.
    markerRefs += std::string(markerRefs.empty() ? "" : ", ") + R"({"ref": ")" + n + R"("})";
  }
  for (const Piece& p : plan.pieces) {
    pieces += R"(, {"name": ")" + p.name + R"(", "transform": {"position": [)" + Json(p.x) + ", " + Json(p.y) +
              R"(]}, "components": [
        {"type": "Rigidbody2D", "mass": )" + Json(p.mass) + R"(},
        {"type": "BoxCollider2D", "size": [)" + Json(p.size) + ", " + Json(p.size) + R"(]},
        {"type": "SpriteRenderer"},
        {"type": "Structure", "structureType": ")" + p.type + R"(", "maxHp": )" + Json(p.maxHp) +
              R"(, "scoreVal": )" + std::to_string(p.scoreVal) + R"(, "isStatic": )" + (p.isStatic ? "true" : "false") +
              R"(, "changeSpritebyHealth": false}]})";
    // Only the exact type "Enemies" enters the level controller's enemy list; a plan without such
    // a piece gives an empty list.
    if (p.type == "Enemies") enemyRefs += std::string(enemyRefs.empty() ? "" : ", ") + R"({"ref": ")" + p.name + R"("})";
  }
  // A trigger over x from -20 to 20 and y from 11 to 13, wider than the gap between the side
  // bounds at -16 and 16.
  std::string topBurner = plan.topBurner ? R"(, {"name": "TopBurner", "tag": "Top Burner", "transform": {"position": [0, 12]},
      "components": [{"type": "BoxCollider2D", "size": [40, 2], "isTrigger": true}]})"
                                         : "";
  // References use paths such as UI/Win/Score because Score and High occur both under UI and under
  // UI/Win. Renaming or moving an object here means changing each reference to it. The ground is
  // centred at y = -1 and 2 high, which puts its top at 0, where pieces are placed. The mouth is a
  // child of the creature, 1 to its right, so shots start from about (-7, 1) before the creature
  // turns.
  return R"({"name": "TestLevel", "objects": [
    {"name": "Level", "tag": "LevelManager", "components": [{"type": "LevelManager",
      "rateMePanel": {"ref": "UI/RateMe"}, "winPanel": {"ref": "UI/Win"}, "winAnimator": {"ref": "UI/Win"},
      "blackClouds": {"ref": "Clouds"}, "resultText": {"ref": "UI/Win/Result"},
      "panelHighScoreText": {"ref": "UI/Win/High"}, "panelScoreText": {"ref": "UI/Win/Score"},
      "highScoreText": {"ref": "UI/High"}, "scoreText": {"ref": "UI/Score"}, "earnedCoinText": {"ref": "UI/Win/Coins"},
      "coinImg": {"ref": "UI/Win/CoinImg"}, "menuButton": {"ref": "UI/Win/Menu"}, "reloadButton": {"ref": "UI/Win/Reload"},
      "nextButton": {"ref": "UI/Win/Next"}, "playOnPanel": {"ref": "UI/PlayOn"}, "losePanel": {"ref": "UI/Lose"},
      "pauseMenuPanel": {"ref": "UI/Pause"}, "windButton": {"ref": "UI/Wind"}, "gameCam": {"ref": "Main Camera"},
      "windingSpeed": 3, "stuffCounterInitial": )" + Json(plan.stuffCounterInitial) + R"(, "clearSpeed": 0.05,
      "togglePointLeft": {"ref": "ToggleLeft"}, "togglePointRight": {"ref": "ToggleRight"},
      "shotsRemaining": [)" + markerRefs + R"(], "enemies": [)" + enemyRefs + R"(]}]},
    {"name": "Sfx", "tag": "SFXManager", "components": [{"type": "AudioSource"}, {"type": "AudioSource"}, {"type": "AudioSource"},
      {"type": "SFXManager", "sources": [{"ref": "Sfx"}, {"ref": "Sfx"}, {"ref": "Sfx"}],
       "woodContact": "wood_contact", "woodDestroy": "wood_destroy", "stoneContact": "stone_contact",
       "stoneDestroy": "stone_destroy", "glassDestroy": "glass_destroy", "tntExplode": "tnt_explode",
       "en1": "enemy_1", "en2": "enemy_2"}]},
    {"name": "UI", "children": [
      {"name": "Score", "components": [{"type": "Text"}]}, {"name": "High", "components": [{"type": "Text"}]},
      {"name": "Win", "active": false, "components": [{"type": "Animator"}], "children": [
        {"name": "Result", "components": [{"type": "Text"}]}, {"name": "High", "components": [{"type": "Text"}]},
        {"name": "Score", "components": [{"type": "Text"}]},
        {"name": "Coins", "components": [{"type": "Text", "enabled": false}]},
        {"name": "CoinImg", "active": false},
        {"name": "Menu", "components": [{"type": "Button", "interactable": false}]},
        {"name": "Reload", "components": [{"type": "Button", "interactable": false}]},
        {"name": "Next", "components": [{"type": "Button", "interactable": false}]}]},
      {"name": "Lose", "active": false}, {"name": "Pause", "active": false}, {"name": "PlayOn", "active": false},
      {"name": "RateMe", "active": false}, {"name": "Wind", "active": false}]},
    {"name": "Clouds", "components": [{"type": "Animator"}, {"type": "BlackClouds"}]},
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [-4, 3, -10]}, "components": [
      {"type": "Camera", "orthographicSize": 6},
      {"type": "CamController", "cameraMain": {"ref": "Main Camera"}, "cam1": {"ref": "Far"}, "cam2": {"ref": "Mid"},
       "cam3": {"ref": "Near"}, "parallaxCam1SpeedMultiplier": 0.2, "parallaxCam2SpeedMultiplier": 0.4,
       "parallaxCam3SpeedMultiplier": 0.6, "scrollSpeed": 1, "zoomSpeed": 1, "swipeResist": 50,
       "slashSwipeThreshold": 0.25, "followSpeed": 2, "leftBOUND": {"ref": "LeftEdge"}, "rightBOUND": {"ref": "RightEdge"},
       "extraSpace": 2, "borderSafetyGap": 0.5, "orthoMin": 3, "orthoMax": 9, "defGameplayOrtho": 6,
       "adjustCameraAfter": 6, "camStartingY": 3, "LeftTogglePoint": {"ref": "ToggleLeft"},
       "RightTogglePoint": {"ref": "ToggleRight"}, "startPoint": {"ref": "ToggleLeft"}}]},
    {"name": "Far", "components": [{"type": "Camera"}]}, {"name": "Mid", "components": [{"type": "Camera"}]},
    {"name": "Near", "components": [{"type": "Camera"}]},
    {"name": "LeftEdge", "transform": {"position": [-14, 0]}}, {"name": "RightEdge", "transform": {"position": [14, 0]}},
    {"name": "ToggleLeft", "transform": {"position": [-8, 0]}}, {"name": "ToggleRight", "transform": {"position": [8, 0]}},
    {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -1]}, "components": [{"type": "BoxCollider2D", "size": [60, 2]}]},
    {"name": "LeftBound", "tag": "Left Bound", "transform": {"position": [-16, 5]}, "components": [{"type": "BoxCollider2D", "size": [1, 40], "isTrigger": true}]},
    {"name": "RightBound", "tag": "Right Bound", "transform": {"position": [16, 5]}, "components": [{"type": "BoxCollider2D", "size": [1, 40], "isTrigger": true}]},
    {"name": "Creature", "transform": {"position": [-8, 1]}, "components": [
      {"type": "Animator"},
      {"type": "Vornik", "pivot": {"ref": "Creature"}, "spawn": {"ref": "Creature/Mouth"}, "spitTemplate": "TestSpit",
       "followCam": {"ref": "Main Camera"}, "levelManager": {"ref": "Level"}, "firingSpeed": )" + Json(plan.firingSpeed) +
         R"(, "rotationSpeed": )" + Json(plan.rotationSpeed) + R"(, "maxZ": 60, "minZ": 0, "upwards": true, "animator": {"ref": "Creature"}}],
     "children": [{"name": "Mouth", "transform": {"position": [1, 0]}}]})" +
         markers + pieces + topBurner + (plan.extraObjects.empty() ? "" : ", " + plan.extraObjects) + "]}";
}

// The creature's spitTemplate names this template as TestSpit, and it names TestTrail in turn, so
// AddLevelAssets stores both under those names.
inline const char* kTestSpit = R"({"tag": "spit", "components": [
  {"type": "Rigidbody2D", "mass": 1, "collisionDetection": "Continuous"},
  {"type": "CircleCollider2D", "radius": 0.25},
  {"type": "Spit", "trailTemplate": "TestTrail", "maxTrailCount": 5, "trailInterval": 0.1}]})";

class LevelFixture : public GameFixture {
 public:
  // Call it once in a test. Scenes get their build index from the order they are added: the
  // manager scene must be 0 and the level 1, the index that the catalogue entries and Enter use.
  void Build(const LevelPlan& plan) {
    AddLevelAssets();
    std::string levels;
    for (int i = 0; i < plan.levelsInSeason; ++i)
      levels += std::string(i ? ", " : "") + R"({"buildIndex": 1, "isLocked": )" + (i ? "true" : "false") +
                R"(, "scoreMax": )" + std::to_string(plan.scoreMax) + "}";
    content.AddScene(ManagerScene(R"("saveFileName": "save.dat", "liveData": {"coins": 0, "seasons": [{"seasonName": "S0", "levels": [)" +
                                  levels + "]}]}"));
    content.AddScene(LevelSceneJson(plan));
  }
  /// Builds on the first call; later calls give the level scene (build index 1) a new
  /// plan, for a table of cases in one test.
  void BuildOrReplan(const LevelPlan& plan) {
    // Later calls rewrite only the level scene. The catalogue stays as the first plan made it, so
    // a new scoreMax or levelsInSeason has no effect.
    if (!built_) Build(plan);
    else content.Write("scenes/scene1.json", LevelSceneJson(plan));
    built_ = true;
  }
  /// The templates and sound clips that the scene of LevelSceneJson names.
  void AddLevelAssets() {
    content.AddTemplate("TestSpit", kTestSpit);
    // A template without components: the trail has something to name, but adds no body or collider
    // to the level.
    content.AddTemplate("TestTrail", R"({"components": []})");
    std::string clips;
    // The same eight names stand in the Sfx object of LevelSceneJson; a clip added there needs an
    // entry here.
    for (const char* name : {"wood_contact", "wood_destroy", "stone_contact", "stone_destroy", "glass_destroy",
                             "tnt_explode", "enemy_1", "enemy_2"})
      clips += std::string(clips.empty() ? "" : ", ") + "\"" + name + "\": {\"synth\": \"Knock\", \"length\": 0.1}";
    content.Write("audio/test_sfx.json", "{\"clips\": {" + clips + "}}");
  }
  /// Launches and enters level 0 of season 0.
  LevelManager& Enter() {
    // The engine is used right after the launch, and the level controller is found by its tag
    // without a null check, so the scene must hold an object tagged LevelManager.
    Launch();
    engine->scenes.LoadSceneNow(1);
    return *FindWithTag("LevelManager")->GetComponent<LevelManager>();
  }
  /// The frame of the first event with the name and the field value.
  long long FrameOf(const std::string& event, const std::string& key = "", const std::string& value = "") const {
    // The value is compared with the field's JSON text, so a number is passed as 3 but a string
    // with its quotes, as "\"win\"". An empty key matches on the event name alone, and -1 means
    // that nothing matched.
    for (auto& e : events)
      if (e["event"] == event && (key.empty() || (e.contains(key) && e[key].dump() == value))) return e["frame"];
    return -1;
  }
  std::vector<std::string> States() const {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e["event"] == "state") out.push_back(e["state"]);
    return out;
  }
  // The count in the latest "shots" event. It is -1 before the first one, which keeps "nothing
  // reported" apart from 0 shots left.
  int Shots() const {
    int n = -1;
    for (auto& e : events)
      if (e["event"] == "shots") n = e["remaining"];
    return n;
  }
  void Down() { engine->input.PointerDown(0, {900, 500}); }
  void Up() { engine->input.PointerUp(0); }
  /// Waits for the creature to charge, then taps once (down for one frame); false when
  /// it never charged.
  bool TapWhenCharged(const LevelManager& level) {
    if (!RunUntil([&] { return level.gameState() == GameState::Charged; })) return false;
    // The frame between press and release lets the game see the finger down. No frame runs after
    // the release, so the caller has to run on to see what the tap does.
    Down();
    engine->RunFrame(1.0 / 60);
    Up();
    return true;
  }
  /// Runs frames until the predicate holds (at most `limit` frames); returns whether it did.
  template <class P>
  bool RunUntil(P done, int limit = 60 * 60) {
    // The predicate is tested before each frame, so no frame runs if it already holds. The default
    // limit of 3600 frames is 60 seconds of game time.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine->RunFrame(1.0 / 60);
    }
    // One more test, so that a change made by the very last frame still counts.
    return done();
  }

 private:
  // Set only by BuildOrReplan. A test should not mix it with a direct Build, since the next call
  // would then add further scenes and leave index 1 as it was.
  bool built_ = false;
};

}  // namespace vornik::testing
