#pragma once
// The generic object graph of an MS-NRBF stream: class objects with named, typed
// members, strings and arrays, linked by object ids. The reader fills one from
// bytes; the writer turns one into bytes. The graph is flat (a list of objects), so
// neither building nor destroying it recurses however deep the data is nested.
// A graph owns its class layouts and a pool that its value lists draw from, so that
// building one costs a few allocations rather than one per object.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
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

/// The values of a class object or the elements of an array. Lists made with
/// Graph::NewValues draw from the graph's pool and must not outlive the graph; lists
/// made without an allocator use the heap and can go anywhere.
using ValueList = std::pmr::vector<Value>;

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

/// An instance of a class: its layout and one value per member. The layout is
/// one that the graph keeps (Graph::AddLayout) or another that outlives the graph.
struct ClassObject {
  const ClassLayout* layout = nullptr;
  ValueList values;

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
  ValueList elements;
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
  Graph();
  /// A graph whose pool takes its first block of poolBytes (what its value lists will
  /// need in all, as far as known: a hint, the pool grows as needed).
  explicit Graph(std::size_t poolBytes);
  /// The pool moves with the graph: lists and layouts stay valid.
  Graph(Graph&&) noexcept;
  Graph& operator=(Graph&&) noexcept;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;
  ~Graph();

  /// Keeps a layout for the graph's lifetime and returns it (its address never changes).
  const ClassLayout* AddLayout(ClassLayout layout);
  /// count default values in the graph's pool (released all at once with the graph).
  ValueList NewValues(std::size_t count = 0) const { return ValueList(count, Pool()); }
  /// The graph's pool; after the graph was moved from, the heap.
  std::pmr::memory_resource* Pool() const {
    return pool_ ? pool_.get() : std::pmr::new_delete_resource();
  }
  /// Adds an object under a fresh id (one above every id used so far).
  template <class Body>
  ObjectId Add(Body&& body) {
    const ObjectId id = nextId_;
    Emplace(id, 0, std::forward<Body>(body));
    return id;
  }
  /// Adds an object under its own id. An id used twice makes CheckLinks fail.
  void Insert(Object object) { Emplace(object.id, object.offset, std::move(object.body)); }
  /// Adds an object under its own id, found at offset of a stream, and returns it.
  template <class Body>
  Object& Emplace(ObjectId id, std::size_t offset, Body&& body) {
    if (id >= nextId_ && id < INT32_MAX) nextId_ = id + 1;
    indexed_ = false;
    return objects_.emplace_back(Object{id, offset, std::forward<Body>(body)});
  }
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
  const Object* Find(ObjectId id) const {
    return indexed_ && !table_.empty() ? FindInTable(id) : FindSlow(id);
  }
  /// An object whose id an earlier object already has (the earliest such), or nullptr.
  const Object* Duplicate() const;
  /// Objects in the order they were added (for a read graph: stream order).
  const std::vector<Object>& Objects() const { return objects_; }

 private:
  void Index() const;
  const Object* FindSlow(ObjectId id) const;
  const Object* FindInTable(ObjectId id) const {
    const std::int64_t k = std::int64_t(id) - lowestId_;
    if (k < 0 || k >= std::int64_t(table_.size()) || table_[k] == UINT32_MAX) return nullptr;
    return &objects_[table_[k]];
  }
  void Swap(Graph& other) noexcept;

  ObjectId rootId_ = 0;
  ObjectId nextId_ = 1;
  // Declared before the objects, which release their lists into it when destroyed.
  std::unique_ptr<std::pmr::monotonic_buffer_resource> pool_;
  std::vector<std::unique_ptr<const ClassLayout>> layouts_;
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
