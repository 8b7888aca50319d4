/*
 * Parses a serialized object stream into a Graph in one forward pass, or gives back an error
 * message. The main loop takes library and object records while no object is open; otherwise it
 * lets FillNext store values into the innermost open object. Reading a class or array adds it to
 * the graph with empty slots and pushes a frame for them, so an inline child is completed before
 * its parent goes on. Libraries and class layouts must come before their first use, while links
 * between objects are checked after the last record. Failures travel as exceptions up to
 * ReadGraph.
 */
#include "engine/nrbf/reader.h"

#include <algorithm>
#include <new>

#include "engine/nrbf/byte_reader.h"
#include "engine/nrbf/id_table.h"

namespace vornik::nrbf {
namespace {

constexpr std::uint8_t Code(RecordType t) { return static_cast<std::uint8_t>(t); }

// Array slots that runs of nulls may fill beyond the stream's byte count.
constexpr std::size_t kNullAllowance = 64 * 1024;

// Must agree with the switch in ReadObject, which takes each type it does not name for a class
// record.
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

// What a slot holds: its binary type and, for primitives, the primitive type.
struct SlotKind {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitiveType = PrimitiveType::Null;
};

// Copies just the two enumerations, since FillNext calls this for each class member and needs no
// names.
SlotKind KindOf(const MemberType& type) { return {type.binaryType, type.primitiveType}; }

// Pool bytes to ask for at once: value lists take about eight times the bytes that
// their values take in a stream.
std::size_t PoolHint(std::size_t streamBytes) {
  // A stream of 100 bytes asks for 1056; the cap of 1 MiB is reached at 131040 bytes.
  return std::min<std::size_t>(8 * streamBytes + 256, std::size_t{1} << 20);
}

// Reads records with an explicit stack of objects whose values are still to come,
// so that nesting in the input never deepens the call stack.
class StreamReader {
 public:
  explicit StreamReader(std::span<const std::uint8_t> bytes)
      : in_(bytes), graph_(PoolHint(bytes.size())), slotBudget_(bytes.size() + kNullAllowance) {
    // Room for the objects of a typical stream (a record takes at least a few bytes).
    graph_.Reserve(std::min<std::size_t>(bytes.size() / 24, 4096));
    frames_.reserve(16);
  }

  Graph Read() {
    ReadHeader();
    for (;;) {
      // An open object owns the next bytes. They are values, which for primitives carry no record
      // type, so they must not be read as top-level records.
      if (!frames_.empty()) {
        FillNext();
        continue;
      }
      const std::size_t at = in_.Offset();
      std::uint8_t type = in_.Byte("a record type");
      // Accepted here alone, with no object open; inside an object FillNext rejects MessageEnd, so
      // a half-filled object cannot end the stream.
      if (type == Code(RecordType::MessageEnd)) break;
      if (type == Code(RecordType::BinaryLibrary)) {
        ReadLibrary(at);
      } else if (IsObjectRecord(type)) {
        ReadObject(type, at);
      } else if (type > Code(RecordType::ArraySingleString)) {
        in_.FailByte(at, "a record type", type);
      } else {
        // A known record in the wrong place, such as a MemberReference or a second header.
        in_.FailRecord(at, "an object record, a library or MessageEnd", type);
      }
    }
    if (in_.Remaining() > 0) {
      in_.FailWith(in_.Offset(), {"expected the end of the data after MessageEnd, found ",
                                  in_.Remaining(), " more bytes"});
    }
    // Has to wait until all records are read, because a MemberReference may name an object that
    // comes later in the stream.
    Status links = CheckLinks(graph_, true);
    if (!links) throw ParseFailure{links.ErrorMessage()};
    // The move must be explicit: graph_ is a member, so a plain return would copy it.
    return std::move(graph_);
  }

 private:
  // An object whose values are being read. The pointers stay valid while the graph
  // grows: a list keeps its buffer when its object moves, and layouts never move.
  struct Frame {
    Value* values;
    const MemberType* types;  // one per member of a class; nullptr for an array
    // Index of the slot to fill next; the frame is done when it reaches count.
    std::size_t next;
    std::size_t count;
    SlotKind element;  // an array's element type
  };

  void ReadHeader() {
    std::uint8_t type = in_.Byte("the stream header");
    if (type != Code(RecordType::SerializedStreamHeader)) {
      in_.FailRecord(0, "the stream header (SerializedStreamHeader, 0x00)", type);
    }
    graph_.SetRootId(in_.Int32("the root id"));
    // The value is not kept, but the read is needed to reach the version numbers.
    in_.Int32("the header id");
    std::size_t at = in_.Offset();
    std::int32_t major = in_.Int32("the major version");
    if (major != 1) in_.FailWith(at, {"expected major version 1, found ", major});
    at = in_.Offset();
    std::int32_t minor = in_.Int32("the minor version");
    if (minor != 0) in_.FailWith(at, {"expected minor version 0, found ", minor});
  }

