#pragma once
// The running game's preference store: opened from the configuration folder (or the
// --data-dir folder) on first use, kept for the whole run.
#include <filesystem>
#include <memory>

#include "engine/core/subsystem.h"
#include "engine/io/data_folder.h"
#include "engine/prefs/preference_store.h"

namespace vornik {

class Engine;

/// The data and configuration folders of the running game (--data-dir aware). A folder
/// that cannot be resolved falls back to the working directory, with a log line.
DataFolder GameFolders(const Engine& engine);

class PlayerPrefs : public Subsystem {
 public:
  explicit PlayerPrefs(Engine& engine) : engine_(engine) {}

  /// The store, loaded from its file the first time, after removing the temporary
  /// files of interrupted writes (a damaged or unreadable file is logged and the
  /// defaults are used; see PreferenceStore::Load).
  PreferenceStore& store();
  /// Writes the store to disk atomically; logs a failure. Traces {"event":"prefs",…}.
  bool Flush();

 private:
  Engine& engine_;
  std::unique_ptr<PreferenceStore> store_;
};

}  // namespace vornik
