#pragma once
// One level played headless inside this process, turn by turn, as a player plays it:
// launched from scene 0 with a fresh save folder (as `vornik --headless --level S:L`),
// every frame 1/60 s, touches given exactly as an input script's "tap" gives them.
// The solver forks a session at the start of a turn to try each moment of the sweep.
// A level with a tutorial is played as its player follows the lessons: the session
// taps through the highlights, swipes, pinches, moves the slider and presses the
// controls when a lesson asks, so that the turns after the first shot come as they
// come to a player.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace vornik {

class Engine;
class Input;
class LevelManager;
class TutorLevel1;
class Vornik;

struct LevelId {
  int season = 0;
  int level = 0;
};

/// How a run of frames ended.
enum class TurnEnd {
  Turn,   ///< the player's next turn has begun: the head has charged and sweeps
  Win,    ///< the level is won and its result counted
  Lose,   ///< the level is lost
  Stuck,  ///< nothing decided the turn within the time limit (a shot at rest in the air)
};

struct TurnOutcome {
  TurnEnd end = TurnEnd::Turn;
  int score = 0;  ///< the level's score; at a win, the counted result with the bonus
  int stars = 0;  ///< at a win
};

class LevelSession {
 public:
  /// Launches the level. Throws ContentError when the content or the level is bad.
  LevelSession(const std::string& contentDir, const std::string& dataDir, LevelId id);
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  /// Longest a turn may take before it counts as stuck, in frames of play.
  static constexpr int kTurnLimitFrames = 60 * 120;

  Engine& engine() { return *engine_; }
  LevelManager& level() { return *level_; }
  /// Frames run since launch, as the trace counts them.
  long long frame() const;

  /// Frames of one full sweep of the head, up and down (at least 1).
  int SweepFrames() const;
  /// The level's name as its scene gives it, without the "Level S-L: " prefix.
  std::string Name() const;
  /// Breakable pieces (structures, enemies, explosive boxes) of the level.
  int Pieces() const { return pieces_; }
  /// Shot markers the level starts with.
  int Markers() const { return markers_; }
  /// The level's reference score for the stars, from the catalogue.
  int ScoreMax() const { return scoreMax_; }
  /// Degrees per second of the head's sweep.
  float SweepSpeed() const;

  /// Runs frames without input until the next turn begins or the level is decided
  /// (a won level also until its result is counted).
  TurnOutcome RunToTurn();
  /// Runs `frames` frames without input.
  void Idle(int frames);
  /// A tap: the finger goes down in the next frame and comes up in the one after;
  /// both frames run. Throws std::logic_error when the tap fired no shot.
  void Tap();

  /// What the world has settled to: every moving body's place and turn (coarsely
  /// rounded), the score and the markers left. Equal signatures: equal positions.
  uint64_t Signature() const;
  /// The same without the score and the markers: equal when a shot changed nothing.
  uint64_t WorldSignature() const;

 private:
  void Frame();
  bool EnemiesLeft() const;
  /// Answers the lesson the tutorial shows, as a player would, once it has been up a
  /// moment: queues the touches of its gesture (or presses its controls).
  void FollowTutorial();

  std::unique_ptr<Engine> engine_;
  LevelManager* level_ = nullptr;
  const Vornik* vornik_ = nullptr;
  int pieces_ = 0;
  int markers_ = 0;
  int scoreMax_ = 0;
  bool listening_ = false;
  bool resultSeen_ = false;
  TurnOutcome result_;
  // The tutorial, when the level has one: its latest stage and how long it has shown.
  bool tutorial_ = false;
  std::string tutorialName_, stage_;
  int stageFrames_ = 0;
  bool answered_ = false;
  TutorLevel1* firstLevel_ = nullptr;
  /// Touches still to give, one entry per frame.
  std::deque<std::function<void(Input&)>> gesture_;
};

}  // namespace vornik
