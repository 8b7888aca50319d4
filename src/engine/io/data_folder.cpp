/*
 * Turns an override folder, or the XDG and HOME values, into a data path and a configuration path
 * without touching the disk. FromEnvironment gathers the inputs and Resolve chooses from them
 * alone. EnsureFolder does the creating and reports failure as an Error value.
 */
#include "engine/io/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace vornik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "vornik";

// An unset variable and an empty one give the same result, which BaseFolder treats as absent.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The XDG folder if its variable holds an absolute path, else home/fallback.
std::optional<fs::path> BaseFolder(const std::string& xdg, const std::string& home,
                                   const fs::path& fallback) {
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg);
  if (!home.empty()) return fs::path(home) / fallback;
  return std::nullopt;
}

}  // namespace

DataFolderDef DataFolderDef::FromEnvironment(std::optional<fs::path> overrideDir) {
  return DataFolderDef{std::move(overrideDir), Env("XDG_DATA_HOME"), Env("XDG_CONFIG_HOME"),
                       Env("HOME")};
}

Result<DataFolder> DataFolder::Resolve(const DataFolderDef& def) {
  if (def.overrideDir) {
    if (def.overrideDir->empty()) return Error{"the data folder given is an empty path"};
    // The override is used as it stands, with no application folder appended.
    return DataFolder(*def.overrideDir, *def.overrideDir);
  }
  auto data = BaseFolder(def.xdgDataHome, def.home, fs::path(".local") / "share");
  auto config = BaseFolder(def.xdgConfigHome, def.home, ".config");
  // HOME may be missing only if both XDG values are absolute paths; one of them is not enough.
  if (!data || !config) {
    return Error{"no folder for the game's files: HOME is not set; use --data-dir DIR"};
  }
  return DataFolder(*data / kAppFolder, *config / kAppFolder);
}

Result<fs::path> DataFolder::EnsureDataDir() const { return EnsureFolder(dataDir_); }

Result<fs::path> DataFolder::EnsureConfigDir() const { return EnsureFolder(configDir_); }

Result<fs::path> EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  // A folder that already exists is no error here, so repeated calls succeed.
  fs::create_directories(folder, ec);
  if (ec) return Error{"cannot create the folder " + folder.string() + ": " + ec.message()};
  if (!fs::is_directory(folder, ec)) {
    return Error{"cannot use " + folder.string() + " as a folder: it is not a directory"};
  }
  return folder;
}

}  // namespace vornik
