#include "core/game_data_manager.h"

#include "core/game_manager.h"
#include "core/locale/locale_manager.h"
#include "core/progress/merge_progress.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_ranges.h"
#include "core/progress_fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/notice.h"
#include "engine/io/files.h"
#include "engine/io/folder_lock.h"
#include "engine/prefs/player_prefs.h"

namespace vornik {

VORNIK_COMPONENT(GameDataManager, VORNIK_FIELD(autoAim).Range(0, 1), VORNIK_FIELD(muteSound).Range(0, 1),
                 VORNIK_FIELD(muteMusic).Range(0, 1), VORNIK_FIELD(disableEffects).Range(0, 1),
                 VORNIK_FIELD(micSensPref).Range(0, 1000), VORNIK_FIELD(rateCompleted).Range(0, 1),
                 VORNIK_FIELD(voiceControl), VORNIK_FIELD(ideasSeen), VORNIK_FIELD(aimGuide).Range(0, 1),
                 VORNIK_FIELD(saveFileName).Required(), VORNIK_FIELD(liveData));

namespace {

// The save-failure notice in the player's language (the label key every language file
// holds); English before a language is chosen or in content without the key.
std::string SaveFailedText() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->LocaleManager && gm->LocaleManager->loadedLanguage) {
    const auto& texts = gm->LocaleManager->loadedLanguage->texts;
    auto it = texts.find("NOTICE_SAVE_FAILED");
    // An empty text counts as a missing one, so the player gets the English line and not a blank
    // notice.
    if (it != texts.end() && !it->second.empty()) return it->second;
  }
  return "Your progress could not be saved.";
}

}  // namespace

std::filesystem::path GameDataManager::SaveFilePath() const {
  return GameFolders(engine()).DataDir() / saveFileName;
}

namespace {

// The values the game writes under each key it checks; anything else is a damaged
// file. The integer switches are not checked: every stored value has a meaning
// ("not 0" or "equal to 1" is on, as each reader says). The sensitivity is set by a
// slider from 0 to 100, and a value beyond it (NaN, infinite, huge) would silence
// voice control for good.
const PreferenceRange kPreferenceRanges[] = {
    {"micSensPref", true, 0, 100},
};

}  // namespace

void GameDataManager::LoadPrefs() {
  PreferenceStore& prefs = engine().GetSubsystem<PlayerPrefs>()->store();
  if (auto problem = prefs.KeepAsideIfOutOfRange(kPreferenceRanges)) Log(*problem);
  autoAim = prefs.GetInt("autoAim", 0);
  muteMusic = prefs.GetInt("muteMusic", 0);
  muteSound = prefs.GetInt("muteSound", 0);
  disableEffects = prefs.GetInt("disableEffects", 0);
  micSensPref = prefs.GetFloat("micSensPref", 60);
  rateCompleted = prefs.GetInt("rateCompleted", 0);
  voiceControl = prefs.GetInt("voiceControl", 0);
  ideasSeen = prefs.GetInt("ideasSeen", 0);
  aimGuide = prefs.GetInt("aimGuide", 1);
}

void GameDataManager::SavePrefs() {
  PlayerPrefs& service = *engine().GetSubsystem<PlayerPrefs>();
  PreferenceStore& prefs = service.store();
  prefs.SetInt("autoAim", autoAim);
  prefs.SetInt("muteMusic", muteMusic);
  prefs.SetInt("muteSound", muteSound);
  prefs.SetInt("disableEffects", disableEffects);
  prefs.SetFloat("micSensPref", micSensPref);
  prefs.SetInt("rateCompleted", rateCompleted);
  prefs.SetInt("voiceControl", voiceControl);
  prefs.SetInt("ideasSeen", ideasSeen);
  prefs.SetInt("aimGuide", aimGuide);
  if (!service.Flush()) Notice::Of(engine()).Show(SaveFailedText());
}

void SetIdeasSeenThisRun(int bits) {
  if (GameManager* gm = GameManager::Instance()) gm->GameDataManager->SetIdeasSeenThisRun(bits);
}

