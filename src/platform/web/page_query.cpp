/*
 * Translates a web page's query string into command-line arguments. PageQueryToArguments cuts it
 * at each "&" and the first "=", decodes both halves and matches the key against a fixed set; the
 * first problem fills the error and ends the walk.
 */
#include "platform/web/page_query.h"

#include <filesystem>

namespace vornik {

namespace {

// Returns -1 for anything but a hex digit, which Decode uses to spot a broken escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// Percent-decoding as forms encode ("+" is a space); a broken escape stays as it is.
std::string Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      // For "%3A" this is 3 * 16 + 10 = 58, a colon, so "1%3A1" becomes "1:1".
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  // Refusing a leading dot rules out "..", and the set below has no slash, so the name cannot lead
  // out of its folder.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-';
    if (!ok) return false;
  }
  return true;
}

PageArguments PageQueryToArguments(const std::string& query, const std::vector<std::string>& playFolders) {
  PageArguments out;
  std::string q = !query.empty() && query[0] == '?' ? query.substr(1) : query;
  size_t at = 0;
  // After the last pair, at is one past the size, which ends the loop; an empty query makes one
  // pass and adds nothing.
  while (at <= q.size() && out.error.empty()) {
    size_t end = q.find('&', at);
    if (end == std::string::npos) end = q.size();
    std::string pair = q.substr(at, end - at);
    at = end + 1;
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    // Split first and decoded afterwards, so an encoded "&" or "=" stays part of its value.
    const std::string key = Decode(pair.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : Decode(pair.substr(eq + 1));
    if (key == "trace" || key == "stats") {
      if (value.empty() || value == "1" || value == "true" || value == "yes") out.arguments.push_back("--" + key);
      else if (value != "0" && value != "false" && value != "no")
        out.error = "the page address: " + key + "=" + value + ": expected 1 or 0";
    } else if (key == "level" || key == "seconds" || key == "seed" || key == "lang") {
      // The value is passed on unchecked, even when empty, as an argument of its own.
      out.arguments.push_back("--" + key);
      out.arguments.push_back(value);
    } else if (key == "input") {
      if (!IsPlainFileName(value)) {
        out.error = "the page address: input=" + value + ": expected the name of a play file, such as level_1_1.input";
        break;
      }
      std::string found;
      for (const std::string& folder : playFolders) {
        std::filesystem::path file = std::filesystem::path(folder) / value;
        // With an error code, a folder that does not exist counts as having no such file instead
        // of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
          found = file.string();
          break;
        }
      }
      if (found.empty()) {
        std::string where;
        for (const std::string& folder : playFolders) where += (where.empty() ? "" : " or ") + folder;
        out.error = "the page address: input=" + value + ": no such play in " + where;
        break;
      }
      out.arguments.push_back("--input");
      out.arguments.push_back(found);
    } else {
      out.error = "the page address: unknown setting \"" + key + "\" (known: level, input, seconds, trace, seed, lang, stats)";
    }
  }
  // Arguments gathered before an error are still in the result, so callers must look at the error
  // first.
  return out;
}

}  // namespace vornik
