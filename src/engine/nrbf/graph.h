#pragma once
// The generic object graph of an MS-NRBF stream: class objects with named, typed
// members, strings and arrays, linked by object ids. The reader fills one from
// bytes; the writer turns one into bytes. The graph is flat (a list of objects), so
// neither building nor destroying it recurses however deep the data is nested.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/io/result.h"
#include "engine/nrbf/primitive.h"

namespace vornik::nrbf {

using ObjectId = std::int32_t;

/// Declared type of a member or of the elements of an array.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitiveType = PrimitiveType::Null;  ///< Primitive, PrimitiveArray
  std::string className;                              ///< SystemClass, Class
  std::string library;                                ///< Class: full name of the declaring library

  static MemberType PrimitiveOf(PrimitiveType type) {
    return {BinaryType::Primitive, type, {}, {}};
  }
  static MemberType StringType() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
  static MemberType ObjectType() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
  static MemberType ClassOf(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
  }
  static MemberType SystemClassOf(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
  }
  static MemberType PrimitiveArrayOf(PrimitiveType type) {
    return {BinaryType::PrimitiveArray, type, {}, {}};
  }

  bool operator==(const MemberType&) const = default;
};

/// A member value or array element: a bare primitive, a null, or a link to an object
/// of the graph (whether the stream had it inline or as a reference).
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Object };

  Kind kind = Kind::Null;
  ObjectId object = 0;     ///< Kind::Object
  std::size_t offset = 0;  ///< byte offset where the reader found it
  Primitive primitive;     ///< Kind::Primitive

  static Value Null() { return {}; }
  static Value Of(Primitive p) { return {Kind::Primitive, 0, 0, std::move(p)}; }
  static Value Ref(ObjectId id) { return {Kind::Object, id, 0, {}}; }

  bool IsNull() const { return kind == Kind::Null; }
};

/// Name, library and members of a class, shared by all its instances (the stream
/// states it once and refers back to it for later instances).
struct ClassLayout {
  std::string name;
  std::string library;  ///< empty for a class of the runtime itself
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  ///< one per member name
  bool typed = true;                    ///< false for records without member types (read as Object)

  /// Index of the first member of that name, or -1.
  int Find(std::string_view memberName) const;
  bool operator==(const ClassLayout&) const = default;
};

/// An instance of a class: its layout and one value per member.
struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> values;

  const std::string& Name() const { return layout->name; }
  /// The value of the first member of that name, or nullptr.
  const Value* Find(std::string_view memberName) const;
  /// The declared type of the first member of that name, or nullptr.
  const MemberType* TypeOf(std::string_view memberName) const;
};

struct StringObject {
  std::string value;
};

/// An array of any rank; elements are stored in row-major order.
struct ArrayObject {
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<std::int32_t> lengths{0};
  std::vector<std::int32_t> lowerBounds;  ///< only for the *Offset types
  MemberType elementType;
  std::vector<Value> elements;
};

struct Object {
  ObjectId id = 0;
  std::size_t offset = 0;  ///< byte offset of its record, for messages
  std::variant<ClassObject, StringObject, ArrayObject> body;

  const ClassObject* AsClass() const { return std::get_if<ClassObject>(&body); }
  const StringObject* AsString() const { return std::get_if<StringObject>(&body); }
  const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&body); }
};

class Graph {
 public:
  /// Adds an object under a fresh id (one above every id used so far).
  ObjectId Add(std::variant<ClassObject, StringObject, ArrayObject> body);
  /// Adds an object under its own id. An id used twice makes CheckLinks fail.
  void Insert(Object object);
  /// Makes room for count objects in all.
  void Reserve(std::size_t count) { objects_.reserve(count); }
  /// Gives mutable access to an object (while a reader fills it, or to edit a graph).
  Object& At(std::size_t index) {
    indexed_ = false;
    return objects_[index];
  }

  void SetRootId(ObjectId id) { rootId_ = id; }
  ObjectId RootId() const { return rootId_; }
  const Object* Root() const { return Find(rootId_); }
  /// The object of that id (the first added, if the id is used twice), or nullptr.
  /// Looks the id up in an index sorted on first use after a change; like every
  /// const call here, not for use from several threads at once.
  const Object* Find(ObjectId id) const;
  /// An object whose id an earlier object already has (the earliest such), or nullptr.
  const Object* Duplicate() const;
  /// Objects in the order they were added (for a read graph: stream order).
  const std::vector<Object>& Objects() const { return objects_; }

 private:
  void Index() const;

  ObjectId rootId_ = 0;
  ObjectId nextId_ = 1;
  std::vector<Object> objects_;
  // Position by id: a table from the lowest id when the ids are nearly dense (the
  // usual case), else (id, position) pairs sorted by id.
  mutable std::vector<std::uint32_t> table_;
  mutable ObjectId lowestId_ = 0;
  mutable std::vector<std::pair<ObjectId, std::uint32_t>> index_;
  mutable const Object* duplicate_ = nullptr;
  mutable bool indexed_ = true;
};

/// Checks that no id is used twice, that every link names an object of the graph,
/// that the root exists and that no object reaches itself. Messages start with the byte offset of
/// the offending value when withOffsets is set (graphs read from a stream).
Status CheckLinks(const Graph& graph, bool withOffsets);

}  // namespace vornik::nrbf