void GameDataManager::MarkIdeaSeen(Idea idea) {
  ideasSeen |= IdeaBit(idea);
  if (ideasThisRun_) *ideasThisRun_ |= IdeaBit(idea);
  SavePrefs();
}

std::optional<GameData> GameDataManager::ReadStored(const std::filesystem::path& path, const std::string& notLoaded) {
  StoredFile file = ReadStoredFile(path);
  std::string problem;
  switch (file.state) {
    case StoredFile::State::Missing: return std::nullopt;  // first launch
    case StoredFile::State::Unreadable:
      // Out of reach but perhaps intact: the player's progress stays where it is.
      saveRefusal_ = file.problem;
      Log(notLoaded + file.problem +
          "; playing with a fresh catalogue, and the file is left as it is and not saved over");
      return std::nullopt;
    case StoredFile::State::TooLarge: problem = file.problem; break;
    case StoredFile::State::Read: {
      Result<GameData> stored = ReadGameData(file.bytes);
      Status inRange = stored ? CheckProgressRanges(*stored) : Status(Error{stored.ErrorMessage()});
      if (inRange) return std::move(*stored);
      problem = path.string() + ": " + inRange.ErrorMessage();
      break;
    }
  }
  // Keep the damaged file for the player and for us; the next save writes a new one.
  Result<std::filesystem::path> aside = KeepAside(path);
  if (!aside) saveRefusal_ = "the damaged " + path.string() + " could not be kept aside";
  Log(notLoaded + problem +
      (aside ? "; kept as " + aside->string() : "; " + aside.ErrorMessage() + "; it is not saved over"));
  return std::nullopt;
}

void GameDataManager::LoadFile() {
  const std::filesystem::path path = SaveFilePath();
  saveRefusal_.clear();
  synced_ = {liveData.coins, liveData.marshmellows};
  std::error_code ec;
  std::optional<FolderLock> turn;
  if (std::filesystem::is_directory(path.parent_path(), ec)) {  // none yet at the first launch
    // Another game on the same folder may be saving: its temporary file is not an
    // interrupted write's, so they are cleared only in this game's turn.
    Result<FolderLock> taken = FolderLock::Take(path.parent_path());
    if (!taken) {
      Log("Save file: " + taken.ErrorMessage() + "; reading it without waiting");
    } else {
      turn.emplace(std::move(*taken));
      if (int removed = RemoveInterruptedWrites(path))
        Log("Save file: removed " + std::to_string(removed) + " temporary file(s) of an interrupted save");
    }
  }
  if (std::optional<GameData> stored = ReadStored(path, "Save file not loaded: ")) {
    MergeProgress(liveData, *stored);
    synced_ = {liveData.coins, liveData.marshmellows};
  }
}

void GameDataManager::SaveFile() {
  const std::filesystem::path path = SaveFilePath();
  Status written = saveRefusal_.empty() ? Status() : Status(Error{"not written over: " + saveRefusal_});
  std::size_t size = 0;
  if (written) {
    Result<std::filesystem::path> folder = EnsureFolder(path.parent_path());
    if (!folder) written = std::move(folder).TakeError();
  }
  if (written) {
    // In this game's turn with the folder, what another game saved since this one
    // last looked is folded in first, so that every game's results land.
    Result<FolderLock> turn = FolderLock::Take(path.parent_path());
    if (!turn) written = std::move(turn).TakeError();
    std::optional<GameData> stored;
    if (written) stored = ReadStored(path, "Save file not merged: ");
    if (written && !saveRefusal_.empty()) written = Error{"not written over: " + saveRefusal_};
    if (written && stored) MergeStoredProgress(liveData, *stored, synced_);
    Result<std::vector<std::uint8_t>> bytes = WriteGameData(liveData);
    if (written && !bytes) written = Error{bytes.ErrorMessage()};
    if (written) written = WriteFileAtomic(path, *bytes);
    if (written) {
      size = bytes->size();
      synced_ = {liveData.coins, liveData.marshmellows};
    }
  }
  if (!written) {
    Log("Save file not written: " + written.ErrorMessage());
    Notice::Of(engine()).Show(SaveFailedText());
    return;
  }
  engine().trace.Emit("save", {{"path", path.string()}, {"bytes", size}});
}

}  // namespace vornik
