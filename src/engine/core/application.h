#pragma once
// What the game asks of the platform it runs on: the frame-rate target and the
// screen-sleep setting (the front-end honours them; headless only records them), the
// system's preferred languages, opening links, and where the data folder is.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vornik {

/// Why a link must not be opened, or empty when it may be: it must be an https: link
/// with a host, or a mailto: link with an address, of printable ASCII without blanks
/// (as a link written out in full is) and at most 2048 characters long.
std::string LinkRefusal(const std::string& url);

/// Screen sleep time-out value meaning "never dim or sleep while the game runs".
constexpr int kSleepTimeoutNeverSleep = -1;

class Application {
 public:
  /// Frames per second the front-end aims at; -1 for the platform's default.
  int targetFrameRate = -1;
  /// Seconds of inactivity before the screen dims; kSleepTimeoutNeverSleep for never.
  int sleepTimeout = -2;
  /// --data-dir: saves and preferences live in this folder instead of the user's.
  std::optional<std::string> dataDirectoryOverride;
  /// --lang: a language code ("de", "pt_BR") used instead of the system's.
  std::optional<std::string> languageOverride;

  /// The system's preferred locales, most preferred first ("de_DE.UTF-8", "en").
  /// The desktop front-end installs its own source; the default reads the POSIX
  /// environment (LC_ALL, then LC_MESSAGES, then LANG).
  std::vector<std::string> PreferredLocales() const {
    if (preferredLocales) return preferredLocales();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (value && *value) return {value};
    }
    return {};
  }
  std::function<std::vector<std::string>()> preferredLocales;

  /// Opens a link in the user's browser (front-end); without an opener (headless, or
  /// a run played from a script) it records and logs it instead. Only
  /// a link LinkRefusal accepts is opened, and the opener gets it whole as one
  /// argument (never through a shell); any other is refused with a log line.
  void OpenURL(const std::string& url);
  std::function<void(const std::string&)> openUrl;
  /// The links opened, in order (refused ones are not among them).
  std::vector<std::string> openedUrls;
};

}  // namespace vornik
