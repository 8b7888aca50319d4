/*
 * Converts GameData to and from an MS-NRBF object graph, and that graph to and from save bytes.
 * Reading descends from the root through the seasons into their levels; declared types are checked
 * when a class shows a new layout, the values held are checked for each object. The first mismatch
 * throws Damaged, which GameDataFromGraph turns into an Error. Writing registers the three
 * layouts, then adds objects from the leaves up, because a parent can refer to a child only by the
 * id that adding it returned.
 */
#include "core/progress/progress_file.h"

#include <array>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace vornik {
namespace {

using namespace nrbf;

// Carries a failure from any depth of the reading up to GameDataFromGraph, so the reading
// functions need no error results of their own.
struct Damaged {
  std::string message;
};

// Names a declared type for messages: a class by its class name, a primitive by its own name, an
// array of primitives by that name with "[]" appended.
std::string TypeText(const MemberType& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive: return std::string(PrimitiveTypeName(t.primitiveType));
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return t.className;
    case BinaryType::ObjectArray: return "Object[]";
    case BinaryType::StringArray: return "String[]";
    case BinaryType::PrimitiveArray: return std::string(PrimitiveTypeName(t.primitiveType)) + "[]";
  }
  // Reached when binaryType holds a value outside the cases above, so that a message can still be
  // built.
  return "unknown";
}

// Describes the object found where another was wanted; what is neither a class nor a string is
// reported as an array.
std::string ObjectText(const Object& o) {
  if (auto* c = o.AsClass()) return "class " + c->Name();
  if (o.AsString()) return "a string";
  return "an array";
}

// What a member must be declared as; typeText names the type in messages.
struct Field {
  std::string_view name;
  BinaryType binaryType;
  PrimitiveType primitive;
  std::string_view className;  // for Class members
  std::string_view typeText;
};

// className stays empty because Check compares it only for Class members.
constexpr Field Prim(std::string_view name, PrimitiveType type, std::string_view text) {
  return {name, BinaryType::Primitive, type, {}, text};
}
// A member that holds an array of classes is declared as a Class whose name includes the brackets,
// such as "Season[]". The same text serves the comparison and the message.
constexpr Field ArrayOf(std::string_view name, std::string_view arrayClass) {
  return {name, BinaryType::Class, PrimitiveType::Null, arrayClass, arrayClass};
}

// The order here fixes what the resolved positions mean: in Read, at[0] is coins, at[1]
// marshmellows and at[2] seasons. Moving an entry requires the same move there.
constexpr std::array<Field, 3> kGameDataFields = {
    Prim("coins", PrimitiveType::Single, "Single"),
    Prim("marshmellows", PrimitiveType::Single, "Single"), ArrayOf("seasons", "Season[]")};
constexpr std::array<Field, 2> kSeasonFields = {
    Field{"seasonName", BinaryType::String, PrimitiveType::Null, {}, "String"},
    ArrayOf("levels", "Level[]")};
// ReadLevel uses positions 0 to 4 in this order. scoreMax and score share a type, so swapping them
// here alone would pass the checks and exchange their values.
constexpr std::array<Field, 5> kLevelFields = {Prim("buildIndex", PrimitiveType::Int32, "Int32"),
                                               Prim("isLocked", PrimitiveType::Boolean, "Boolean"),
                                               Prim("scoreMax", PrimitiveType::Int32, "Int32"),
                                               Prim("score", PrimitiveType::Int32, "Int32"),
                                               Prim("starCount", PrimitiveType::Int32, "Int32")};

// Failures are raised out of line, so that the reading functions carry no message
// building.
[[noreturn, gnu::cold, gnu::noinline]] void Fail(std::size_t offset, const std::string& expected,
                                                 const std::string& found) {
  // An example of the result: "offset 42: expected class Level, found a string".
  throw Damaged{"offset " + std::to_string(offset) + ": expected " + expected + ", found " + found};
}

[[noreturn, gnu::cold, gnu::noinline]] void FailClass(const Object& o, std::string_view name) {
  Fail(o.offset, "class " + std::string(name), ObjectText(o));
}

[[noreturn, gnu::cold, gnu::noinline]] void FailBare(const Value& v, PrimitiveType type) {
  Fail(v.offset, "a " + std::string(PrimitiveTypeName(type)) + " value", "another kind of value");
}

[[noreturn, gnu::cold, gnu::noinline]] void FailCount(const Object& o, const ClassLayout& layout) {
  Fail(o.offset, "a value for every member of class " + layout.name, "fewer");
}

