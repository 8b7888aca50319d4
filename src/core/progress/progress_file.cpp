#include "core/progress/progress_file.h"

#include <memory>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace vornik {
namespace {

using namespace nrbf;

struct Damaged {
  std::string message;
};

std::string TypeText(const MemberType& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive: return std::string(PrimitiveTypeName(t.primitiveType));
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return t.className;
    case BinaryType::ObjectArray: return "Object[]";
    case BinaryType::StringArray: return "String[]";
    case BinaryType::PrimitiveArray:
      return std::string(PrimitiveTypeName(t.primitiveType)) + "[]";
  }
  return "unknown";
}

std::string ObjectText(const Object& o) {
  if (auto* c = o.AsClass()) return "class " + c->Name();
  if (o.AsString()) return "a string";
  return "an array";
}

// Reads the three classes out of a graph. Each failure names the offset of the
// record or value at fault.
class GraphReader {
 public:
  explicit GraphReader(const Graph& graph) : graph_(graph) {}

  GameData Read() {
    const Object& root = *graph_.Root();
    const ClassObject& c = ClassNamed(root, "GameData");
    GameData data;
    data.coins = Prim(root, c, "coins", PrimitiveType::Single).AsSingle();
    data.marshmellows = Prim(root, c, "marshmellows", PrimitiveType::Single).AsSingle();
    for (const Object* s : Elements(root, c, "seasons", "Season")) data.seasons.push_back(ReadSeason(*s));
    return data;
  }

 private:
  [[noreturn]] static void Fail(std::size_t offset, const std::string& expected,
                                const std::string& found) {
    throw Damaged{"offset " + std::to_string(offset) + ": expected " + expected + ", found " + found};
  }

  static const ClassObject& ClassNamed(const Object& o, const std::string& name) {
    const ClassObject* c = o.AsClass();
    if (!c || !c->layout || c->Name() != name) Fail(o.offset, "class " + name, ObjectText(o));
    return *c;
  }

  // The value of member name, which must be declared with the given type.
  static const Value& MemberOf(const Object& o, const ClassObject& c, const std::string& name,
                               BinaryType binaryType, PrimitiveType primitive,
                               const std::string& className, const std::string& expectedType) {
    const MemberType* type = c.TypeOf(name);
    const std::string expected = "class " + c.Name() + " to have a member '" + name + "' of type " +
                                 expectedType;
    if (!type) Fail(o.offset, expected, "no such member");
    bool fits = type->binaryType == binaryType &&
                (binaryType != BinaryType::Primitive || type->primitiveType == primitive) &&
                (binaryType != BinaryType::Class || type->className == className);
    if (!fits) Fail(o.offset, expected, "type " + TypeText(*type));
    const Value* v = c.Find(name);
    if (!v) Fail(o.offset, expected, "no value for it");
    return *v;
  }

  static const Primitive& Prim(const Object& o, const ClassObject& c, const std::string& name,
                               PrimitiveType type) {
    const std::string typeName(PrimitiveTypeName(type));
    const Value& v = MemberOf(o, c, name, BinaryType::Primitive, type, {}, typeName);
    if (v.kind != Value::Kind::Primitive || v.primitive.Type() != type) {
      Fail(v.offset, "a " + typeName + " value", "another kind of value");
    }
    return v.primitive;
  }

  const Object& Target(const Value& v, const std::string& expected) const {
    if (v.kind != Value::Kind::Object) Fail(v.offset, expected, "null");
    return *graph_.Find(v.object);
  }

  // The objects of an array member "<element>[]" whose elements are class <element>.
  std::vector<const Object*> Elements(const Object& o, const ClassObject& c, const std::string& name,
                                      const std::string& element) const {
    const std::string arrayName = element + "[]";
    const Value& v = MemberOf(o, c, name, BinaryType::Class, {}, arrayName, arrayName);
    const Object& target = Target(v, "an array of " + element);
    const ArrayObject* a = target.AsArray();
    if (!a || a->arrayType != BinaryArrayType::Single || a->lengths.size() != 1 ||
        a->elementType.binaryType != BinaryType::Class || a->elementType.className != element) {
      Fail(target.offset, "a single-dimension array of class " + element,
           a ? "an array of " + TypeText(a->elementType) : ObjectText(target));
    }
    std::vector<const Object*> objects;
    for (const Value& e : a->elements) {
      const Object& item = Target(e, "a " + element);
      ClassNamed(item, element);
      objects.push_back(&item);
    }
    return objects;
  }

