#pragma once
// Where the game keeps its files: the persistent data folder (save file) and the
// configuration folder (preferences), after the XDG base-directory rules. An
// override folder (the --data-dir flag) takes the place of both.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/io/result.h"

namespace vornik {

/// The inputs of the folder choice, kept apart from the process environment so that
/// tests can resolve folders without touching the home directory.
struct DataFolderDef {
  std::optional<std::filesystem::path> overrideDir;  ///< --data-dir DIR
  std::string xdgDataHome;                           ///< $XDG_DATA_HOME, may be empty
  std::string xdgConfigHome;                         ///< $XDG_CONFIG_HOME, may be empty
  std::string home;                                  ///< $HOME, may be empty

  /// Reads XDG_DATA_HOME, XDG_CONFIG_HOME and HOME from the environment.
  static DataFolderDef FromEnvironment(std::optional<std::filesystem::path> overrideDir);
};

/// The two resolved folders. Resolving creates nothing; Ensure* create a folder (with
/// its parents) the first time it is needed.
class DataFolder {
 public:
  /// "$XDG_DATA_HOME/vornik" (or "~/.local/share/vornik") and "$XDG_CONFIG_HOME/vornik"
  /// (or "~/.config/vornik"); both the override folder when one is given. A relative
  /// XDG value is ignored, as the XDG rules say. Fails when no rule gives a folder.
  static Result<DataFolder> Resolve(const DataFolderDef& def);

  const std::filesystem::path& DataDir() const { return dataDir_; }
  const std::filesystem::path& ConfigDir() const { return configDir_; }

  /// Creates the data folder if needed and returns it.
  Result<std::filesystem::path> EnsureDataDir() const;
  /// Creates the configuration folder if needed and returns it.
  Result<std::filesystem::path> EnsureConfigDir() const;

 private:
  DataFolder(std::filesystem::path dataDir, std::filesystem::path configDir)
      : dataDir_(std::move(dataDir)), configDir_(std::move(configDir)) {}

  std::filesystem::path dataDir_;
  std::filesystem::path configDir_;
};

/// Creates folder and its parents if needed; the error names the folder.
Result<std::filesystem::path> EnsureFolder(const std::filesystem::path& folder);

}  // namespace vornik