  void ReadLibrary(std::size_t at) {
    std::int32_t id = in_.Int32("a library id");
    std::string name = in_.String("a library name");
    // The index is the size before the push below, so the first library gets 0. Adding the id
    // first means a duplicate fails before its name is stored.
    if (!libraryIds_.Add(id, static_cast<std::uint32_t>(libraries_.size()))) {
      in_.FailWith(at, {"library id ", id, " is declared twice"});
    }
    libraries_.push_back(std::move(name));
  }

  // The reference points into libraries_, which a later declaration may reallocate; callers assign
  // from it at once and must not hold on to it.
  const std::string& Library(std::int32_t id, std::size_t at) const {
    const std::uint32_t* index = libraryIds_.Find(id);
    if (!index) {
      in_.FailWith(at, {"library id ", id, " has not been declared before"});
    }
    return libraries_[*index];
  }

  // One budget serves the whole stream and is never refilled. It is needed because a few bytes can
  // stand for a huge run of nulls, so the bytes left do not limit an array's slots. A stream of
  // 1000 bytes starts with 66536; after an array of 60000, one of 7000 fails as 6536 remain.
  void Charge(std::size_t slots, std::size_t at) {
    if (slots > slotBudget_) {
      in_.FailWith(at, {"a record of ", slots, " values, more than the data can hold"});
    }
    slotBudget_ -= slots;
  }

  BinaryType ReadBinaryType() {
    std::size_t at = in_.Offset();
    std::uint8_t b = in_.Byte("a member type");
    // Checked before the cast, so the switches on the result meet named values.
    if (b > 7) {
      in_.FailByte(at, "a member type (0 to 7)", b);
    }
    return static_cast<BinaryType>(b);
  }

  PrimitiveType ReadPrimitiveType() {
    std::size_t at = in_.Offset();
    std::uint8_t b = in_.Byte("a primitive type");
    if (!IsValuePrimitiveType(b)) in_.FailByte(at, "a primitive type (1 to 16, not 4)", b);
    return static_cast<PrimitiveType>(b);
  }

  // The additional type information of a type whose BinaryType is already set.
  void ReadTypeInfo(MemberType& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: type.primitiveType = ReadPrimitiveType(); break;
      case BinaryType::SystemClass: type.className = in_.String("a class name"); break;
      case BinaryType::Class: {
        type.className = in_.String("a class name");
        // Taken in its own statement, since C++ does not fix the order in which call arguments are
        // evaluated.
        std::size_t at = in_.Offset();
        type.library = Library(in_.Int32("a library id"), at);
        break;
      }
      // String, Object, ObjectArray and StringArray have nothing more in the stream.
      default: break;
    }
  }

  // Adds the object and gives back its body as kept in the graph.
  template <class T>
  T& Add(ObjectId id, std::size_t at, T&& body) {
    // Ids used twice: see CheckLinks.
    return *std::get_if<std::remove_cvref_t<T>>(
        &graph_.Emplace(id, at, std::forward<T>(body)).body);
  }

  // Returns the id as soon as the object is in the graph. A string is then complete, but a class
  // or array with slots still waits for FillNext to fill them through its new frame.
  ObjectId ReadObject(std::uint8_t type, std::size_t at) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryObjectString: {
        ObjectId id = in_.Int32("an object id");
        Add(id, at, StringObject{in_.String("a string")});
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
    const ClassLayout* layout;
    // Such a record holds no names or types: with metadata id 3 it shares the layout stated by
    // object 3, and its member values follow directly.
    if (type == Code(RecordType::ClassWithId)) {
      std::size_t metaAt = in_.Offset();
      ObjectId meta = in_.Int32("a metadata id");
      const ClassLayout* const* known = layouts_.Find(meta);
      if (!known) {
        in_.FailWith(metaAt, {"the class layout of object ", meta, " has not been read before"});
      }
      layout = *known;
    } else {
      layout = ReadLayout(type);
    }
    std::size_t count = layout->memberNames.size();
    // Every member value takes at least one byte.
    if (count > in_.Remaining()) {
      in_.FailWith(at, {"a class of ", count, " members, but only ", in_.Remaining(),
                        " bytes remain"});
    }
    Charge(count, at);
    // ClassWithId may refer only to a record that states the layout itself.
    if (type != Code(RecordType::ClassWithId)) layouts_.Add(id, layout);
    // The pointer for the frame is taken from the list as stored in the graph, not from the
    // temporary that was moved in.
    ValueList& values = Add(id, at, ClassObject{layout, graph_.NewValues(count)}).values;
    // An object without members is complete already. With at least one member the type pointer is
    // not null, which is how FillNext tells a class from an array.
    if (count > 0) frames_.push_back({values.data(), layout->memberTypes.data(), 0, count, {}});
    return id;
  }

