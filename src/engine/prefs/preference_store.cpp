/*
 * Turns the preference map into text and back, and decides when the file on disk may be replaced.
 * Load adopts the parsed entries only if the whole text is good; otherwise the store stays empty.
 * When a bad file has to stay in place, keepOff_ records why, and Flush refuses until a later Load
 * resets it. Serialize and Parse must change together, because what one writes the other reads at
 * the next start.
 */
#include "engine/prefs/preference_store.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/io/data_folder.h"
#include "engine/io/files.h"

namespace vornik {
namespace {

constexpr std::string_view kHeader = "vornik-preferences 1";

// Space (0x20) is not plain, so an escaped key contains none and the first space in a line ends
// the key.
bool IsPlain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '\\'; }

std::string EscapeKey(const std::string& key) {
  std::string out;
  // The bytes must be unsigned here: a negative char would be widened to int and printed by %02x
  // as eight digits instead of two.
  for (unsigned char c : key) {
    if (IsPlain(c)) {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes EscapeKey, and gives nothing for a backslash that starts neither escape. In "a\x20b" the
// backslash is at 1, the digits give 2 * 16 + 0 = 32, a space, and i moves to 4 so that the loop
// goes on at "b".
std::optional<std::string> UnescapeKey(std::string_view text) {
  std::string key;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      key += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      key += '\\';
      i += 1;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      key += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return key;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale. It adds no terminating zero, so the string is built up to the returned end
// pointer.
std::string FloatText(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, f).ptr);
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, so the end is checked as well:
  // "12abc" fails here, and 2147483648 fails as an int32 through ec.
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& value) {
  if (text == "nan") return value = std::numeric_limits<float>::quiet_NaN(), true;
  if (text == "inf") return value = std::numeric_limits<float>::infinity(), true;
  if (text == "-inf") return value = -std::numeric_limits<float>::infinity(), true;
  // from_chars also accepts other spellings such as "infinity"; this filter leaves the three words
  // above as the only non-numeric values.
  if (text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
  return ParseNumber(text, value);
}

using Entries = std::map<std::string, std::variant<std::int32_t, float>>;

// Parses the whole text; the error is "N: ..." for the first line N at fault.
Result<Entries> Parse(std::string_view text) {
  Entries entries;
  std::size_t lineNumber = 0;
  bool header = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // A file cut off in mid-line must not pass: "score int 1234" cut to "score int 12" would
    // otherwise read as a valid, wrong number. The line is not counted yet, hence the + 1.
    if (end == std::string_view::npos) {
      return Error{std::to_string(lineNumber + 1) + ": the last line has no line end"};
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    ++lineNumber;
    auto fail = [&](const std::string& what) {
      return Error{std::to_string(lineNumber) + ": " + what};
    };
    if (!header) {
      if (line != kHeader) return fail("expected \"" + std::string(kHeader) + "\"");
      header = true;
      continue;
    }
    std::size_t s1 = line.find(' ');
    // A missing first space is passed on as npos, so one check covers both. For "score int 7" the
    // spaces are at 5 and 9, the type is the 3 characters from 6, and the value is "7".
    std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
    if (s2 == std::string_view::npos) return fail("expected \"<key> int|float <value>\"");
    auto key = UnescapeKey(line.substr(0, s1));
    if (!key) return fail("expected a key (\\\\ and \\xHH are the only escapes)");
    std::string_view type = line.substr(s1 + 1, s2 - s1 - 1);
    std::string_view value = line.substr(s2 + 1);
    std::variant<std::int32_t, float> parsed;
    if (type == "int") {
      std::int32_t v = 0;
      if (!ParseNumber(value, v)) return fail("expected a 32-bit integer after \"int\"");
      parsed = v;
    } else if (type == "float") {
      float v = 0;
      if (!ParseFloat(value, v)) return fail("expected a number after \"float\"");
      parsed = v;
    } else {
      return fail("expected \"int\" or \"float\" after the key");
    }
    // Keys are compared after unescaping, so "a" and "\x61" count as the same key. emplace does
    // not overwrite, and its false result reveals the duplicate.
    if (!entries.emplace(std::move(*key), parsed).second) return fail("the key is given twice");
  }
  // Only an empty text gets here without a header, since any other first line has either matched
  // or returned an error.
  if (!header) return Error{"1: expected \"" + std::string(kHeader) + "\", found an empty file"};
  return entries;
}

}  // namespace

std::optional<std::string> PreferenceStore::Load() {
  // Old values and an old refusal to write are dropped before reading, so every outcome below
  // starts from an empty, writable store.
  values_.clear();
  keepOff_.reset();
  std::string problem;
  StoredFile file = ReadStoredFile(file_);
  switch (file.state) {
    case StoredFile::State::Missing: return std::nullopt;  // the first launch
    case StoredFile::State::Unreadable:
      // Not damaged, only out of reach: the player's file stays as it is.
      keepOff_ = file.problem;
      return file.problem + "; using the default preferences and leaving the file as it is";
    case StoredFile::State::TooLarge: problem = file.problem + "; the file is damaged"; break;
    case StoredFile::State::Read: {
      Result<Entries> entries =
          Parse(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
      if (entries) {
        values_ = std::move(*entries);
        return std::nullopt;
      }
      problem = file_.string() + ":" + entries.ErrorMessage() + "; the file is damaged";
      break;
    }
  }
  return SetAsideDamaged(problem);
}

// Once the file has been moved aside, keepOff_ stays unset and Flush may write a new one. If that
// fails, keepOff_ blocks Flush, so the only copy of the player's data is not overwritten.
std::string PreferenceStore::SetAsideDamaged(const std::string& problem) {
  values_.clear();
  Result<std::filesystem::path> aside = KeepAside(file_);
  if (aside) {
    return problem + "; kept it as " + aside->string() + " and using the default preferences";
  }
  keepOff_ = "the damaged " + file_.string() + " could not be kept aside";
  return problem + "; could not keep it aside (" + aside.ErrorMessage() +
         "); using the default preferences and leaving the file as it is";
}

// Stops at the first value that does not fit, and that one value discards the whole store. Keys
// missing from the store pass.
std::optional<std::string> PreferenceStore::KeepAsideIfOutOfRange(std::span<const PreferenceRange> ranges) {
  for (const PreferenceRange& range : ranges) {
    auto it = values_.find(range.key);
    if (it == values_.end()) continue;
    const auto* f = std::get_if<float>(&it->second);
    // A double holds every int32 and every float exactly, so the range comparison does not round.
    // The kind must match too: int 3 fails a float range of 0 to 10.
    const double value = f ? static_cast<double>(*f) : static_cast<double>(std::get<std::int32_t>(it->second));
    const char* kind = range.isFloat ? "float" : "int";
    // Written so that NaN fails it too.
    const bool fits = (f != nullptr) == range.isFloat && value >= range.min && value <= range.max;
    if (fits) continue;
    // The iterator and f point into values_, so the message has to be complete before
    // SetAsideDamaged clears the map; as its argument, it is.
    return SetAsideDamaged(file_.string() + ": " + EscapeKey(range.key) + " is " +
                           (f ? "float " + FloatText(*f) : "int " + std::to_string(std::get<std::int32_t>(it->second))) +
                           ", expected " + kind + " " + FloatText(static_cast<float>(range.min)) + " to " +
                           FloatText(static_cast<float>(range.max)) + "; the file is damaged");
  }
  return std::nullopt;
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::Serialize() const {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [key, value] : values_) {
    // An entry "high score" holding the integer 120 becomes "high\x20score int 120". The map
    // iterates in key order, so equal contents give equal text.
    text += EscapeKey(key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      text += " int " + std::to_string(*i);
    } else {
      text += " float " + FloatText(std::get<float>(value));
    }
    text += '\n';
  }
  return text;
}

Status PreferenceStore::Flush() const {
  // Checked first, so that a refused Flush does not even create the folder.
  if (keepOff_) return Error{"not written over: " + *keepOff_};
  // A bare file name has no parent path, hence no folder to create.
  if (file_.has_parent_path()) {
    Result<std::filesystem::path> folder = EnsureFolder(file_.parent_path());
    if (!folder) return std::move(folder).TakeError();
  }
  // The span below only points into this string, so it needs a name that outlives the call.
  std::string text = Serialize();
  return WriteFileAtomic(
      file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vornik
