#pragma once
// Runs a level: the entry, the turn cycle (the camera back at the launcher, the wait
// for the shot, the flight, the world settling), the fast-forward, pause, the trail
// of the last shot, and the decision after every turn. The score, the shot markers and
// the end of the level (lose panel, bonus, win panel with its count, stars, coins and
// the stored result) are in level_results.cpp; the play-on offer after a loss, paid
// for by a rewarded card, in play_on.cpp.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "core/idea.h"
#include "core/locale/language_template.h"
#include "engine/scene/template_library.h"
#include "level/game_state.h"
#include "world/level_report.h"

namespace vornik {

class Animator;
class Text;
class Button;
class CamController;
class BlackClouds;
class IdeaCard;
class SFXManager;
class ShotRemaining;
class Structure;

class LevelManager : public Component, public LevelReport {
 public:
  // Scene references.
  Ref<GameObject> rateMePanel;
  Ref<GameObject> winPanel;
  Ref<Animator> winAnimator;
  Ref<BlackClouds> blackClouds;
  Ref<Text> resultText;
  Ref<Text> panelHighScoreText;
  Ref<Text> panelScoreText;
  Ref<Text> highScoreText;
  Ref<Text> scoreText;
  Ref<Text> earnedCoinText;
  Ref<GameObject> coinImg;
  Ref<Button> menuButton;
  Ref<Button> reloadButton;
  Ref<Button> nextButton;
  Ref<GameObject> playOnPanel;
  Ref<GameObject> losePanel;
  Ref<GameObject> pauseMenuPanel;
  Ref<GameObject> windButton;
  /// The "Level cleared!" banner, shown the moment the last enemy breaks and hidden
  /// when the win panel comes; none shows nothing.
  Ref<GameObject> clearedBanner;
  Ref<CamController> gameCam;
  /// The level's sound player (the stars, the stings, the creature's spit); none
  /// plays nothing.
  Ref<SFXManager> sfxManager;

  // Tuning.
  float windingSpeed = 3;
  float stuffCounterInitial = 2;
  float clearSpeed = 0.05f;
  Ref<Transform> togglePointLeft;
  Ref<Transform> togglePointRight;
  TemplateRef shotsRemScoreParticle;
  /// The burst of confetti over the view that comes with the banner.
  TemplateRef clearedEffect;
  /// The shot marker a watched play-on card adds (bonusAmount of them, where the
  /// level's first markers stood); none: the level offers no play-on.
  TemplateRef bonusShotMarker;
  /// The level's name in the language files ("LEVELNAME_STONE_KEEP"), shown on the
  /// entry curtain and in the pause menu; none: the level has no name.
  TextKey levelName;
  /// The idea this level introduces (None: none). Its card shows after the entry the
  /// first time the player meets it, and the turn waits for the card's tap.
  Idea idea = Idea::None;
  Ref<IdeaCard> ideaCard;

  // State.
  bool isWinding = false;
  Ref<GameObject> existingSpit;
  std::vector<Ref<GameObject>> trails;
  int highScore = 0;
  int score = 0;
  int shotsTaken = 0;
  std::vector<Ref<ShotRemaining>> shotsRemaining;
  std::vector<Ref<Structure>> enemies;

  GameState gameState() const { return gameState_; }
  /// Changes the state; a change is traced as {"event":"state","state":"…"}.
  void SetGameState(GameState state);
  int selectedSeason() const { return selectedSeason_; }
  int selectedLevel() const { return selectedLevel_; }
  /// The level's name in the loaded language; "" without a name.
  std::string LevelTitle() const;
  /// Where the level stands in its episode, "Level 1-4" in the loaded language; ""
  /// outside the episodes (season 0, the practice).
  std::string LevelNumberText() const;

  // The turn cycle.
  /// Ends the current turn: hides the fast-forward, time scale back to 1, and the
  /// camera's return to the launcher, whose first steps run within this call.
  void ReturnToPlayer();
  void ClearTrail();
  /// The shot's first hit: the fast-forward button is offered 1 s later.
  void FirstContact();
  /// The creature has fired: from now until the turn ends, the settle countdown waits
  /// for the shot (the projectile not yet made, or still moving inside the level).
  void ShotFired();
  void WindForward();
  void PauseGame();
  void ResumeGame();
  /// Closes the idea card if it is up (and says whether it was).
  bool CloseIdeaCard();

