/*
 * Runs one level inside an engine of its own, frame by frame, and turns what the game does into
 * turn outcomes and hashes a search can compare. After the launch, time moves only in Frame, which
 * Idle, Tap and RunToTurn share. A caller first uses RunToTurn to reach a charged head, then Idle
 * and Tap to shoot, then RunToTurn again. Trace listeners bring the tutorial's stage and the final
 * result back into members.
 */
#include "tools/solver/level_session.h"

#include <cmath>
#include <stdexcept>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/idea.h"
#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "level/level_manager.h"
#include "engine/ui/slider.h"
#include "level/vornik.h"
#include "tutorial/tutor_level1.h"
#include "tutorial/tutorv2.h"
#include "world/structure.h"
#include "world/tnt.h"

namespace vornik {

namespace {

constexpr double kFrame = 1.0 / 60.0;
/// Where a tap without a position lands: the centre of the reference screen.
constexpr Vec2 kTapAt{960, 540};

bool IsPlayerTurn(GameState s) { return s == GameState::Awaiting || s == GameState::Charged; }

/// FNV-1a, folded over the values that make up a signature.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      value ^= (v >> (8 * i)) & 0xff;
      value *= 1099511628211ull;
    }
  }
  void Add(const std::string& s) {
    for (unsigned char c : s) {
      value ^= c;
      value *= 1099511628211ull;
    }
    // The length closes the string, so that the names "ab" then "c" do not feed the same bytes as
    // "a" then "bc".
    Add(s.size());
  }
};

/// Rounds to a grid: two places within a grid step mostly fall on the same point.
uint64_t Cell(double v, double step) { return static_cast<uint64_t>(static_cast<int64_t>(std::llround(v / step))); }

}  // namespace

LevelSession::LevelSession(const std::string& contentDir, const std::string& dataDir, LevelId id)
    : engine_(std::make_unique<Engine>()) {
  engine_->logToStderr = false;
  // Has to come before LaunchGame, so that the launch already runs with this data folder.
  engine_->application.dataDirectoryOverride = dataDir;
  LaunchPoint start;
  start.level = std::make_pair(id.season, id.level);
  LaunchGame(*engine_, contentDir, start);
  // The level's play is measured, not its introduction: no idea card holds the turn.
  SetIdeasSeenThisRun(AllIdeasBits());
  for (const auto& o : engine_->world.objects()) {
    if (auto* m = o->GetComponent<LevelManager>(); m && !level_) level_ = m;
    if (auto* v = o->GetComponent<Vornik>(); v && !vornik_) vornik_ = v;
    if (o->GetComponent<Structure>() || o->GetComponent<Tnt>()) ++pieces_;
    if (auto* t = o->GetComponent<TutorLevel1>()) firstLevel_ = t;
    if (o->GetComponent<TutorLevel1>() || o->GetComponent<Tutorv2>()) tutorial_ = true;
  }
  if (tutorial_) {
    // Each tutorial event restarts the stage's frame count and re-arms the answer, even if it
    // names the same stage again.
    engine_->trace.AddListener([this](const nlohmann::ordered_json& e) {
      if (e["event"] != "tutorial") return;
      tutorialName_ = e["tutorial"].get<std::string>();
      stage_ = e["stage"].get<std::string>();
      stageFrames_ = 0;
      answered_ = false;
    });
  }
  const std::string where = "level " + std::to_string(id.season) + ":" + std::to_string(id.level);
  if (!level_) throw ContentError(where + " has no LevelManager");
  if (!vornik_) throw ContentError(where + " has no Vornik");
  markers_ = static_cast<int>(level_->shotsRemaining.size());
  scoreMax_ = GameManager::Instance()->GameDataManager->LevelAt(id.season, id.level).scoreMax;
}

float LevelSession::SweepSpeed() const { return vornik_->rotationSpeed; }

LevelSession::~LevelSession() = default;

long long LevelSession::frame() const { return engine_->time.frameCount(); }

int LevelSession::SweepFrames() const {
  if (vornik_->rotationSpeed <= 0) return 1;
  // Up and down is twice the angle: 90 degrees at 60 per second take 3 seconds, hence 180 frames.
  // The 1e-9 keeps a quotient that rounding leaves a hair above 180 from becoming 181.
  const double seconds = 2.0 * std::fabs(vornik_->maxZ - vornik_->minZ) / vornik_->rotationSpeed;
  return std::max(1, static_cast<int>(std::ceil(seconds / kFrame - 1e-9)));
}

std::string LevelSession::Name() const {
  const std::string& scene = engine_->scenes.activeSceneName();
  const size_t colon = scene.find(": ");
  return colon == std::string::npos ? scene : scene.substr(colon + 2);
}

void LevelSession::Frame() {
  // The first touch queued here is given in this same frame, and input has to be set before
  // RunFrame to count in it.
  if (tutorial_) FollowTutorial();
  if (!gesture_.empty()) {
    gesture_.front()(engine_->input);
    gesture_.pop_front();
  }
  engine_->RunFrame(kFrame);
  ++stageFrames_;
  if (!engine_->fatalError().empty()) throw std::runtime_error(engine_->fatalError());
}