  const ClassLayout* ReadLayout(std::uint8_t type) {
    ClassLayout layout;
    layout.name = in_.String("a class name");
    std::size_t countAt = in_.Offset();
    std::size_t count = in_.Count("a member count");
    // Each name takes at least one byte, so this stops an absurd count before memory is reserved
    // for it.
    if (count > in_.Remaining()) {
      in_.FailWith(countAt,
                   {"member count ", count, ", but only ", in_.Remaining(), " bytes remain"});
    }
    layout.memberNames.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      layout.memberNames.push_back(in_.String("a member name"));
    layout.typed = type == Code(RecordType::SystemClassWithMembersAndTypes) ||
                   type == Code(RecordType::ClassWithMembersAndTypes);
    layout.memberTypes.resize(count);  // Object, for records without member types
    if (layout.typed) {
      // Two passes, because the stream lists all type bytes before the additional information. An
      // Int32 member followed by a String is stored as 0, 1, 8; a single pass would take the 1 as
      // the primitive type Boolean.
      for (MemberType& t : layout.memberTypes) t.binaryType = ReadBinaryType();
      for (MemberType& t : layout.memberTypes) ReadTypeInfo(t);
    }
    // Records of system classes carry no library id, so reading one here would swallow the first
    // member's bytes.
    if (type == Code(RecordType::ClassWithMembers) ||
        type == Code(RecordType::ClassWithMembersAndTypes)) {
      std::size_t libAt = in_.Offset();
      layout.library = Library(in_.Int32("a library id"), libAt);
    }
    return graph_.AddLayout(std::move(layout));
  }

  ObjectId ReadBinaryArray(std::size_t at) {
    ObjectId id = in_.Int32("an object id");
    std::size_t typeAt = in_.Offset();
    std::uint8_t arrayType = in_.Byte("an array type");
    if (arrayType > 5) {
      in_.FailByte(typeAt, "an array type (0 to 5)", arrayType);
    }
    ArrayObject array;
    array.arrayType = static_cast<BinaryArrayType>(arrayType);
    std::size_t rankAt = in_.Offset();
    std::size_t rank = in_.Count("an array rank");
    // Without a dimension the product below would stay 1 and give the array a slot.
    if (rank == 0) in_.Fail(rankAt, "an array rank of 1 or more", "0");
    // Each length takes four bytes: with 100 bytes left, the rank can be at most 25.
    if (rank > in_.Remaining() / 4) {
      in_.FailWith(rankAt,
                   {"array rank ", rank, ", but only ", in_.Remaining(), " bytes remain"});
    }
    array.lengths.resize(rank);
    bool empty = false;
    std::size_t total = 1;  // saturates above the budget
    for (std::size_t i = 0; i < rank; ++i) {
      std::size_t length = in_.Count("an array length");
      array.lengths[i] = static_cast<std::int32_t>(length);
      empty = empty || length == 0;
      // Dividing first avoids overflow in the product. With a budget of 66536 and lengths 1000 and
      // 1000, the second step finds 1000 > 66 and sets 66537, which Charge is sure to refuse.
      // Further nonzero lengths keep it there.
      total = length != 0 && total > slotBudget_ / length ? slotBudget_ + 1 : total * length;
    }
    if (empty) total = 0;
    // Relies on the three offset kinds having the highest numbers, 3 to 5; the other kinds store
    // no bounds.
    if (array.arrayType >= BinaryArrayType::SingleOffset) {
      array.lowerBounds.resize(rank);
      for (std::size_t i = 0; i < rank; ++i) array.lowerBounds[i] = in_.Int32("a lower bound");
    }
    array.elementType.binaryType = ReadBinaryType();
    ReadTypeInfo(array.elementType);
    return AddArray(id, at, std::move(array), total);
  }

