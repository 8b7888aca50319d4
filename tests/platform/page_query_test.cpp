// The web page's address as the program's arguments.
#include "platform/web/page_query.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vornik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempDir;
using testing::WriteText;

TEST(PageQuery, TurnsTheSettingsIntoTheCommandLineOptions) {
  TempDir plays;
  // The play has to exist on disk, because a name found in none of the folders gives an error
  // instead of arguments.
  WriteText(plays / "level_1_1.input", "at 1.0 tap\n");
  // The options come out in the order of the query. A switch such as trace=1 yields its bare name,
  // while seed=7 yields the name and then its value.
  PageArguments a = PageQueryToArguments("?level=1:1&input=level_1_1.input&seconds=40&trace=1&seed=7&stats=1",
                                         {plays.path().string()});
  EXPECT_EQ(a.error, "");
  EXPECT_THAT(a.arguments, ElementsAre("--level", "1:1", "--input", (plays / "level_1_1.input").string(), "--seconds",
                                       "40", "--trace", "--seed", "7", "--stats"));
}

TEST(PageQuery, SwitchesAndDecoding) {
  // A switch counts as on when it has no value, an empty one or "yes", and "0" or "false" drops it
  // without an error. The empty setting between two ampersands is skipped. For %3A and %5f the
  // decoder takes hex digits of either case.
  struct Case {
    const char* query;
    std::vector<std::string> arguments;
  } cases[] = {
      {"", {}},
      {"?", {}},
      {"trace", {"--trace"}},
      {"trace=0&stats=false", {}},
      {"?trace=yes&&stats=", {"--trace", "--stats"}},
      {"level=1%3A2", {"--level", "1:2"}},
      {"lang=pt%5fBR", {"--lang", "pt_BR"}},
      {"seconds=1.5&seed=%zz", {"--seconds", "1.5", "--seed", "%zz"}},  // a broken escape stays as it is
  };
  for (const Case& c : cases) {
    // No case names a play, so the list of folders can be empty.
    PageArguments a = PageQueryToArguments(c.query, {});
    EXPECT_EQ(a.error, "") << c.query;
    EXPECT_EQ(a.arguments, c.arguments) << c.query;
  }
}

TEST(PageQuery, ThePlayIsTakenFromTheFirstFolderThatHasIt) {
  TempDir site, content;
  WriteText(site / "mine.input", "");
  WriteText(content / "mine.input", "");
  WriteText(content / "shipped.input", "");
  // The order is the priority: mine.input lies in both folders and is taken from site, while
  // shipped.input is only in content and is found on the second try.
  const std::vector<std::string> folders{site.path().string(), content.path().string()};
  EXPECT_THAT(PageQueryToArguments("input=mine.input", folders).arguments,
              ElementsAre("--input", (site / "mine.input").string()));
  EXPECT_THAT(PageQueryToArguments("input=shipped.input", folders).arguments,
              ElementsAre("--input", (content / "shipped.input").string()));
  EXPECT_THAT(PageQueryToArguments("input=missing.input", folders).error, HasSubstr("no such play"));
}

TEST(PageQuery, RefusesPlayNamesThatLeaveTheirFolderAndUnknownSettings) {
  TempDir plays;
  WriteText(plays / "ok.input", "");
  // "%2e%2e%2fok.input" decodes to "../ok.input", so the name has to be judged after decoding.
  // "trace=maybe" is a known switch with a value it doesn't take, and the last two are settings
  // the page doesn't offer.
  for (const char* query : {"input=../ok.input", "input=%2e%2e%2fok.input", "input=/etc/passwd", "input=.hidden",
                            "input=", "input=a%00b", "trace=maybe", "headless=1", "data-dir=/tmp"}) {
    PageArguments a = PageQueryToArguments(query, {plays.path().string()});
    // The shared part of the message is enough here, as the refusals have different causes.
    EXPECT_THAT(a.error, HasSubstr("the page address")) << query;
  }
  EXPECT_TRUE(IsPlainFileName("level_1_1.input"));
  EXPECT_FALSE(IsPlainFileName("a/b"));
}

}  // namespace
}  // namespace vornik
