#pragma once
// The player's progress (the level catalogue with the results in it, kept in the save
// file) and preferences (kept in the preference store).
#include <filesystem>
#include <optional>
#include <string>

#include "core/idea.h"
#include "core/progress/game_data.h"
#include "core/progress/merge_progress.h"
#include "engine/core/component.h"

namespace vornik {

class GameDataManager : public Component {
 public:
  // Preferences, loaded by LoadPrefs and stored by SavePrefs.
  int autoAim = 0;
  int muteSound = 0;
  int muteMusic = 0;
  int disableEffects = 0;
  float micSensPref = 60;
  int rateCompleted = 0;
  /// Playing by voice (off unless the player turns it on); stored after the six
  /// original keys so that their order stays.
  int voiceControl = 0;
  /// The ideas whose card the player has been shown, one bit per Idea (IdeaBit);
  /// stored after voiceControl.
  int ideasSeen = 0;
  /// The aim guide's dotted line while charged (on unless the player turns it off);
  /// stored after ideasSeen.
  int aimGuide = 1;

  /// Sound effects are on (muteSound is 0); music follows muteMusic on its own.
  bool SoundsOn() const { return muteSound == 0; }
  /// Particle effects are on (disableEffects is 0).
  bool EffectsOn() const { return disableEffects == 0; }

  /// The idea counts as introduced in this run: its card has been shown to the player
  /// (ideasSeen), or the run says so (SetIdeasSeenThisRun).
  bool IdeaSeen(Idea idea) const { return (IdeasSeenThisRun() & IdeaBit(idea)) != 0; }
  /// The card of `idea` is being shown: it counts as seen from now on, stored at once.
  void MarkIdeaSeen(Idea idea);
  /// This run treats exactly the ideas of `bits` as introduced, whatever the store
  /// holds (a play script made on another profile replays the same way); cards shown
  /// in the run add to them. The store only ever gains ideas.
  void SetIdeasSeenThisRun(int bits) { ideasThisRun_ = bits; }
  /// The ideas this run treats as introduced.
  int IdeasSeenThisRun() const { return ideasThisRun_.value_or(ideasSeen); }

  /// File name of the save file inside the data folder.
  std::string saveFileName = "progress.dat";
  /// The live catalogue: authored in the first scene, merged with the save file.
  GameData liveData;

  // The catalogue's answers; a season or level past its end throws std::out_of_range.
  const Season& SeasonAt(int season) const { return liveData.seasons.at(static_cast<size_t>(season)); }
  Season& SeasonAt(int season) { return liveData.seasons.at(static_cast<size_t>(season)); }
  const Level& LevelAt(int season, int level) const { return SeasonAt(season).levels.at(static_cast<size_t>(level)); }
  Level& LevelAt(int season, int level) { return SeasonAt(season).levels.at(static_cast<size_t>(level)); }
  /// Whether `season` has a level after `level`.
  bool HasLevelAfter(int season, int level) const {
    return static_cast<size_t>(level + 1) < SeasonAt(season).levels.size();
  }

  /// Reads the preferences (a missing key gives its default).
  void LoadPrefs();
  /// Writes the preferences and flushes the store to disk.
  void SavePrefs();
  /// Merges the save file's progress into liveData, after removing the temporary files
  /// of interrupted saves (in this game's turn with the data folder: see SaveFile). No file: nothing changes. A damaged file (also one beyond
  /// the size limit or with a value out of its range) is renamed aside (kept); a file
  /// that exists but cannot be read (no permission, a folder in its place) is left
  /// where it is and never saved over, nor is a damaged file that could not be kept
  /// aside. Each case is logged and liveData keeps its authored values.
  void LoadFile();
  /// Writes liveData to the save file atomically; a failure is logged, shown to the
  /// player as a one-line notice, and the old file stays as it was. Games that share
  /// a data folder take turns (FolderLock): in its turn a game first folds into
  /// liveData what another saved since this one last read or wrote the file (the
  /// better result of each level, the coins both earned; see MergeStoredProgress),
  /// so that every win lands. A damaged file found then is kept aside as at start-up.
  void SaveFile();

  std::filesystem::path SaveFilePath() const;

 private:
  // The progress in the save file at path, checked; none when there is no file or it
  // cannot be used (then logged after notLoaded, a damaged file kept aside, and
  // saveRefusal_ set when the file must not be written over).
  std::optional<GameData> ReadStored(const std::filesystem::path& path, const std::string& notLoaded);

  std::string saveRefusal_;  // why SaveFile must not write over the file; empty: it may
  std::optional<int> ideasThisRun_;
  Currencies synced_;        // the currencies as this game last found them in the file
};

/// The launched game's SetIdeasSeenThisRun (before the level's first frame); nothing
/// without a game core.
void SetIdeasSeenThisRun(int bits);

}  // namespace vornik
