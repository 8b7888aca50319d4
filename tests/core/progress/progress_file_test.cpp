/*
 * Checks the binary save format by writing game data, reading it back and damaging it in between.
 * Damage comes at two levels. ReadEdited alters the object graph before it is turned into bytes,
 * which gives well-formed files of the wrong shape, while the robustness test cuts or flips the
 * bytes themselves. The reader must look members up by name, ignore ones it does not know, and
 * report everything else as an error that starts with an offset.
 */
#include "core/progress/progress_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>

#include "core/progress/catalogue.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace vornik {
namespace {

using namespace nrbf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Collects values that a careless format would lose: the smallest positive float, which becomes 0
// if denormals are flushed, the limits of a 32-bit integer, a negative score, an empty name, and
// seasons without levels.
GameData EdgeValues() {
  GameData data = test::SampleCatalogue();
  data.coins = 1234.75f;
  data.marshmellows = std::numeric_limits<float>::denorm_min();
  // The name mixes UTF-8 sequences of two, three and four bytes. The literal is split because 'e'
  // is a hex digit and would otherwise be read as part of the escape \x9f.
  data.seasons[0].seasonName =
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x9d\x84 \xf0\x9f\x98\x80";
  data.seasons[1].seasonName = "";
  data.seasons[1].levels[2] = Level{INT32_MIN, true, INT32_MAX, -1, 3};
  data.seasons[2].levels.clear();
  data.seasons.push_back(Season{"Empty", {}});
  return data;
}

// GameData{} covers a file with no seasons at all.
TEST(ProgressFile, WhatIsWrittenReadsBackExactly) {
  for (const GameData& data : {EdgeValues(), GameData{}, test::SampleCatalogue()}) {
    Result<std::vector<std::uint8_t>> bytes = WriteGameData(data);
    ASSERT_TRUE(bytes) << bytes.ErrorMessage();
    Result<GameData> back = ReadGameData(*bytes);
    ASSERT_TRUE(back) << back.ErrorMessage();
    EXPECT_EQ(*back, data);
    // Equality treats 0 and -0 as the same number; comparing the bits also catches a changed sign
    // or a rounded denormal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->marshmellows),
              std::bit_cast<std::uint32_t>(data.marshmellows));
  }
}

// The second argument of WriteGameData sets the library name recorded in the file. It has to turn
// up both in the root's layout and in the type of its "seasons" member, which is an array of a
// class from that library.
TEST(ProgressFile, NamesTheClassesWithoutNamespaceInTheChosenLibrary) {
  Result<std::vector<std::uint8_t>> bytes =
      WriteGameData(test::SampleCatalogue(), "Designer, Version=2.0");
  ASSERT_TRUE(bytes);
  Result<Graph> g = ReadGraph(*bytes);
  ASSERT_TRUE(g);
  const ClassObject& root = *g->Root()->AsClass();
  EXPECT_EQ(root.Name(), "GameData");
  EXPECT_EQ(root.layout->library, "Designer, Version=2.0");
  EXPECT_EQ(root.layout->memberNames,
            (std::vector<std::string>{"coins", "marshmellows", "seasons"}));
  EXPECT_EQ(*root.TypeOf("seasons"), MemberType::ClassOf("Season[]", "Designer, Version=2.0"));
}

// Replaces the layout of every object of one class, and its values, in a graph.
void EditClass(Graph& g, const std::string& name,
               const std::function<void(ClassLayout&, ValueList&)>& edit) {
  // Objects of a class share one layout, so the edited version is added to the graph once and the
  // rest are pointed at it.
  const ClassLayout* edited = nullptr;
  for (std::size_t i = 0; i < g.Objects().size(); ++i) {
    auto* c = std::get_if<ClassObject>(&g.At(i).body);
    if (!c || c->Name() != name) continue;
    ClassLayout layout = *c->layout;
    // The edit runs for each object on its own copy of the layout, but only the first copy is
    // kept. An edit must therefore change the layout the same way every time, while the values are
    // changed in each object.
    edit(layout, c->values);
    if (!edited) edited = g.AddLayout(layout);
    c->layout = edited;
  }
}

// The edited graph goes through real bytes, so a test sees what the reader makes of a file. A
// failure to write comes back as the error too, which is why the callers also look at the message.
Result<GameData> ReadEdited(const std::function<void(Graph&)>& edit) {
  Graph g = GameDataToGraph(test::SampleCatalogue());
  edit(g);
  Result<std::vector<std::uint8_t>> bytes = WriteGraph(g);
  if (!bytes) return std::move(bytes).TakeError();
  return ReadGameData(*bytes);
}