void LevelSession::FollowTutorial() {
  // Each lesson is answered once, a little after it shows (its text fades in first).
  if (answered_ || !gesture_.empty() || stageFrames_ < 80) return;
  const bool guided = tutorialName_ == "guided";
  auto tap = [this] {
    gesture_.push_back([](Input& in) { in.PointerDown(0, kTapAt); });
    gesture_.push_back([](Input& in) { in.PointerUp(0); });
  };
  if (guided && (stage_ == "Welcome" || stage_ == "HighlightSlider" || stage_ == "HighlightToggle" ||
                 stage_ == "InformSetDefaults")) {
    tap();
  } else if (stage_ == "Step3") {  // both tutorials: a one-finger swipe
    gesture_.push_back([](Input& in) { in.PointerDown(0, {1400, 540}); });
    for (int i = 1; i <= 12; ++i)
      gesture_.push_back([i](Input& in) { in.PointerMove(0, {1400.0f - 50 * i, 540}); });
    gesture_.push_back([](Input& in) { in.PointerUp(0); });
  } else if (!guided && stage_ == "Step4") {  // a pinch
    gesture_.push_back([](Input& in) {
      in.PointerDown(0, {800, 540});
      in.PointerDown(1, {1100, 540});
    });
    for (int i = 1; i <= 12; ++i)
      gesture_.push_back([i](Input& in) {
        in.PointerMove(0, {800.0f - 15 * i, 540});
        in.PointerMove(1, {1100.0f + 15 * i, 540});
      });
    gesture_.push_back([](Input& in) {
      in.PointerUp(1);
      in.PointerUp(0);
    });
  } else if (!guided && stage_ == "Step5" && firstLevel_) {  // the slider, then the three controls
    Slider& slider = *firstLevel_->micSlider;
    // The step turns back at 50, so the value asked for always differs from the present one: 45
    // goes to 55, 50 to 40.
    slider.SetValue(slider.value >= 50 ? slider.value - 10 : slider.value + 10);
  } else if (!guided && (stage_ == "FiveOne" || stage_ == "FiveTwo" || stage_ == "FiveThree") && firstLevel_) {
    firstLevel_->FiveOneComp();
    firstLevel_->fiveTwoComp();
    firstLevel_->fiveThreeComp();
  } else {
    // answered_ stays false here, so the stage is looked at again each frame until another one
    // arrives.
    return;  // nothing asked of the player
  }
  answered_ = true;
}

void LevelSession::Idle(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

void LevelSession::Tap() {
  engine_->input.PointerDown(0, kTapAt);
  Frame();
  engine_->input.PointerUp(0);
  Frame();
  // The state is read after the release frame, so this tells a failed tap only if the player's
  // turn was on before it. frame() - 1 is the frame of the press.
  if (IsPlayerTurn(level_->gameState()))
    throw std::logic_error("a tap at frame " + std::to_string(frame() - 1) + " fired no shot");
}

bool LevelSession::EnemiesLeft() const {
  for (const auto& e : level_->enemies)
    if (e) return true;
  return false;
}

TurnOutcome LevelSession::RunToTurn() {
  // A turn begins when the head has charged after the level left the player's hands.
  bool away = !IsPlayerTurn(level_->gameState());
  // Called at the very start of a turn, away is false, so the turn in progress is not reported as
  // the next one. After Tap it is already true.
  for (int i = 0; i < kTurnLimitFrames; ++i) {
    Frame();
    const GameState s = level_->gameState();
    if (s == GameState::EndScreen) {
      // Enemies left at the end screen mean a loss, reported at once. Otherwise the loop runs on
      // until the result event brings the final score and stars, and ends as Stuck if none comes
      // in the frames left.
      if (EnemiesLeft()) return {TurnEnd::Lose, level_->score, 0};
      if (!listening_) {
        // Listening costs every later event: only now, for the count of the result.
        listening_ = true;
        engine_->trace.AddListener([this](const nlohmann::ordered_json& e) {
          if (e["event"] != "result") return;
          resultSeen_ = true;
          result_ = {e["outcome"] == "win" ? TurnEnd::Win : TurnEnd::Lose, e["score"].get<int>(),
                     e["stars"].get<int>()};
        });
      }
      if (resultSeen_) return result_;
      continue;
    }
    if (!IsPlayerTurn(s)) away = true;
    // A tutorial may hold the creature back through its lessons: the turn begins when
    // it is back.
    else if (away && s == GameState::Charged && vornik_->isActiveAndEnabled()) return {TurnEnd::Turn, level_->score, 0};
  }
  return {TurnEnd::Stuck, level_->score, 0};
}

// The same bodies listed by the world in another order give another value. Inactive objects are
// left out, so a piece that is switched off changes the hash by its absence.
uint64_t LevelSession::WorldSignature() const {
  Hash h;
  for (const auto& o : engine_->world.objects()) {
    const Rigidbody2D* body = o->GetComponent<Rigidbody2D>();
    if (!body || body->bodyType() != RigidbodyType2D::Dynamic || !o->activeInHierarchy()) continue;
    const Vec3 p = o->transform().position();
    h.Add(o->name);
    // Positions 1.01 and 1.02 share cell 20 (20.2 and 20.4 steps), while 1.03 rounds to 21, so
    // close places on either side of such an edge still differ.
    h.Add(Cell(p.x, 0.05));
    h.Add(Cell(p.y, 0.05));
    h.Add(Cell(o->transform().rotation(), 2.0));
  }
  return h.value;
}

uint64_t LevelSession::Signature() const {
  Hash h;
  // Score and markers are added so that shots which leave equal positions but different points
  // stay apart.
  h.Add(WorldSignature());
  h.Add(static_cast<uint64_t>(level_->score));
  h.Add(level_->shotsRemaining.size());
  return h.value;
}

}  // namespace vornik