  /// The level's sound player while sounds are on; null while they are muted.
  SFXManager* SoundsOn() const;

  // Score, markers and results.
  void UpdateScore(int val);
  /// Uses up the last shot marker. With none left it only counts the shot.
  void DecreaseShotsRemaining();
  /// The shots the player can still fire, the one in hand included. A shot takes one
  /// marker as the creature charges by itself and one as the touch fires it (and the
  /// last marker alone still gives one), so this is half the markers, rounded up,
  /// counting the marker the charge of the shot in hand has already taken.
  int ShotsLeft() const;
  void SkipPlayOn();
  /// The player takes the play-on offer: the rewarded card is shown in its place.
  void AcceptPlayOn();
  /// Seconds of game time the play-on offer still waits; 0 while none is open.
  float PlayOnSecondsLeft() const;

  void Start() override;
  void Update() override;

  // What the level's pieces report.
  bool ShotInAir() const override { return gameState_ == GameState::Aired; }
  bool TurnSettling() const override { return gameState_ == GameState::StuffHappening; }
  bool Scoring() const override { return gameState_ != GameState::EndScreen; }
  void FirstHit() override;
  void KeepTurnBusy() override;
  void AddScore(int points) override { UpdateScore(points); }
  void EnemyGone(const Structure& enemy) override;
  CamController* LevelCamera() const override;

  /// Points the win panel counts up per frame.
  static constexpr int kCountStep = 250;
  static constexpr int kBonusPerMarker = 5000;
  static constexpr int kCoinsPerStar = 100;
  static constexpr float kPlayOnSeconds = 5;

 private:
  Sequence EntryScreen();
  Sequence ReturnCam();
  Sequence ClearTrailCO();
  Sequence EnableWinding();
  void Evaluate();
  /// Shows the level's idea card unless the player has seen it; the card counts as
  /// seen (and is stored) as it shows.
  void IntroduceIdea();
  bool IdeaCardUp() const;

  void LaunchLosePanel();
  void LaunchWinPanel();
  void SaveLevelResult(int newHighScore, int stars, int newStars);
  Sequence PreLaunchScoreRemainings();
  Sequence CountScore(int finalScore, int scoreToCompare, int savedScore, int savedStarCount);
  Sequence StartPlayOn();
  /// A loss may be offered a play-on instead of the lose panel: once per attempt,
  /// with a rewarded card ready. Returns whether the offer was made.
  bool OfferPlayOn();
  void RewardedCardClosed();
  void TracePlayOn(const char* action);
  void TraceShots();
  /// Shows or hides a scene object that may be left unset.
  static void SetActive(const Ref<GameObject>& object, bool active);
  bool IsIdle() const;
  /// The last enemy has broken: the banner and the confetti, at once, while the world
  /// still settles and before the count.
  void ShowCleared();
  /// The turn's shot is on its way: fired and its projectile not yet made, or made and
  /// not yet at rest (a projectile that left the level is destroyed and counts as none).
  bool ShotUnderWay() const;

  WaitForSeconds quarterSec{0.25f};
  WaitForSeconds oneSec{1};
  WaitForSeconds halfSec{0.5f};
  WaitForSeconds twoSec{2};
  WaitForSeconds trailClearInterval;
  float stuffCounter_ = 0;  // the settle countdown of the turn, in seconds
  int selectedSeason_ = 0;
  int selectedLevel_ = 0;
  GameState gameState_ = GameState::Setup;
  GameState previousState_ = GameState::Setup;
  SequenceHandle playOn;
  bool shotFired_ = false;  // this turn's shot has been fired
  bool hadEnemies_ = false;  // the level started with enemies to clear
  bool clearedShown_ = false;
  bool playOnUsed_ = false;      // this attempt's offer has been made
  bool watchingCard_ = false;    // the offer was taken and its card is up
  double playOnStartedAt_ = 0;   // game time at which the offer opened
  std::vector<Vec3> markerSlots_;  // where the scene's markers stood at the start
  bool resultFinished_ = false;
  bool traced_ = false;  // the start state has been traced
  bool turnWaitsForCard_ = false;  // the turn is due and waits for the idea card's tap
};

}  // namespace vornik