  Season ReadSeason(const Object& o) const {
    const ClassObject& c = ClassNamed(o, "Season");
    Season season;
    const Value& name = MemberOf(o, c, "seasonName", BinaryType::String, {}, {}, "String");
    if (name.kind == Value::Kind::Object) {
      const Object& text = *graph_.Find(name.object);
      if (!text.AsString()) Fail(name.offset, "a string", ObjectText(text));
      season.seasonName = text.AsString()->value;
    } else if (name.kind == Value::Kind::Primitive) {
      Fail(name.offset, "a string", "a primitive value");
    }
    for (const Object* l : Elements(o, c, "levels", "Level")) season.levels.push_back(ReadLevel(*l));
    return season;
  }

  static Level ReadLevel(const Object& o) {
    const ClassObject& c = ClassNamed(o, "Level");
    Level level;
    level.buildIndex = Prim(o, c, "buildIndex", PrimitiveType::Int32).AsInt32();
    level.isLocked = Prim(o, c, "isLocked", PrimitiveType::Boolean).AsBoolean();
    level.scoreMax = Prim(o, c, "scoreMax", PrimitiveType::Int32).AsInt32();
    level.score = Prim(o, c, "score", PrimitiveType::Int32).AsInt32();
    level.starCount = Prim(o, c, "starCount", PrimitiveType::Int32).AsInt32();
    return level;
  }

  const Graph& graph_;
};

std::shared_ptr<const ClassLayout> Layout(std::string name, std::string_view library,
                                          std::vector<std::string> names,
                                          std::vector<MemberType> types) {
  return std::make_shared<const ClassLayout>(
      ClassLayout{std::move(name), std::string(library), std::move(names), std::move(types), true});
}

ObjectId AddArray(Graph& g, const std::string& element, std::string_view library,
                  std::vector<Value> items) {
  ArrayObject a;
  a.lengths = {static_cast<std::int32_t>(items.size())};
  a.elementType = MemberType::ClassOf(element, std::string(library));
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
  if (!graph) return std::move(graph).TakeError();
  return GameDataFromGraph(*graph);
}

nrbf::Graph GameDataToGraph(const GameData& data, std::string_view library) {
  const std::string lib(library);
  const auto int32 = MemberType::PrimitiveOf(PrimitiveType::Int32);
  const auto single = MemberType::PrimitiveOf(PrimitiveType::Single);
  auto levelLayout =
      Layout("Level", library, {"buildIndex", "isLocked", "scoreMax", "score", "starCount"},
             {int32, MemberType::PrimitiveOf(PrimitiveType::Boolean), int32, int32, int32});
  auto seasonLayout = Layout("Season", library, {"seasonName", "levels"},
                             {MemberType::StringType(), MemberType::ClassOf("Level[]", lib)});
  auto gameLayout = Layout("GameData", library, {"coins", "marshmellows", "seasons"},
                           {single, single, MemberType::ClassOf("Season[]", lib)});
  Graph g;
  std::vector<Value> seasons;
  for (const Season& season : data.seasons) {
    std::vector<Value> levels;
    for (const Level& l : season.levels) {
      levels.push_back(Value::Ref(g.Add(ClassObject{
          levelLayout,
          {Value::Of(Primitive::Int32(l.buildIndex)), Value::Of(Primitive::Boolean(l.isLocked)),
           Value::Of(Primitive::Int32(l.scoreMax)), Value::Of(Primitive::Int32(l.score)),
           Value::Of(Primitive::Int32(l.starCount))}})));
    }
    ObjectId name = g.Add(StringObject{season.seasonName});
    ObjectId levelArray = AddArray(g, "Level", library, std::move(levels));
    seasons.push_back(
        Value::Ref(g.Add(ClassObject{seasonLayout, {Value::Ref(name), Value::Ref(levelArray)}})));
  }
  ObjectId seasonArray = AddArray(g, "Season", library, std::move(seasons));
  g.SetRootId(g.Add(ClassObject{gameLayout,
                                {Value::Of(Primitive::Single(data.coins)),
                                 Value::Of(Primitive::Single(data.marshmellows)),
                                 Value::Ref(seasonArray)}}));
  return g;
}

Result<std::vector<std::uint8_t>> WriteGameData(const GameData& data, std::string_view library) {
  return WriteGraph(GameDataToGraph(data, library));
}

}  // namespace vornik
