#include "engine/nrbf/reader.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <unordered_map>

#include "engine/nrbf/byte_reader.h"

namespace vornik::nrbf {
namespace {

using Body = std::variant<ClassObject, StringObject, ArrayObject>;

constexpr std::uint8_t Code(RecordType t) { return static_cast<std::uint8_t>(t); }

// Array slots that runs of nulls may fill beyond the stream's byte count.
constexpr std::size_t kNullAllowance = 64 * 1024;

bool IsObjectRecord(std::uint8_t type) {
  switch (static_cast<RecordType>(type)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return true;
    default: return false;
  }
}

std::string ByteText(std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", b);
  return text;
}

// Reads records with an explicit stack of objects whose values are still to come,
// so that nesting in the input never deepens the call stack.
class StreamReader {
 public:
  explicit StreamReader(std::span<const std::uint8_t> bytes)
      : in_(bytes), slotBudget_(bytes.size() + kNullAllowance) {
    // Room for the objects of a typical stream (a record takes at least a few bytes).
    graph_.Reserve(std::min<std::size_t>(bytes.size() / 24, 4096));
  }

  Graph Read() {
    ReadHeader();
    for (;;) {
      if (!frames_.empty()) {
        FillNext();
        continue;
      }
      const std::size_t at = in_.Offset();
      std::uint8_t type = in_.Byte("a record type");
      if (type == Code(RecordType::MessageEnd)) break;
      if (type == Code(RecordType::BinaryLibrary)) {
        ReadLibrary(at);
      } else if (IsObjectRecord(type)) {
        ReadObject(type, at);
      } else if (type > Code(RecordType::ArraySingleString)) {
        in_.Fail(at, "a record type", ByteText(type));
      } else {
        in_.Fail(at, "an object record, a library or MessageEnd", RecordTypeName(type));
      }
    }
    if (in_.Remaining() > 0) {
      in_.Fail(in_.Offset(), "the end of the data after MessageEnd",
               std::to_string(in_.Remaining()) + " more bytes");
    }
    Status links = CheckLinks(graph_, true);
    if (!links) throw ParseFailure{links.ErrorMessage()};
    return std::move(graph_);
  }

 private:
  struct Frame {
    std::size_t object;  // index in the graph
    std::size_t next;
    std::size_t count;
    bool isArray;
  };

  void ReadHeader() {
    std::uint8_t type = in_.Byte("the stream header");
    if (type != Code(RecordType::SerializedStreamHeader)) {
      in_.Fail(0, "the stream header (SerializedStreamHeader, 0x00)", RecordTypeName(type));
    }
    graph_.SetRootId(in_.Int32("the root id"));
    in_.Int32("the header id");
    std::size_t at = in_.Offset();
    std::int32_t major = in_.Int32("the major version");
    if (major != 1) in_.Fail(at, "major version 1", std::to_string(major));
    at = in_.Offset();
    std::int32_t minor = in_.Int32("the minor version");
    if (minor != 0) in_.Fail(at, "minor version 0", std::to_string(minor));
  }

  void ReadLibrary(std::size_t at) {
    std::int32_t id = in_.Int32("a library id");
    std::string name = in_.String("a library name");
    if (!libraries_.emplace(id, std::move(name)).second) {
      in_.FailWith(at, "library id " + std::to_string(id) + " is declared twice");
    }
  }

  const std::string& Library(std::int32_t id, std::size_t at) const {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) {
      in_.FailWith(at, "library id " + std::to_string(id) + " has not been declared before");
    }
    return it->second;
  }

  void Charge(std::size_t slots, std::size_t at) {
    if (slots > slotBudget_) {
      in_.FailWith(at,
                   "a record of " + std::to_string(slots) + " values, more than the data can hold");
    }
    slotBudget_ -= slots;
  }

  BinaryType ReadBinaryType() {
    std::size_t at = in_.Offset();
    std::uint8_t b = in_.Byte("a member type");
    if (b > 7) {
      in_.Fail(at, "a member type (0 to 7)", ByteText(b));
    }
    return static_cast<BinaryType>(b);
  }

  PrimitiveType ReadPrimitiveType() {
    std::size_t at = in_.Offset();
    std::uint8_t b = in_.Byte("a primitive type");
    if (!IsValuePrimitiveType(b)) in_.Fail(at, "a primitive type (1 to 16, not 4)", ByteText(b));
    return static_cast<PrimitiveType>(b);
  }

  MemberType ReadTypeInfo(BinaryType binaryType) {
    MemberType type;
    type.binaryType = binaryType;
    switch (binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: type.primitiveType = ReadPrimitiveType(); break;
      case BinaryType::SystemClass: type.className = in_.String("a class name"); break;
      case BinaryType::Class: {
        type.className = in_.String("a class name");
        std::size_t at = in_.Offset();
        type.library = Library(in_.Int32("a library id"), at);
        break;
      }
      default: break;
    }
    return type;
  }

