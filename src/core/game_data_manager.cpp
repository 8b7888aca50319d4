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
    if (it != texts.end() && !it->second.empty()) return it->second;
  }
  return "Your progress could not be saved.";
}

}  // namespace

std::filesystem::path GameDataManager::SaveFilePath() const {
  return GameFolders(engine()).DataDir() / saveFileName;
}

void GameDataManager::LoadPrefs() {
  PreferenceStore& prefs = engine().GetSubsystem<PlayerPrefs>()->store();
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
  service.Flush();
}

void SetIdeasSeenThisRun(int bits) {
  if (GameManager* gm = GameManager::Instance()) gm->GameDataManager->SetIdeasSeenThisRun(bits);
}

void GameDataManager::MarkIdeaSeen(Idea idea) {
  ideasSeen |= IdeaBit(idea);
  if (ideasThisRun_) *ideasThisRun_ |= IdeaBit(idea);
  SavePrefs();
}

void GameDataManager::LoadFile() {
  const std::filesystem::path path = SaveFilePath();
  saveRefusal_.clear();
  if (int removed = RemoveInterruptedWrites(path))
    Log("Save file: removed " + std::to_string(removed) + " temporary file(s) of an interrupted save");
  StoredFile file = ReadStoredFile(path);
  std::string problem;
  switch (file.state) {
    case StoredFile::State::Missing: return;  // first launch
    case StoredFile::State::Unreadable:
      // Out of reach but perhaps intact: the player's progress stays where it is.
      saveRefusal_ = file.problem;
      Log("Save file not loaded: " + file.problem +
          "; playing with a fresh catalogue, and the file is left as it is and not saved over");
      return;
    case StoredFile::State::TooLarge: problem = file.problem; break;
    case StoredFile::State::Read: {
      Result<GameData> stored = ReadGameData(file.bytes);
      Status inRange = stored ? CheckProgressRanges(*stored) : Status(Error{stored.ErrorMessage()});
      if (inRange) {
        MergeProgress(liveData, *stored);
        return;
      }
      problem = path.string() + ": " + inRange.ErrorMessage();
      break;
    }
  }
  // Keep the damaged file for the player and for us; the next save writes a new one.
  Result<std::filesystem::path> aside = KeepAside(path);
  if (!aside) saveRefusal_ = "the damaged " + path.string() + " could not be kept aside";
  Log("Save file not loaded: " + problem +
      (aside ? "; kept as " + aside->string() : "; " + aside.ErrorMessage() + "; it is not saved over"));
}

void GameDataManager::SaveFile() {
  const std::filesystem::path path = SaveFilePath();
  Result<std::vector<std::uint8_t>> bytes = WriteGameData(liveData);
  Status written = bytes ? Status() : Status(Error{bytes.ErrorMessage()});
  if (written && !saveRefusal_.empty()) written = Error{"not written over: " + saveRefusal_};
  if (written) {
    Result<std::filesystem::path> folder = EnsureFolder(path.parent_path());
    written = folder ? WriteFileAtomic(path, *bytes) : Status(std::move(folder).TakeError());
  }
  if (!written) {
    Log("Save file not written: " + written.ErrorMessage());
    Notice::Of(engine()).Show(SaveFailedText());
    return;
  }
  engine().trace.Emit("save", {{"path", path.string()}, {"bytes", bytes->size()}});
}

}  // namespace vornik