[[noreturn, gnu::cold, gnu::noinline]] void FailValue(const Value& v, std::string_view article,
                                                      std::string_view what,
                                                      std::string_view found) {
  Fail(v.offset, std::string(article) + std::string(what), std::string(found));
}

// Positions of a class's fields in one layout; checked once per layout, since all
// instances of a class in a stream usually share theirs.
template <std::size_t N>
struct Slots {
  // Null until a layout has passed Check; index[k] is then the place of field k among that
  // layout's members.
  const ClassLayout* layout = nullptr;
  std::array<std::size_t, N> index{};
};

// Reads the three classes out of a graph. Each failure names the offset of the
// record or value at fault; messages are built only on failure.
class GraphReader {
 public:
  // The reader keeps a reference to the graph, and its slots keep pointers to layouts, so the
  // graph must outlive it.
  explicit GraphReader(const Graph& graph) : graph_(graph) {}

  GameData Read() {
    // GameDataFromGraph refuses a graph without a root before it calls Read; this dereference
    // depends on that.
    const Object& root = *graph_.Root();
    const ClassObject& c = ClassNamed(root, "GameData");
    const auto& at = Resolve(root, c, kGameDataFields, gameSlots_);
    GameData data;
    data.coins = Bare(c, at[0], PrimitiveType::Single).AsSingle();
    data.marshmellows = Bare(c, at[1], PrimitiveType::Single).AsSingle();
    const ArrayObject& seasons = ArrayOf(c.values[at[2]], "Season");
    // Sized before the loop, so that each season is filled in place and no later growth can
    // invalidate the reference passed on.
    data.seasons.resize(seasons.elements.size());
    for (std::size_t i = 0; i < seasons.elements.size(); ++i) {
      ReadSeason(Target(seasons.elements[i], "a ", "Season"), data.seasons[i]);
    }
    return data;
  }

 private:
  // The class object o, which must be of class name; known is a layout already
  // found to be of that class.
  static const ClassObject& ClassNamed(const Object& o, std::string_view name,
                                       const ClassLayout* known = nullptr) {
    const ClassObject* c = o.AsClass();
    // Equality with a layout already accepted spares the name comparison. The test for a null
    // layout keeps an object without one from matching while known is still null.
    if (c && c->layout && c->layout == known) return *c;
    if (!c || !c->layout || c->Name() != name) FailClass(o, name);
    return *c;
  }

  template <std::size_t N>
  static const std::array<std::size_t, N>& Resolve(const Object& o, const ClassObject& c,
                                                   const std::array<Field, N>& fields,
                                                   Slots<N>& slots) {
    const ClassLayout& layout = *c.layout;
    // Just the last accepted layout is remembered: a different one is checked again and replaces
    // it, even if it was met before.
    if (slots.layout != &layout) Check(o, layout, fields, slots);
    // Tested for each object, not once per layout: the stored positions refer to the layout's
    // members, so an object with fewer values would be read past its end.
    if (c.values.size() != layout.memberNames.size()) FailCount(o, layout);
    return slots.index;
  }

  // Finds the fields in a layout not seen before and checks their declared types.
  template <std::size_t N>
  [[gnu::noinline]] static void Check(const Object& o, const ClassLayout& layout,
                                      const std::array<Field, N>& fields, Slots<N>& slots) {
    {
      for (std::size_t k = 0; k < N; ++k) {
        const Field& want = fields[k];
        auto fail = [&](const std::string& found) {
          Fail(o.offset,
               "class " + layout.name + " to have a member '" + std::string(want.name) +
                   "' of type " + std::string(want.typeText),
               found);
        };
        // Members are found by name, so their order is free and extra ones do no harm: with
        // members "x", "coins", "marshmellows", "seasons" the index becomes 1, 2, 3.
        int i = layout.Find(want.name);
        // A negative result has to be ruled out before the cast, which would turn it into a huge
        // unsigned number.
        if (i < 0 || std::size_t(i) >= layout.memberTypes.size()) fail("no such member");
        const MemberType& type = layout.memberTypes[i];
        // The primitive type counts only for Primitive members and the class name only for Class
        // members; for a String the kind alone decides.
        bool fits =
            type.binaryType == want.binaryType &&
            (want.binaryType != BinaryType::Primitive || type.primitiveType == want.primitive) &&
            (want.binaryType != BinaryType::Class || type.className == want.className);
        if (!fits) fail("type " + TypeText(type));
        slots.index[k] = static_cast<std::size_t>(i);
      }
      // Set last, since a failure above throws before this point: a partly filled index is never
      // recorded as belonging to this layout.
      slots.layout = &layout;
    }
  }