  // Adds the object and, when it has values to read, a frame for them.
  void Add(ObjectId id, std::size_t at, Body body, std::size_t slots, bool isArray) {
    graph_.Insert(Object{id, at, std::move(body)});  // ids used twice: see CheckLinks
    if (slots > 0) frames_.push_back({graph_.Objects().size() - 1, 0, slots, isArray});
  }

  ObjectId ReadObject(std::uint8_t type, std::size_t at) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryObjectString: {
        ObjectId id = in_.Int32("an object id");
        Add(id, at, StringObject{in_.String("a string")}, 0, false);
        return id;
      }
      case RecordType::BinaryArray: return ReadBinaryArray(at);
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return ReadSingleArray(type, at);
      default: return ReadClass(type, at);
    }
  }

  ObjectId ReadClass(std::uint8_t type, std::size_t at) {
    ObjectId id = in_.Int32("an object id");
    std::shared_ptr<const ClassLayout> layout;
    if (type == Code(RecordType::ClassWithId)) {
      std::size_t metaAt = in_.Offset();
      ObjectId meta = in_.Int32("a metadata id");
      auto it = layouts_.find(meta);
      if (it == layouts_.end()) {
        in_.FailWith(metaAt, "the class layout of object " + std::to_string(meta) +
                                 " has not been read before");
      }
      layout = it->second;
    } else {
      layout = ReadLayout(type);
    }
    std::size_t count = layout->memberNames.size();
    // Every member value takes at least one byte.
    if (count > in_.Remaining()) {
      in_.FailWith(at, "a class of " + std::to_string(count) + " members, but only " +
                           std::to_string(in_.Remaining()) + " bytes remain");
    }
    Charge(count, at);
    // ClassWithId may refer only to a record that states the layout itself.
    if (type != Code(RecordType::ClassWithId)) layouts_.emplace(id, layout);
    Add(id, at, ClassObject{layout, std::vector<Value>(count)}, count, false);
    return id;
  }

  std::shared_ptr<const ClassLayout> ReadLayout(std::uint8_t type) {
    auto layout = std::make_shared<ClassLayout>();
    layout->name = in_.String("a class name");
    std::size_t countAt = in_.Offset();
    std::size_t count = in_.Count("a member count");
    if (count > in_.Remaining()) {
      in_.FailWith(countAt, "member count " + std::to_string(count) + ", but only " +
                                std::to_string(in_.Remaining()) + " bytes remain");
    }
    for (std::size_t i = 0; i < count; ++i)
      layout->memberNames.push_back(in_.String("a member name"));
    layout->typed = type == Code(RecordType::SystemClassWithMembersAndTypes) ||
                    type == Code(RecordType::ClassWithMembersAndTypes);
    if (layout->typed) {
      std::vector<BinaryType> kinds;
      for (std::size_t i = 0; i < count; ++i) kinds.push_back(ReadBinaryType());
      for (BinaryType kind : kinds) layout->memberTypes.push_back(ReadTypeInfo(kind));
    } else {
      layout->memberTypes.assign(count, MemberType::ObjectType());
    }
    if (type == Code(RecordType::ClassWithMembers) ||
        type == Code(RecordType::ClassWithMembersAndTypes)) {
      std::size_t libAt = in_.Offset();
      layout->library = Library(in_.Int32("a library id"), libAt);
    }
    return layout;
  }

  ObjectId ReadBinaryArray(std::size_t at) {
    ObjectId id = in_.Int32("an object id");
    std::size_t typeAt = in_.Offset();
    std::uint8_t arrayType = in_.Byte("an array type");
    if (arrayType > 5) {
      in_.Fail(typeAt, "an array type (0 to 5)", ByteText(arrayType));
    }
    ArrayObject array;
    array.arrayType = static_cast<BinaryArrayType>(arrayType);
    std::size_t rankAt = in_.Offset();
    std::size_t rank = in_.Count("an array rank");
    if (rank == 0) in_.Fail(rankAt, "an array rank of 1 or more", "0");
    if (rank > in_.Remaining() / 4) {
      in_.FailWith(rankAt, "array rank " + std::to_string(rank) + ", but only " +
                               std::to_string(in_.Remaining()) + " bytes remain");
    }
    array.lengths.clear();
    bool empty = false;
    std::size_t total = 1;  // saturates above the budget
    for (std::size_t i = 0; i < rank; ++i) {
      std::size_t length = in_.Count("an array length");
      array.lengths.push_back(static_cast<std::int32_t>(length));
      empty = empty || length == 0;
      total = length != 0 && total > slotBudget_ / length ? slotBudget_ + 1 : total * length;
    }
    if (empty) total = 0;
    if (array.arrayType >= BinaryArrayType::SingleOffset) {
      for (std::size_t i = 0; i < rank; ++i)
        array.lowerBounds.push_back(in_.Int32("a lower bound"));
    }
    array.elementType = ReadTypeInfo(ReadBinaryType());
    return AddArray(id, at, std::move(array), total);
  }

  ObjectId ReadSingleArray(std::uint8_t type, std::size_t at) {
    ObjectId id = in_.Int32("an object id");
    ArrayObject array;
    std::size_t length = in_.Count("an array length");
    array.lengths = {static_cast<std::int32_t>(length)};
    if (type == Code(RecordType::ArraySinglePrimitive)) {
      array.elementType = MemberType::PrimitiveOf(ReadPrimitiveType());
    } else if (type == Code(RecordType::ArraySingleString)) {
      array.elementType = MemberType::StringType();
    } else {
      array.elementType = MemberType::ObjectType();
    }
    return AddArray(id, at, std::move(array), length);
  }

  ObjectId AddArray(ObjectId id, std::size_t at, ArrayObject array, std::size_t total) {
    if (array.elementType.binaryType == BinaryType::Primitive) {
      std::size_t size = std::max(1, FixedSize(array.elementType.primitiveType));
      if (total > in_.Remaining() / size) {
        in_.FailWith(at, "an array of " + std::to_string(total) + " " +
                             std::string(PrimitiveTypeName(array.elementType.primitiveType)) +
                             " values, but only " + std::to_string(in_.Remaining()) +
                             " bytes remain");
      }
    }
    Charge(total, at);
    array.elements.resize(total);
    Add(id, at, std::move(array), total, true);
    return id;
  }

  Value& SlotAt(std::size_t object, std::size_t slot) {
    Object& o = graph_.At(object);
    if (auto* c = std::get_if<ClassObject>(&o.body)) return c->values[slot];
    return std::get<ArrayObject>(o.body).elements[slot];
  }

  const MemberType& SlotType(std::size_t object, std::size_t slot) {
    Object& o = graph_.At(object);
    if (auto* c = std::get_if<ClassObject>(&o.body)) return c->layout->memberTypes[slot];
    return std::get<ArrayObject>(o.body).elementType;
  }

  // Reads the next value of the innermost object that is still being filled.
  void FillNext() {
    Frame& f = frames_.back();
    if (f.next == f.count) {
      frames_.pop_back();
      return;
    }
    // Only the kind is kept: the type of an array's elements moves with the array when
    // an inline object grows the graph.
    const MemberType& type = SlotType(f.object, f.next);
    const BinaryType kind = type.binaryType;
    if (kind == BinaryType::Primitive) {
      const PrimitiveType primitive = type.primitiveType;
      std::size_t end = f.isArray ? f.count : f.next + 1;
      for (; f.next < end; ++f.next) {
        std::size_t at = in_.Offset();
        Value& slot = SlotAt(f.object, f.next);
        slot = Value::Of(in_.Value(primitive));
        slot.offset = at;
      }
      return;
    }
    const std::size_t at = in_.Offset();
    const std::uint8_t record = in_.Byte("a value record");
    switch (static_cast<RecordType>(record)) {
      case RecordType::BinaryLibrary: ReadLibrary(at); return;
      case RecordType::ObjectNull: Put(f, Value::Null(), at); return;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (!f.isArray)
          in_.Fail(at, "a member value (runs of nulls are for arrays)", RecordTypeName(record));
        std::size_t n = record == Code(RecordType::ObjectNullMultiple) ? in_.Count("a null count")
                                                                       : in_.Byte("a null count");
        if (n == 0 || n > f.count - f.next) {
          in_.FailWith(at, "a run of " + std::to_string(n) + " nulls, but " +
                               std::to_string(f.count - f.next) + " array slots remain");
        }
        for (std::size_t k = 0; k < n; ++k) Put(f, Value::Null(), at);
        return;
      }
      case RecordType::MemberReference: Put(f, Value::Ref(in_.Int32("an object id")), at); return;
      case RecordType::MemberPrimitiveTyped: {
        if (kind != BinaryType::Object) {
          in_.Fail(at, "a record for a member that is not of type Object", RecordTypeName(record));
        }
        PrimitiveType pt = ReadPrimitiveType();
        Put(f, Value::Of(in_.Value(pt)), at);
        return;
      }
      default: break;
    }
    if (!IsObjectRecord(record)) {
      in_.Fail(
          at, "a value record",
          record > Code(RecordType::ArraySingleString) ? ByteText(record) : RecordTypeName(record));
    }
    // An inline object: the slot links to it; its own frame (if any) goes on top.
    const std::size_t object = f.object, slot = f.next++;
    ObjectId id = ReadObject(record, at);
    Value& v = SlotAt(object, slot);
    v = Value::Ref(id);
    v.offset = at;
  }

  void Put(Frame& f, Value v, std::size_t at) {
    v.offset = at;
    SlotAt(f.object, f.next++) = std::move(v);
  }

  ByteReader in_;
  Graph graph_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::unordered_map<ObjectId, std::shared_ptr<const ClassLayout>> layouts_;
  std::vector<Frame> frames_;
  std::size_t slotBudget_;
};

}  // namespace

Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes) {
  try {
    return StreamReader(bytes).Read();
  } catch (const ParseFailure& failure) {
    return Error{failure.message};
  } catch (const std::bad_alloc&) {
    return Error{"the data needs more memory than is free"};
  }
}

}  // namespace vornik::nrbf
