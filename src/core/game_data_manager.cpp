#include "core/game_data_manager.h"

#include "core/progress/merge_progress.h"
#include "core/progress/progress_file.h"
#include "core/progress_fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/prefs/player_prefs.h"

namespace vornik {

VORNIK_COMPONENT(GameDataManager, VORNIK_FIELD(autoAim).Range(0, 1), VORNIK_FIELD(muteSound).Range(0, 1),
                 VORNIK_FIELD(muteMusic).Range(0, 1), VORNIK_FIELD(disableEffects).Range(0, 1),
                 VORNIK_FIELD(micSensPref).Range(0, 1000), VORNIK_FIELD(rateCompleted).Range(0, 1),
                 VORNIK_FIELD(voiceControl), VORNIK_FIELD(saveFileName).Required(), VORNIK_FIELD(liveData));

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
  service.Flush();
}

void GameDataManager::LoadFile() {
  const std::filesystem::path path = SaveFilePath();
  if (int removed = RemoveInterruptedWrites(path))
    Log("Save file: removed " + std::to_string(removed) + " temporary file(s) of an interrupted save");
  if (!FileExists(path)) return;  // first launch
  Result<Bytes> bytes = ReadFile(path);
  std::string problem;
  if (!bytes) {
    problem = bytes.ErrorMessage();
  } else {
    Result<GameData> stored = ReadGameData(*bytes);
    if (stored) {
      MergeProgress(liveData, *stored);
      return;
    }
    problem = path.string() + ": " + stored.ErrorMessage();
  }
  // Keep the damaged file for the player and for us; the next save writes a new one.
  Result<std::filesystem::path> aside = KeepAside(path);
  Log("Save file not loaded: " + problem + (aside ? "; kept as " + aside->string() : "; " + aside.ErrorMessage()));
}

void GameDataManager::SaveFile() {
  const std::filesystem::path path = SaveFilePath();
  Result<std::vector<std::uint8_t>> bytes = WriteGameData(liveData);
  Status written = bytes ? Status() : Status(Error{bytes.ErrorMessage()});
  if (written) {
    Result<std::filesystem::path> folder = EnsureFolder(path.parent_path());
    written = folder ? WriteFileAtomic(path, *bytes) : Status(std::move(folder).TakeError());
  }
  if (!written) {
    Log("Save file not written: " + written.ErrorMessage());
    return;
  }
  engine().trace.Emit("save", {{"path", path.string()}, {"bytes", bytes->size()}});
}

}  // namespace vornik
