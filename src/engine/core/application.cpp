/*
 * Decides whether a link may be opened and passes an accepted one to the installed opener. OpenURL
 * asks LinkRefusal first: an empty answer lets the link through, any other text is the reason
 * written to the log.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace vornik {
namespace {

constexpr std::size_t kMaxLinkLength = 2048;

// Whether text starts with prefix, ignoring the case of ASCII letters (a scheme is
// case-insensitive).
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  // Only the text is lowered, so the prefix must be given in lower case. The length test comes
  // first because std::equal reads as many characters of text as the prefix has.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

}  // namespace

std::string LinkRefusal(const std::string& url) {
  if (url.empty()) return "the link is empty";
  if (url.size() > kMaxLinkLength) return "the link is longer than " + std::to_string(kMaxLinkLength) + " characters";
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return "the link holds a blank, a control character or a non-ASCII byte";
  }
  if (StartsWithNoCase(url, "https://")) {
    const std::string rest = url.substr(8);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return "the link names no host";
    return {};
  }
  if (StartsWithNoCase(url, "mailto:")) {
    if (url.size() == 7) return "the link names no address";
    return {};
  }
  return "only https: and mailto: links are opened";
}

void Application::OpenURL(const std::string& url) {
  const std::string refusal = LinkRefusal(url);
  if (!refusal.empty()) {
    std::string shown = url.size() > 200 ? url.substr(0, 200) + "..." : url;
    // A refused link may hold control characters; a line break among them would split the log
    // entry.
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    Log("Link not opened: " + refusal + ": \"" + shown + "\"");
    return;
  }
  openedUrls.push_back(url);
  if (openUrl) openUrl(url);
  else Log("Link not opened in a scripted run: " + url);
}

}  // namespace vornik
