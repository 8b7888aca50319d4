/*
 * Pins the text form of GameData: what GameDataToJson() writes, that ParseGameDataJson() reads it
 * back unchanged, and how faults are reported. The first test fixes the exact text, so a change of
 * key order or number format fails there even if the round trip still works. The parser checks
 * shape and type but accepts infinities and negative scores. Faults come back as an error Result
 * whose message gives the place in the document.
 */
#include "core/progress/progress_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/progress/catalogue.h"

namespace vornik {
namespace {

using ::testing::HasSubstr;

TEST(ProgressJson, WritesTheDocumentedLayoutWithShortFloats) {
  GameData data;
  // Widened to double, 0.1f is 0.10000000149..., so the writer has to choose the shortest decimal
  // that still reads back as the same float.
  data.coins = 0.1f;
  data.marshmellows = 300;
  data.seasons = {Season{"Forest", {Level{3, true, 5000, 120, 2}}}};
  // seasonName before levels is not alphabetical, so the keys must keep the order in which they
  // are written; nlohmann's default object type would sort them.
  EXPECT_EQ(GameDataToJson(data).dump(),
            R"({"coins":0.1,"marshmellows":300.0,"seasons":[{"seasonName":"Forest","levels":)"
            R"([{"buildIndex":3,"isLocked":true,"scoreMax":5000,"score":120,"starCount":2}]}]})");
}

TEST(ProgressJson, EveryValueSurvivesTheTextRoundTrip) {
  // JSON has no number for infinity and nlohmann dumps one as null, so the infinities pass only if
  // the writer gives them a form of their own.
  const float floats[] = {0.1f,
                          1234.75f,
                          -0.3333333f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          -0.0f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  GameData data = test::SampleCatalogue();
  // Two UTF-8 bytes for one letter, then quotes, a backslash and a newline, which JSON text must
  // escape.
  data.seasons[1].seasonName = "Fr\xc3\xbchling \"quoted\" \\ \n";
  data.seasons[2].levels[3] = Level{INT32_MIN, true, INT32_MAX, -5, 3};
  for (float f : floats) {
    data.coins = f;
    data.marshmellows = -f;
    Result<GameData> back = ParseGameDataJson(GameDataToJson(data).dump(2));
    ASSERT_TRUE(back) << back.ErrorMessage();
    // Compares bits because -0.0f == 0.0f is true; a lost sign would pass a plain comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->coins), std::bit_cast<std::uint32_t>(f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->marshmellows), std::bit_cast<std::uint32_t>(-f));
    EXPECT_EQ(back->seasons, data.seasons);
  }
  // NaN is handled apart from the loop: it never equals itself, and only its being NaN is
  // required, not its exact bits.
  data.coins = std::numeric_limits<float>::quiet_NaN();
  Result<GameData> nan = ParseGameDataJson(GameDataToJson(data).dump());
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(nan->coins));
}

TEST(ProgressJson, ErrorsNameTheJsonPath) {
  const std::string level =
      R"({"buildIndex":1,"isLocked":false,"scoreMax":10,"score":0,"starCount":0})";
  // Puts the level under test second, after a valid one, so the expected paths contain levels/1
  // and a wrong index would show.
  auto doc = [&](const std::string& levelText) {
    return R"({"coins":1,"marshmellows":0,"seasons":[{"seasonName":"a","levels":[)" + level + "," +
           levelText + "]}]}";
  };
  // Changes the first match in the sample level. The quotes in "score" keep it from matching
  // "scoreMax", and a text that does not occur makes replace() throw instead of testing an
  // unchanged document.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string l = level;
    l.replace(l.find(from), from.size(), to);
    return doc(l);
  };
  struct Case {
    std::string text;
    const char* message;
  };
  // Limits are met from just outside: 2147483648 is INT32_MAX + 1. 1e39 fits a double but not a
  // float, while 1e400 overflows even a double and gets another message. The cut-off text has 11
  // characters, so its error is at column 12, just past the end. A misspelt key is reported as the
  // missing one, not as unknown.
  const Case cases[] = {
      {"[1]", "JSON root: expected an object, found an array"},
      {R"({"coins":1,"marshmellows":0})", "JSON root: expected the key \"seasons\", found none"},
      {R"({"coins":1,"marshmellows":0,"seasons":[],"gems":4})", "JSON /gems: unknown key"},
      {R"({"coins":"1","marshmellows":0,"seasons":[]})",
       "JSON /coins: expected a number, found \"1\""},
      {R"({"coins":1e39,"marshmellows":0,"seasons":[]})",
       "JSON /coins: expected a number within the range of a 32-bit float"},
      {R"({"coins":1,"marshmellows":0,"seasons":{}})",
       "JSON /seasons: expected an array, found an object"},
      {replaced("\"score\":0", "\"score\":2.5"),
       "JSON /seasons/0/levels/1/score: expected a 32-bit integer, found 2.5"},
      {replaced("\"scoreMax\":10", "\"scoreMax\":2147483648"),
       "JSON /seasons/0/levels/1/scoreMax: expected a 32-bit integer, found 2147483648"},
      {replaced("\"isLocked\":false", "\"isLocked\":0"),
       "JSON /seasons/0/levels/1/isLocked: expected true or false, found 0"},
      {replaced("\"starCount\":0", "\"starcount\":0"),
       "JSON /seasons/0/levels/1: expected the key \"starCount\", found none"},
      {R"({"coins":1,"marshmellows":0,"seasons":[{"seasonName":null,"levels":[]}]})",
       "JSON /seasons/0/seasonName: expected a string, found null"},
      {R"({"coins":1,)", "JSON parse error at line 1, column 12"},
      {R"({"coins":1e400,"marshmellows":0,"seasons":[]})", "JSON /coins: number overflow parsing '1e400'"},
      {replaced("\"score\":0", "\"score\":-1e400"),
       "JSON /seasons/0/levels/1/score: number overflow parsing '-1e400'"},
      {R"({"coins":1,"marshmellows":0,"coins":2,"seasons":[]})", "JSON /coins: the key \"coins\" is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<GameData> r = ParseGameDataJson(c.text);
    // Stops the test if a faulty text is accepted, since there would be no error message to
    // compare.
    ASSERT_FALSE(r);
    EXPECT_THAT(r.ErrorMessage(), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace vornik