TEST(ProgressFile, FindsMembersByNameAndSkipsUnknownOnes) {
  Result<GameData> r = ReadEdited([](Graph& g) {
    EditClass(g, "Level", [](ClassLayout& l, ValueList& v) {
      // Reversed member order plus members of a newer game version.
      std::reverse(l.memberNames.begin(), l.memberNames.end());
      // Names, types and values are parallel lists: reversing one without the others would pair a
      // name with the wrong type or value.
      std::reverse(l.memberTypes.begin(), l.memberTypes.end());
      std::reverse(v.begin(), v.end());
      l.memberNames.push_back("bonus");
      l.memberTypes.push_back(MemberType::PrimitiveOf(PrimitiveType::Double));
      v.push_back(Value::Of(Primitive::Double(0.5)));
      l.memberNames.push_back("note");
      l.memberTypes.push_back(MemberType::StringType());
      v.push_back(Value::Null());
    });
    EditClass(g, "GameData", [](ClassLayout& l, ValueList& v) {
      // Inserting at the front moves coins from position 0 to 1, so a reader that went by position
      // would pick up gems.
      l.memberNames.insert(l.memberNames.begin(), "gems");
      l.memberTypes.insert(l.memberTypes.begin(), MemberType::ObjectType());
      v.insert(v.begin(), Value::Of(Primitive::Int64(7)));
    });
  });
  ASSERT_TRUE(r) << r.ErrorMessage();
  // The added members must leave no trace: the result equals the unedited sample.
  EXPECT_EQ(*r, test::SampleCatalogue());
}

TEST(ProgressFile, NullSeasonNameReadsAsEmpty) {
  Result<GameData> r = ReadEdited([](Graph& g) {
    // Position 0 of a Season is its name. The edit reaches all seasons, and the check below looks
    // at the last one.
    EditClass(g, "Season", [](ClassLayout&, ValueList& v) { v[0] = Value::Null(); });
  });
  ASSERT_TRUE(r) << r.ErrorMessage();
  EXPECT_EQ(r->seasons[2].seasonName, "");
}

// The message is matched as a substring, so a case quotes just the part that identifies its fault.
struct BadShape {
  const char* name;
  std::function<void(Graph&)> edit;
  const char* message;
};

// Index of the first object of a class.
ObjectId FirstOf(const Graph& g, const std::string& name) {
  for (const Object& o : g.Objects()) {
    // The object's id is returned, not its position in the list, because SetRootId and Value::Ref
    // take ids.
    if (o.AsClass() && o.AsClass()->Name() == name) return o.id;
  }
  return 0;
}

// Changes the declared type only. A caller that wants a well-formed file must change the value to
// match, and the member must exist, since the result of Find is used directly as an index.
void SetType(ClassLayout& l, const std::string& member, MemberType type) {
  l.memberTypes[l.Find(member)] = std::move(type);
}

