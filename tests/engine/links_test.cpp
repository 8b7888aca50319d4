// Which links the game hands to the system's opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"

namespace vornik {
namespace {

// Feeds links to `Application::OpenURL` on a real Engine and watches where they end up: the
// `openUrl` callback, the "log" events of the trace, and `openedUrls`. With a callback set,
// accepted links must reach it unchanged and in order, while a refused one leaves a single log
// line giving the reason. With no callback, an accepted link goes to the log instead, yet still
// counts in `openedUrls`.
TEST(Links, OnlyHttpsAndMailtoLinksReachTheOpenerWholeAndOthersAreLogged) {
  const char* opened[] = {
      "https://store.vornik.example/app/vornik",
      "HTTPS://store.vornik.example",
      "https://store.vornik.example/search?q=a+b&x=%20#top",
      "mailto:team@vornik.example?subject=Vornik",
  };
  // Each link is paired with text its log line must contain; an empty text marks a link that is
  // opened after all. The last link has 18 + 3000 = 3018 characters.
  const std::pair<std::string, const char*> refused[] = {
      {"http://store.vornik.example", "only https: and mailto: links"},
      {"file:///etc/passwd", "only https: and mailto: links"},
      {"javascript:alert(1)", "only https: and mailto: links"},
      {"--help", "only https: and mailto: links"},
      {"store.vornik.example", "only https: and mailto: links"},
      {"", "the link is empty"},
      {"https://", "no host"},
      {"https:///path", "no host"},
      {"mailto:", "no address"},
      {"https://a.example/ x", "a blank"},
      {"https://a.example/$(reboot);x", ""},  // opened: the opener gets it as one argument, no shell
      {"https://a.example/\nx", "a control character"},
      {"https://a.example/\xc3\xa9", "non-ASCII"},
      {"https://a.example/" + std::string(3000, 'a'), "longer than 2048"},
  };
  Engine engine;
  engine.logToStderr = false;
  std::vector<std::string> handed, logs;
  engine.application.openUrl = [&](const std::string& url) { handed.push_back(url); };
  engine.trace.AddListener([&](const nlohmann::ordered_json& e) {
    if (e["event"] == "log") logs.push_back(e["text"]);
  });
  std::vector<std::string> expected;
  for (const char* url : opened) {
    engine.application.OpenURL(url);
    expected.push_back(url);
  }
  for (const auto& [url, why] : refused) {
    SCOPED_TRACE(url.substr(0, 40));
    // Emptied per link, so the count below covers this link alone.
    logs.clear();
    engine.application.OpenURL(url);
    if (*why == '\0') {
      expected.push_back(url);
      EXPECT_TRUE(logs.empty());
      continue;
    }
    // Fatal on failure, because the checks below read `logs[0]`.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind("Link not opened: ", 0), 0u) << logs[0];
    EXPECT_NE(logs[0].find(why), std::string::npos) << logs[0];
    // Matters for the link containing a line feed, which must not split the log line.
    EXPECT_EQ(logs[0].find('\n'), std::string::npos) << "one line";
  }
  // Five links in call order, four from `opened` and one from `refused`; a refused link that
  // slipped through would break the equality.
  EXPECT_EQ(handed, expected);
  EXPECT_EQ(engine.application.openedUrls, expected);
}

// Without an opener (headless, or a play from a script) a link is logged, not opened.
TEST(Links, WithoutAnOpenerALinkIsLoggedWhole) {
  Engine engine;
  engine.logToStderr = false;
  std::vector<std::string> logs;
  engine.trace.AddListener([&](const nlohmann::ordered_json& e) {
    if (e["event"] == "log") logs.push_back(e["text"]);
  });
  engine.application.OpenURL("https://store.vornik.example/app/vornik");
  EXPECT_EQ(logs, std::vector<std::string>{"Link not opened in a scripted run: https://store.vornik.example/app/vornik"});
  EXPECT_EQ(engine.application.openedUrls, std::vector<std::string>{"https://store.vornik.example/app/vornik"});
}

}  // namespace
}  // namespace vornik
