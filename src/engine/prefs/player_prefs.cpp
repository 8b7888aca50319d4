/*
 * Opens the running game's preference store on first use and saves it on request. store() finds
 * the configuration folder, clears leftover temporary files while holding the folder lock, then
 * loads; Flush() goes through store() too, so it can be the first call. Problems met while reading
 * or saving are logged, not thrown, and Flush() also reports them by returning false.
 */
#include "engine/prefs/player_prefs.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/folder_lock.h"

namespace vornik {

VORNIK_SUBSYSTEM(PlayerPrefs);

namespace {
constexpr const char* kPreferencesFile = "preferences.txt";
}

DataFolder GameFolders(const Engine& engine) {
  std::optional<std::filesystem::path> override;
  if (engine.application.dataDirectoryOverride) override = *engine.application.dataDirectoryOverride;
  Result<DataFolder> folders = DataFolder::Resolve(DataFolderDef::FromEnvironment(override));
  if (folders) return *folders;
  Log("Data folder: " + folders.ErrorMessage() + "; using the working directory");
  DataFolderDef here;
  here.overrideDir = std::filesystem::current_path();
  return *DataFolder::Resolve(here);
}

PreferenceStore& PlayerPrefs::store() {
  if (!store_) {
    store_ = std::make_unique<PreferenceStore>(GameFolders(engine_).ConfigDir() / kPreferencesFile);
    const std::filesystem::path folder = store_->File().parent_path();
    std::error_code ec;
    // On a first launch the folder may not exist yet; then there is nothing to clear, and reading
    // does not create it.
    if (std::filesystem::is_directory(folder, ec)) {
      // Another game on the same folder may be writing: its temporary file is not an
      // interrupted write's, so they are cleared only in this game's turn.
      Result<FolderLock> turn = FolderLock::Take(folder);
      if (!turn) {
        Log("Preferences: " + turn.ErrorMessage() + "; reading them without waiting");
      } else if (int removed = RemoveInterruptedWrites(store_->File())) {
        Log("Preferences: removed " + std::to_string(removed) + " temporary file(s) of an interrupted write");
      }
    }
    if (auto problem = store_->Load()) Log(*problem);
  }
  return *store_;
}

bool PlayerPrefs::Flush() {
  PreferenceStore& s = store();
  Status written;
  // The folder has to exist before its lock can be taken. Both results are declared in the if
  // chain, so the lock is still held in the final else, while the store writes.
  if (Result<std::filesystem::path> folder = EnsureFolder(s.File().parent_path()); !folder) {
    written = std::move(folder).TakeError();
  } else if (Result<FolderLock> turn = FolderLock::Take(*folder); !turn) {
    written = std::move(turn).TakeError();
  } else {
    written = s.Flush();
  }
  if (!written) {
    Log("Preferences not saved: " + written.ErrorMessage());
    return false;
  }
  engine_.trace.Emit("prefs", {{"path", s.File().string()}});
  return true;
}

}  // namespace vornik
