#pragma once
// File helpers for the game's persistent files (save file, preferences). A write
// either replaces the whole file or leaves the old one as it was; a damaged file is
// renamed aside, never deleted and never overwritten.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/io/result.h"

namespace vornik {

using Bytes = std::vector<std::uint8_t>;

/// True when a regular file (or a link to one) exists at path.
bool FileExists(const std::filesystem::path& path);

/// Reads the whole file. The error names the file and the system's reason.
Result<Bytes> ReadFile(const std::filesystem::path& path);

/// Replaces path with bytes atomically: writes a temporary file in the same folder,
/// flushes it to the disk, renames it over path and flushes the folder. On any
/// failure the temporary file is removed and the old file is untouched. The folder
/// must exist.
Status WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Removes what an interrupted WriteFileAtomic of path left beside it (its temporary
/// files, ".<name>.tmp-XXXXXX"): called at start-up, before the file is read, when no
/// write of it can be under way. Returns how many were removed.
int RemoveInterruptedWrites(const std::filesystem::path& path);

/// Renames a damaged file to "<name>.damaged-YYYYMMDD-HHMMSS" (UTC, so that names
/// sort in time order whatever the time zone), adding "-1", "-2", ... when that
/// name is taken. An existing file is never replaced. Returns the new path.
Result<std::filesystem::path> KeepAside(
    const std::filesystem::path& path,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace vornik