// The files here can be written and parsed as graphs; what is wrong is the classes, members or
// elements found in them.
TEST(ProgressFile, ShapesOtherThanTheThreeClassesAreDamagedFiles) {
  const BadShape cases[] = {
      {"root of another class", [](Graph& g) { g.SetRootId(FirstOf(g, "Season")); },
       "expected class GameData, found class Season"},
      {"string root", [](Graph& g) { g.SetRootId(g.Add(StringObject{"GameData"})); },
       "expected class GameData, found a string"},
      {"coins of another type",
       [](Graph& g) {
         EditClass(g, "GameData", [](ClassLayout& l, ValueList& v) {
           SetType(l, "coins", MemberType::PrimitiveOf(PrimitiveType::Double));
           // The value changes along with the type, so the reader meets a consistent Double and
           // objects to the type alone.
           v[0] = Value::Of(Primitive::Double(1));
         });
       },
       "expected class GameData to have a member 'coins' of type Single, found type Double"},
      {"missing member",
       [](Graph& g) {
         EditClass(g, "Level",
                   [](ClassLayout& l, ValueList&) { l.memberNames[3] = "best"; });
       },
       "expected class Level to have a member 'score' of type Int32, found no such member"},
      {"isLocked as an integer",
       [](Graph& g) {
         EditClass(g, "Level", [](ClassLayout& l, ValueList& v) {
           SetType(l, "isLocked", MemberType::PrimitiveOf(PrimitiveType::Int32));
           v[1] = Value::Of(Primitive::Int32(1));
         });
       },
       "member 'isLocked' of type Boolean, found type Int32"},
      {"seasons of another array type",
       [](Graph& g) {
         EditClass(g, "GameData", [](ClassLayout& l, ValueList&) {
           // The value still refers to the array of seasons; the declared member type alone is
           // enough to be refused.
           SetType(l, "seasons", MemberType{BinaryType::ObjectArray, PrimitiveType::Null, {}, {}});
         });
       },
       "member 'seasons' of type Season[], found type Object[]"},
      {"null seasons",
       [](Graph& g) {
         EditClass(g, "GameData",
                   [](ClassLayout&, ValueList& v) { v[2] = Value::Null(); });
       },
       "expected an array of Season, found null"},
      {"null Level",
       [](Graph& g) {
         for (std::size_t i = 0; i < g.Objects().size(); ++i) {
           auto* a = std::get_if<ArrayObject>(&g.At(i).body);
           // Element 1 exists in each of these arrays because the sample seasons have four levels.
           if (a && a->elementType.className == "Level") a->elements[1] = Value::Null();
         }
       },
       "expected a Level, found null"},
      {"Season where a Level belongs",
       [](Graph& g) {
         // The last season's levels start with the first season (no cycle).
         ArrayObject* last = nullptr;
         for (std::size_t i = 0; i < g.Objects().size(); ++i) {
           auto* a = std::get_if<ArrayObject>(&g.At(i).body);
           if (a && a->elementType.className == "Level") last = a;
         }
         // Using the last array matters: if the first season's own array held that season, the
         // graph would loop back on itself.
         last->elements[0] = Value::Ref(FirstOf(g, "Season"));
       },
       "expected class Level, found class Season"},
      {"array of another element type",
       [](Graph& g) {
         for (std::size_t i = 0; i < g.Objects().size(); ++i) {
           auto* a = std::get_if<ArrayObject>(&g.At(i).body);
           // The elements are still seasons, so this shows that the declared element type counts
           // and not just the contents.
           if (a && a->elementType.className == "Season") a->elementType = MemberType::ObjectType();
         }
       },
       "expected a single-dimension array of class Season, found an array of Object"},
  };
  for (const BadShape& c : cases) {
    SCOPED_TRACE(c.name);
    Result<GameData> r = ReadEdited(c.edit);
    ASSERT_FALSE(r);
    EXPECT_THAT(r.ErrorMessage(), StartsWith("offset "));
    EXPECT_THAT(r.ErrorMessage(), HasSubstr(c.message));
  }
}

TEST(ProgressFileRobustness, TruncatedOrFlippedFilesGiveAnErrorOrSoundData) {
  Result<std::vector<std::uint8_t>> written = WriteGameData(EdgeValues());
  ASSERT_TRUE(written);
  const std::vector<std::uint8_t>& full = *written;
  // n runs from 0, the empty file, to one byte short of the full length. No shortened file may
  // pass as complete.
  for (std::size_t n = 0; n < full.size(); ++n) {
    Result<GameData> r = ReadGameData(std::span(full.data(), n));
    ASSERT_FALSE(r) << "accepted the first " << n << " bytes";
    ASSERT_THAT(r.ErrorMessage(), StartsWith("offset "));
  }
  int accepted = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    // The masks flip the lowest bit, one higher bit, or the whole byte: 0x41 becomes 0x40, 0x01 or
    // 0xbe.
    for (std::uint8_t mask : {0x01, 0x40, 0xff}) {
      std::vector<std::uint8_t> bytes = full;
      bytes[i] ^= mask;
      Result<GameData> r = ReadGameData(bytes);
      if (!r) {
        ASSERT_THAT(r.ErrorMessage(), StartsWith("offset ")) << i;
        continue;
      }
      ++accepted;  // e.g. a changed score: still a sound catalogue that can be saved
      // Whatever the reader lets through must also be acceptable to the writer, or a loaded game
      // could not be saved again.
      ASSERT_TRUE(WriteGameData(*r)) << i;
    }
  }
  // Guards the loop itself: if every flipped file were refused, the check on accepted data would
  // never have run.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace vornik