  // i comes from Resolve and so lies within values. Check covered the declared type; the value
  // actually held is tested here, before a getter such as AsInt32 reads it.
  static const Primitive& Bare(const ClassObject& c, std::size_t i, PrimitiveType type) {
    const Value& v = c.values[i];
    if (v.kind != Value::Kind::Primitive || v.primitive.Type() != type) {
      FailBare(v, type);
    }
    return v.primitive;
  }

  // The object a value links to; a null is a damaged file.
  const Object& Target(const Value& v, std::string_view article, std::string_view what) const {
    if (v.kind != Value::Kind::Object) FailValue(v, article, what, "null");
    return *graph_.Find(v.object);
  }

  // The array of class element ("Season") that value v links to; each element must
  // link to an object of that class (checked as it is read).
  const ArrayObject& ArrayOf(const Value& v, std::string_view element) const {
    // element is the bare class name, "Season", unlike the "Season[]" under which the member
    // itself is declared.
    const Object& target = Target(v, "an array of ", element);
    const ArrayObject* a = target.AsArray();
    // The null test must come first, because the remaining terms read through a.
    if (!a || a->arrayType != BinaryArrayType::Single || a->lengths.size() != 1 ||
        a->elementType.binaryType != BinaryType::Class || a->elementType.className != element) {
      Fail(target.offset, "a single-dimension array of class " + std::string(element),
           a ? "an array of " + TypeText(a->elementType) : ObjectText(target));
    }
    return *a;
  }

  void ReadSeason(const Object& o, Season& season) {
    const ClassObject& c = ClassNamed(o, "Season", seasonSlots_.layout);
    // at refers to the array inside seasonSlots_. Reading the levels below changes levelSlots_
    // instead, so the reference keeps its meaning throughout this method.
    const auto& at = Resolve(o, c, kSeasonFields, seasonSlots_);
    const Value& name = c.values[at[0]];
    // A null takes neither branch and leaves seasonName at its default, the empty string. A link
    // must lead to a string object, and a primitive is refused.
    if (name.kind == Value::Kind::Object) {
      const Object& text = *graph_.Find(name.object);
      if (!text.AsString()) Fail(name.offset, "a string", ObjectText(text));
      season.seasonName = text.AsString()->value;
    } else if (name.kind == Value::Kind::Primitive) {
      Fail(name.offset, "a string", "a primitive value");
    }
    // An array without elements is accepted and gives a season with no levels.
    const ArrayObject& levels = ArrayOf(c.values[at[1]], "Level");
    season.levels.resize(levels.elements.size());
    for (std::size_t i = 0; i < levels.elements.size(); ++i) {
      ReadLevel(Target(levels.elements[i], "a ", "Level"), season.levels[i]);
    }
  }

  void ReadLevel(const Object& o, Level& level) {
    // Once one level has been accepted, the others that share its layout pass by a pointer
    // comparison, which matters most here, as levels are the innermost objects.
    const ClassObject& c = ClassNamed(o, "Level", levelSlots_.layout);
    const auto& at = Resolve(o, c, kLevelFields, levelSlots_);
    level.buildIndex = Bare(c, at[0], PrimitiveType::Int32).AsInt32();
    level.isLocked = Bare(c, at[1], PrimitiveType::Boolean).AsBoolean();
    level.scoreMax = Bare(c, at[2], PrimitiveType::Int32).AsInt32();
    level.score = Bare(c, at[3], PrimitiveType::Int32).AsInt32();
    level.starCount = Bare(c, at[4], PrimitiveType::Int32).AsInt32();
  }

  const Graph& graph_;
  // One cache per class, kept for the whole reading. Each size must equal the length of that
  // class's field list, or the call to Resolve does not compile.
  Slots<3> gameSlots_;
  Slots<2> seasonSlots_;
  Slots<5> levelSlots_;
};

// The lists of a graph of data: every value list in the graph's pool.
std::size_t ValueCount(const GameData& data) {
  // The root has 3 values and its array one link per season; a season has 2 values, and each level
  // costs one link plus its own 5 values. Two seasons of three levels give 3 + 2 + 2 * (2 + 18) =
  // 45.
  std::size_t count = 3 + data.seasons.size();
  for (const Season& season : data.seasons) count += 2 + 6 * season.levels.size();
  return count;
}

ObjectId AddArray(Graph& g, const MemberType& elementType, ValueList items) {
  ArrayObject a;
  // The length has to be read before items is moved into the array below.
  a.lengths[0] = static_cast<std::int32_t>(items.size());
  a.elementType = elementType;
  a.elements = std::move(items);
  return g.Add(std::move(a));
}

}  // namespace

