#pragma once
// The game's files in the browser: the data folder is a folder of Emscripten's file
// system backed by the browser's IndexedDB. The page loads it before the game starts;
// after each file the game writes (atomically, as on the desktop) the folder is stored
// back, one store at a time, so that progress survives a reload or a closed tab.
namespace vornik {

/// The folder the page mounts on the browser's storage.
inline constexpr const char* kBrowserDataFolder = "/vornik";

/// Stores the data folder after every change the game makes to its files.
void StoreDataFolderAfterWrites();

}  // namespace vornik