  ObjectId ReadSingleArray(std::uint8_t type, std::size_t at) {
    ObjectId id = in_.Int32("an object id");
    ArrayObject array;
    std::size_t length = in_.Count("an array length");
    array.lengths[0] = static_cast<std::int32_t>(length);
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
    const SlotKind element = KindOf(array.elementType);
    if (element.binaryType == BinaryType::Primitive) {
      // Char and Decimal have a fixed size of 0; counting them as one byte gives a lower limit and
      // avoids dividing by zero. Primitive elements are stored bare, so null runs cannot shorten
      // them: 40 bytes left allow at most 10 Int32 values.
      std::size_t size = std::max(1, FixedSize(element.primitiveType));
      if (total > in_.Remaining() / size) {
        in_.FailWith(at, {"an array of ", total, " ", PrimitiveTypeName(element.primitiveType),
                          " values, but only ", in_.Remaining(), " bytes remain"});
      }
    }
    // Comes before NewValues, so that an oversized array is refused before its slots are
    // allocated.
    Charge(total, at);
    array.elements = graph_.NewValues(total);
    ValueList& values = Add(id, at, std::move(array)).elements;
    if (total > 0) frames_.push_back({values.data(), nullptr, 0, total, element});
    return id;
  }

  // Reads values of the innermost object that is still being filled, up to its end
  // or up to an inline object (which then is filled first).
  void FillNext() {
    Frame& f = frames_.back();
    while (f.next < f.count) {
      const SlotKind kind = f.types ? KindOf(f.types[f.next]) : f.element;
      const std::size_t at = in_.Offset();
      // Primitive slots have no record byte in front, so an Int32 array of three is just 12 bytes.
      if (kind.binaryType == BinaryType::Primitive) {
        Value& slot = f.values[f.next++];
        slot.kind = Value::Kind::Primitive;
        slot.offset = at;
        in_.Value(kind.primitiveType, slot.primitive);
        continue;
      }
      const std::uint8_t record = in_.Byte("a value record");
      switch (static_cast<RecordType>(record)) {
        case RecordType::MemberReference:
          Put(f, Value::Kind::Object, in_.Int32("an object id"), at);
          continue;
        case RecordType::ObjectNull: Put(f, Value::Kind::Null, 0, at); continue;
        // A library may be declared between values; it fills no slot, so next stays and the loop
        // reads again for the same one.
        case RecordType::BinaryLibrary: ReadLibrary(at); continue;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (f.types)
            in_.FailRecord(at, "a member value (runs of nulls are for arrays)", record);
          std::size_t n = record == Code(RecordType::ObjectNullMultiple)
                              ? in_.Count("a null count")
                              : in_.Byte("a null count");
          // The subtraction cannot wrap, as next is below count here. With 5 slots and 2 filled, a
          // run may cover 1 to 3; a longer one would write past the list.
          if (n == 0 || n > f.count - f.next) {
            in_.FailWith(at, {"a run of ", n, " nulls, but ", f.count - f.next,
                              " array slots remain"});
          }
          for (std::size_t k = 0; k < n; ++k) Put(f, Value::Kind::Null, 0, at);
          continue;
        }
        case RecordType::MemberPrimitiveTyped: {
          // A typed primitive carries its own type, which makes sense where the slot states none.
          // Members of records without member types count as Object and so pass.
          if (kind.binaryType != BinaryType::Object) {
            in_.FailRecord(at, "a record for a member that is not of type Object", record);
          }
          PrimitiveType pt = ReadPrimitiveType();
          Value& slot = f.values[f.next++];
          slot.kind = Value::Kind::Primitive;
          slot.offset = at;
          in_.Value(pt, slot.primitive);
          continue;
        }
        default: break;
      }
      if (!IsObjectRecord(record)) {
        in_.FailRecord(at, "a value record", record);  // names unknown bytes in hex
      }
      // An inline object: the slot links to it; its own frame (if any) goes on top,
      // which may move the frames (f is not used after this).
      Value& slot = f.values[f.next++];
      slot.kind = Value::Kind::Object;
      slot.offset = at;
      // Writing through slot is still valid after frames_ has moved, because it refers to the
      // graph's value list and not to the frame.
      slot.object = ReadObject(record, at);
      return;
    }
    // All slots are filled, so the parent, if there is one, is on top again and Read calls back
    // for it.
    frames_.pop_back();
  }

  // Writes one slot and steps to the next; the caller must have made sure that a slot is left.
  static void Put(Frame& f, Value::Kind kind, ObjectId object, std::size_t at) {
    Value& slot = f.values[f.next++];
    slot.kind = kind;
    slot.object = object;
    slot.offset = at;
  }

  ByteReader in_;
  Graph graph_;
  std::vector<std::string> libraries_;
  IdTable<std::uint32_t> libraryIds_;  // position in libraries_
  IdTable<const ClassLayout*> layouts_;
  std::vector<Frame> frames_;
  // Value slots that the rest of the stream may still create; see Charge.
  std::size_t slotBudget_;
};

}  // namespace

// Parse failures and a lack of memory both become an Error here, and the partly built graph is
// destroyed with the reader.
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