Result<GameData> GameDataFromGraph(const nrbf::Graph& graph) {
  if (!graph.Root()) return Error{"the data has no root object"};
  try {
    return GraphReader(graph).Read();
  } catch (const Damaged& d) {
    return Error{d.message};
  }
}

Result<GameData> ReadGameData(std::span<const std::uint8_t> bytes) {
  Result<Graph> graph = ReadGraph(bytes);
  // A failure to decode the bytes is passed on with its own message; the shape checks run only on
  // a decoded graph.
  if (!graph) return std::move(graph).TakeError();
  return GameDataFromGraph(*graph);
}

nrbf::Graph GameDataToGraph(const GameData& data, std::string_view library) {
  const std::string lib(library);
  const auto int32 = MemberType::PrimitiveOf(PrimitiveType::Int32);
  const auto single = MemberType::PrimitiveOf(PrimitiveType::Single);
  // ValueCount must agree with the NewValues calls below: a field added to a class changes both.
  Graph g(ValueCount(data) * sizeof(Value) + 256);
  // The member names, their types and the values assigned in the loop below must keep one common
  // order, because values are matched to members by position.
  const ClassLayout* levelLayout = g.AddLayout(
      {"Level", lib, {"buildIndex", "isLocked", "scoreMax", "score", "starCount"},
       {int32, MemberType::PrimitiveOf(PrimitiveType::Boolean), int32, int32, int32}, true});
  const ClassLayout* seasonLayout =
      g.AddLayout({"Season", lib, {"seasonName", "levels"},
                   {MemberType::StringType(), MemberType::ClassOf("Level[]", lib)}, true});
  const ClassLayout* gameLayout =
      g.AddLayout({"GameData", lib, {"coins", "marshmellows", "seasons"},
                   {single, single, MemberType::ClassOf("Season[]", lib)}, true});
  const MemberType levelType = MemberType::ClassOf("Level", lib);
  const MemberType seasonType = MemberType::ClassOf("Season", lib);
  std::size_t count = 2;  // the root and its array
  // Each season adds its name, its level array and itself, plus one object per level: two seasons
  // of three levels give 2 + 2 * (3 + 3) = 14.
  for (const Season& season : data.seasons) count += 3 + season.levels.size();
  g.Reserve(count);
  ValueList seasons = g.NewValues(data.seasons.size());
  for (std::size_t i = 0; i < data.seasons.size(); ++i) {
    const Season& season = data.seasons[i];
    ValueList levels = g.NewValues(season.levels.size());
    for (std::size_t k = 0; k < season.levels.size(); ++k) {
      const Level& l = season.levels[k];
      ValueList values = g.NewValues(5);
      values[0] = Value::Of(Primitive::Int32(l.buildIndex));
      values[1] = Value::Of(Primitive::Boolean(l.isLocked));
      values[2] = Value::Of(Primitive::Int32(l.scoreMax));
      values[3] = Value::Of(Primitive::Int32(l.score));
      values[4] = Value::Of(Primitive::Int32(l.starCount));
      // The level is added first, as the array element needs the id that Add returns.
      levels[k] = Value::Ref(g.Add(ClassObject{levelLayout, std::move(values)}));
    }
    // An empty name is still stored as a string object, not as a null.
    ObjectId name = g.Add(StringObject{season.seasonName});
    ObjectId levelArray = AddArray(g, levelType, std::move(levels));
    ValueList values = g.NewValues(2);
    values[0] = Value::Ref(name);
    values[1] = Value::Ref(levelArray);
    seasons[i] = Value::Ref(g.Add(ClassObject{seasonLayout, std::move(values)}));
  }
  // Added after the loop has filled each link, since the list is moved into the array here.
  ObjectId seasonArray = AddArray(g, seasonType, std::move(seasons));
  ValueList values = g.NewValues(3);
  values[0] = Value::Of(Primitive::Single(data.coins));
  values[1] = Value::Of(Primitive::Single(data.marshmellows));
  values[2] = Value::Ref(seasonArray);
  ClassObject root{gameLayout, std::move(values)};
  // The root comes last, when the array it links to has its id, and must then be named as root for
  // a reader to find it.
  g.SetRootId(g.Add(std::move(root)));
  return g;
}

Result<std::vector<std::uint8_t>> WriteGameData(const GameData& data, std::string_view library) {
  return WriteGraph(GameDataToGraph(data, library));
}

}  // namespace vornik
