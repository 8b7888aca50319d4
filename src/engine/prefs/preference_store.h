#pragma once
// The player's preferences: a key-value store of 32-bit integers and floats, kept
// in memory and written to one text file on Flush.
//
// File format (UTF-8 text, one entry a line, sorted by key):
//   vornik-preferences 1
//   <key> int <decimal int32>
//   <key> float <shortest decimal that reads back as the same float, or nan/inf/-inf>
// Keys are written with "\\" for a backslash and "\xHH" for every byte that is
// not a printable ASCII character other than space, so a key never holds a space or
// a line break.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "engine/io/result.h"

namespace vornik {

/// What a key must hold when the file has it: an integer or a float from min to max.
struct PreferenceRange {
  std::string key;
  bool isFloat = false;
  double min = 0;
  double max = 0;
};

class PreferenceStore {
 public:
  /// A store kept in file (e.g. "<config folder>/preferences.txt"); empty until Load.
  explicit PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

  /// Replaces the contents with the file's. A missing file is the first launch: the
  /// store stays empty and nothing is reported. A damaged file (also one beyond the
  /// size limit) is kept aside (KeepAside); a file that exists but cannot be read (no
  /// permission, a folder in its place) is left where it is and Flush never writes over
  /// it, nor over a damaged file that could not be kept aside. In each of these cases the
  /// store stays empty (every key reads its default) and the message to log is
  /// returned: it names the file (and line), what was wrong and where the file went.
  std::optional<std::string> Load();

  /// Checks the values Load brought against ranges (keys not listed are not checked).
  /// A value outside its range (NaN and infinities included) or of the other kind was
  /// not written by the game: the file counts as damaged, as in Load (kept aside, or
  /// never written over if it cannot be), and the store is emptied so that every key
  /// reads its default. Returns the message to log, naming the file, the key and the
  /// value; none when every value is in range.
  std::optional<std::string> KeepAsideIfOutOfRange(std::span<const PreferenceRange> ranges);

  /// The integer under key, or defaultValue if key is missing or holds a float.
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
  /// The float under key, or defaultValue if key is missing or holds an integer.
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  void SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }
  void SetFloat(const std::string& key, float value) { values_[key] = value; }
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key) { values_.erase(key); }

  /// Writes every entry to the file atomically (creating its folder if needed). On
  /// failure the old file is untouched and the error names the file. Refused after a
  /// Load that had to leave the file where it was.
  Status Flush() const;

  const std::filesystem::path& File() const { return file_; }
  /// The file's text for the current entries.
  std::string Serialize() const;

 private:
  // Keeps the damaged file aside (problem says why) and empties the store; returns the
  // message to log.
  std::string SetAsideDamaged(const std::string& problem);

  std::filesystem::path file_;
  std::map<std::string, std::variant<std::int32_t, float>> values_;
  std::optional<std::string> keepOff_;  // why Flush must not write over the file
};

}  // namespace vornik
