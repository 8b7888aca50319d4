/*
 * Turns an object graph into a byte stream by working through a queue. WriteGraph checks the
 * links, then StreamWriter gives the root the first id and writes the queued objects in order;
 * writing an object's values gives ids to the class and array objects they refer to and queues
 * them, so the queue grows while it is read. Strings skip the queue and are written where they are
 * first met. Objects and libraries draw their ids from one counter, so the order of writing
 * decides the ids. A value that cannot be written throws WriteFailure, which WriteGraph turns into
 * an Error.
 */
#include "engine/nrbf/writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/nrbf/utf8.h"

namespace vornik::nrbf {
namespace {

// Thrown by Fail at any depth of the writer and caught in WriteGraph, so the methods between need
// not hand a status back.
struct WriteFailure {
  std::string message;
};

constexpr std::uint8_t Code(RecordType t) { return static_cast<std::uint8_t>(t); }

// Where a value is being written; turned into text only for a message.
struct Place {
  const Object* object = nullptr;  // none: a library record
  const std::string* member = nullptr;
  // SIZE_MAX stands for no element, since 0 is a real index.
  std::size_t element = SIZE_MAX;

  // The number shown is the object's id in the graph, not the new one that Assign gives it. A
  // fault in the third element of array object 7 reads "object 7, element 2".
  std::string Text() const {
    if (!object) return "library";
    std::string text = "object " + std::to_string(object->id);
    if (auto* c = object->AsClass()) text += " (class " + c->Name() + ")";
    if (member) text += ", member '" + *member + "'";
    if (element != SIZE_MAX) text += ", element " + std::to_string(element);
    return text;
  }
};

// Raises the failure "<place>: <message><detail>". Kept out of line so that the
// functions that write values carry no message building.
[[noreturn, gnu::cold, gnu::noinline]] void Fail(const Place& where, std::string_view message,
                                                 std::string_view detail = {}) {
  std::string text = where.Text();
  text += ": ";
  text += message;
  text += detail;
  throw WriteFailure{std::move(text)};
}

// Good for one Write: the buffer is moved out at the end, while the ids, the queue and the known
// layouts stay filled. It holds references and pointers into the graph, which must outlive it and
// stay unchanged meanwhile.
class StreamWriter {
 public:
  explicit StreamWriter(const Graph& graph) : graph_(graph), ids_(graph.Objects().size(), 0) {
    queue_.reserve(graph.Objects().size());
  }

  std::vector<std::uint8_t> Write() {
    const Object* root = graph_.Root();
    // A first guess at the size: 464 bytes for ten objects, before the margin that Expand adds. A
    // guess that is too low costs only another Expand.
    Expand(64 + 40 * graph_.Objects().size());
    Byte(Code(RecordType::SerializedStreamHeader));
    Int32(Assign(*root));  // always 1
    Int32(-1);
    Int32(1);
    Int32(0);
    if (root->AsString()) WriteObject(*root);  // strings are never queued
    // Goes by index because WriteObject appends to queue_ during the loop. An object is queued
    // only when it gets its id, so it is written once and the loop ends even if many objects refer
    // to it.
    for (std::size_t next = 0; next < queue_.size(); ++next) WriteObject(*queue_[next]);
    Byte(Code(RecordType::MessageEnd));
    out_.resize(static_cast<std::size_t>(cursor_ - out_.data()));
    return std::move(out_);
  }

 private:
  // Room for n more bytes at the cursor, which moves past them.
  std::uint8_t* Grow(std::size_t n) {
    // The returned pointer holds only until the next Grow, which may move the buffer.
    if (n > static_cast<std::size_t>(limit_ - cursor_)) Expand(n);
    std::uint8_t* at = cursor_;
    cursor_ += n;
    return at;
  }
  // Makes room without moving the write position. The cursor is kept as an offset across the
  // resize, which may move the bytes. Doubling keeps the number of copies small: with 1000 bytes,
  // 990 of them used, a request for 50 gives 2000, while a request for 5000 gives 990 + 5000 + 256
  // = 6246.
  [[gnu::noinline]] void Expand(std::size_t n) {
    const std::size_t used = cursor_ ? static_cast<std::size_t>(cursor_ - out_.data()) : 0;
    out_.resize(std::max(2 * out_.size(), used + n + 256));
    cursor_ = out_.data() + used;
    limit_ = out_.data() + out_.size();
  }
  void Byte(std::uint8_t b) { *Grow(1) = b; }
  // Writes the low bytes of v, least significant first, whatever the machine's byte order: 0x0102
  // in size 2 becomes 02 01. The switch is a shortcut for the common sizes, and the loop gives the
  // same bytes.
  void Fixed(std::uint64_t v, int size) {
    std::uint8_t* at = Grow(size);
    if constexpr (std::endian::native == std::endian::little) {
      switch (size) {
        case 1: *at = static_cast<std::uint8_t>(v); return;
        case 2: Store<std::uint16_t>(at, v); return;
        case 4: Store<std::uint32_t>(at, v); return;
        case 8: Store<std::uint64_t>(at, v); return;
        default: break;
      }
    }
    for (int i = 0; i < size; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  template <class T>
  static void Store(std::uint8_t* at, std::uint64_t v) {
    const T narrow = static_cast<T>(v);
    std::memcpy(at, &narrow, sizeof narrow);
  }
  void Append(std::string_view bytes) {
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!bytes.empty()) std::memcpy(Grow(bytes.size()), bytes.data(), bytes.size());
  }
  void Int32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v), 4); }
  // The text is preceded by its length in bytes, seven bits at a time with the lowest first; the
  // high bit says that another length byte follows. A length of 300 is written as ac 02. The loop
  // tests at its end so that an empty text still gets its one length byte, 0.
  void String(std::string_view text, const Place& where) {
    if (!IsValidUtf8(text)) Fail(where, "text is not UTF-8");
    if (text.size() > INT32_MAX) Fail(where, "text is too long");
    std::size_t length = text.size();
    do {
      std::uint8_t b = length & 0x7f;
      length >>= 7;
      Byte(length ? b | 0x80 : b);
    } while (length);
    Append(text);
  }

  // Writes v when it is a bare value of the fixed-size type that a primitive member
  // declares; false for anything else, which WriteValue writes or refuses.
  bool WriteFixed(const Value& v, const MemberType& type) {
    if (type.binaryType != BinaryType::Primitive || v.kind != Value::Kind::Primitive ||
        v.primitive.Type() != type.primitiveType) {
      return false;
    }
    const int size = FixedSize(type.primitiveType);
    // Types without a fixed size and Booleans above 1 are left to WriteValue, where Bare writes
    // the text types and fails on the Boolean with its place named.
    if (size == 0 || (type.primitiveType == PrimitiveType::Boolean && v.primitive.Raw() > 1)) {
      return false;
    }
    Fixed(v.primitive.Raw(), size);
    return true;
  }

  // Writes the value with no type in front of it, so the type must already stand in the stream: in
  // a class layout, in an array header or in the byte after MemberPrimitiveTyped.
  void Bare(const Primitive& p, const Place& where) {
    const auto type = p.Type();
    if (!IsValuePrimitiveType(static_cast<std::uint8_t>(type))) {
      Fail(where, "a primitive of type " + std::string(PrimitiveTypeName(type)) +
                      " cannot be written");
    }
    if (type == PrimitiveType::Char) {
      const std::string& c = p.TextValue();
      // The sequence must span the whole text: "ab" gives 1 against a size of 2 and is refused. A
      // Char is written without a length, so a second character would be read as the next value.
      if (c.empty() || Utf8SequenceAt(c, 0) != c.size()) {
        Fail(where, "a Char must be one UTF-8 character");
      }
      Append(c);
    } else if (type == PrimitiveType::Decimal) {
      String(p.TextValue(), where);
    } else {
      if (type == PrimitiveType::Boolean && p.Raw() > 1) Fail(where, "a Boolean must be 0 or 1");
      Fixed(p.Raw(), FixedSize(type));
    }
  }

  // The position comes from the object's address, so o must be an element of the graph's own list,
  // never a copy.
  std::int32_t& IdOf(const Object& o) {
    return ids_[static_cast<std::size_t>(&o - graph_.Objects().data())];
  }

  // New id of an object, assigned (and the object queued) the first time.
  std::int32_t Assign(const Object& o) {
    std::int32_t& id = IdOf(o);
    // Ids start at 1, which leaves 0 free to mean none yet. A string is not queued because the
    // caller writes its record itself.
    if (id == 0) {
      id = nextId_++;
      if (!o.AsString()) queue_.push_back(&o);
    }
    return id;
  }

  // The id of a library written before, or 0.
  std::int32_t KnownLibrary(std::string_view name) const {
    // The index stays empty until there are more libraries than the short list is meant for, so an
    // empty index means that the list holds them all.
    if (libraryIndex_.empty()) {
      for (const auto& [known, id] : libraries_) {
        if (known == name) return id;
      }
      return 0;
    }
    auto it = libraryIndex_.find(name);
    return it == libraryIndex_.end() ? 0 : it->second;
  }

  // The id of a library, its record written before the first record that names it.
  std::int32_t Library(const std::string& name) {
    if (std::int32_t id = KnownLibrary(name)) return id;
    std::int32_t id = nextId_++;
    Byte(Code(RecordType::BinaryLibrary));
    Int32(id);
    String(name, Place{});
    // A few libraries are searched in order; many get an index.
    constexpr std::size_t kListed = 8;
    libraries_.push_back({name, id});
    // The ninth library copies all nine into the index, which makes the emplace after it a no-op;
    // from the tenth on, the emplace adds the new one.
    if (libraries_.size() > kListed) {
      if (libraryIndex_.empty()) libraryIndex_.insert(libraries_.begin(), libraries_.end());
      libraryIndex_.emplace(name, id);
    }
    return id;
  }

  // Must run before the first byte of the record that names the library: a BinaryLibrary record
  // cannot stand in the middle of another record, and TypeInfo only looks the id up.
  void NeedLibraryOf(const MemberType& type) {
    if (type.binaryType == BinaryType::Class) Library(type.library);
  }

  // Writes the details that a binary type byte leaves open, such as which primitive or which
  // class. The kinds under default need none. For a Class, NeedLibraryOf must have run, or the id
  // written would be 0.
  void TypeInfo(const MemberType& type, const Place& where) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!IsValuePrimitiveType(static_cast<std::uint8_t>(type.primitiveType))) {
          Fail(where, "no primitive type ", PrimitiveTypeName(type.primitiveType));
        }
        Byte(static_cast<std::uint8_t>(type.primitiveType));
        break;
      case BinaryType::SystemClass: String(type.className, where); break;
      case BinaryType::Class:
        String(type.className, where);
        Int32(KnownLibrary(type.library));
        break;
      default: break;
    }
  }

  // Any value of a member or element; failures name the place.
  void WriteValue(const Value& v, const MemberType& type, const Place& where) {
    // A declared primitive has no record byte, so nothing could mark a null or a reference in its
    // place; both fail here.
    if (type.binaryType == BinaryType::Primitive) {
      if (v.kind != Value::Kind::Primitive || v.primitive.Type() != type.primitiveType) {
        Fail(where, "expected a value of type ", PrimitiveTypeName(type.primitiveType));
      }
      Bare(v.primitive, where);
      return;
    }
    switch (v.kind) {
      case Value::Kind::Null: Byte(Code(RecordType::ObjectNull)); return;
      case Value::Kind::Primitive:
        if (type.binaryType != BinaryType::Object) {
          Fail(where, "a primitive value needs a member of type Object");
        }
        Byte(Code(RecordType::MemberPrimitiveTyped));
        Byte(static_cast<std::uint8_t>(v.primitive.Type()));
        Bare(v.primitive, where);
        return;
      case Value::Kind::Object: break;
    }
    // Find's result is used untested; this relies on the CheckLinks call that WriteGraph makes
    // before any writing.
    const Object& target = *graph_.Find(v.object);
    // Asked before Assign, which would make the id non-zero. Only the first mention of a string
    // carries its text; later mentions are references, as are all mentions of classes and arrays.
    const bool firstString = target.AsString() && IdOf(target) == 0;
    std::int32_t id = Assign(target);
    if (firstString) {
      Byte(Code(RecordType::BinaryObjectString));
      Int32(id);
      String(target.AsString()->value, where);
    } else {
      Byte(Code(RecordType::MemberReference));
      Int32(id);
    }
  }

  void WriteObject(const Object& o) {
    const std::int32_t id = IdOf(o);
    if (auto* c = o.AsClass()) return WriteClass(o, *c, id);
    if (auto* a = o.AsArray()) return WriteArray(o, *a, id);
    Byte(Code(RecordType::BinaryObjectString));  // the root is a string
    Int32(id);
    String(o.AsString()->value, Place{&o});
  }

  // The object whose record stated a layout equal to this one, or 0. Objects of a
  // class usually share one layout, found by address; another layout of the same
  // content is compared once and then known by its address too.
  std::int32_t MetadataOf(const ClassLayout& layout) {
    for (const auto& [known, knownId] : layouts_) {
      if (known == &layout) return knownId;
    }
    for (const auto& [known, knownId] : layouts_) {
      if (*known == layout) {
        const std::int32_t metadata = knownId;  // layouts_ may move on push_back
        layouts_.push_back({&layout, metadata});
        return metadata;
      }
    }
    return 0;
  }

  // Libraries come first, while no record is open. Then the type bytes of all members are written
  // together, and only after them the details of each type, hence the separate loops. The layout
  // is remembered under this object's id, which later ClassWithId records name.
  void WriteLayout(const ClassLayout& layout, std::int32_t id, const Place& where) {
    layouts_.push_back({&layout, id});
    const bool system = layout.library.empty();
    if (!system) Library(layout.library);
    for (const MemberType& t : layout.memberTypes) NeedLibraryOf(t);
    Byte(Code(system ? RecordType::SystemClassWithMembersAndTypes
                     : RecordType::ClassWithMembersAndTypes));
    Int32(id);
    String(layout.name, where);
    Int32(static_cast<std::int32_t>(layout.memberNames.size()));
    for (const std::string& name : layout.memberNames) String(name, where);
    for (const MemberType& t : layout.memberTypes) Byte(static_cast<std::uint8_t>(t.binaryType));
    for (const MemberType& t : layout.memberTypes) TypeInfo(t, where);
    if (!system) Int32(KnownLibrary(layout.library));
  }

  void WriteClass(const Object& o, const ClassObject& c, std::int32_t id) {
    if (!c.layout) Fail(Place{&o}, "a class object without a layout");
    const ClassLayout& layout = *c.layout;
    // Names, types and values are read by one shared index, and the record states a single count
    // for names and types, so all three must agree.
    if (layout.memberTypes.size() != layout.memberNames.size() ||
        c.values.size() != layout.memberNames.size()) {
      Fail(Place{&o}, "member names, types and values differ in number");
    }
    // If objects 1 and 4 share a layout, the record of object 4 holds the ids 4 and 1 and then
    // goes straight to its values.
    if (std::int32_t metadata = MetadataOf(layout)) {
      Byte(Code(RecordType::ClassWithId));
      Int32(id);
      Int32(metadata);
    } else {
      WriteLayout(layout, id, Place{&o});
    }
    const MemberType* types = layout.memberTypes.data();
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // Most of the checking is done by WriteFixed without a Place; one is built only for the
      // values it leaves.
      if (!WriteFixed(c.values[i], types[i])) {
        WriteValue(c.values[i], types[i], Place{&o, &layout.memberNames[i]});
      }
    }
  }

  void WriteArray(const Object& o, const ArrayObject& a, std::int32_t id) {
    // The comparison relies on the enum listing the kinds with lower bounds from SingleOffset
    // onwards.
    const bool offsets = a.arrayType >= BinaryArrayType::SingleOffset;
    // The element count; a product past the range of sizes matches no element list.
    std::size_t count = 1;
    bool overflow = false;
    for (std::int32_t length : a.lengths) {
      if (length < 0) Fail(Place{&o}, "negative array length");
      // A zero length makes the true product 0, so it clears an earlier overflow: three lengths of
      // 2147483647 overflow 64 bits, but a fourth of 0 brings the count to 0 and the flag back to
      // false.
      overflow = __builtin_mul_overflow(count, static_cast<std::size_t>(length), &count) ||
                 (overflow && length != 0);
    }
    if (a.lengths.empty() || overflow || count != a.elements.size() ||
        a.lowerBounds.size() != (offsets ? a.lengths.size() : 0)) {
      Fail(Place{&o}, "array lengths, lower bounds and elements do not agree");
    }
    const BinaryType element = a.elementType.binaryType;
    // The short array records hold one length and no lower bounds, so only this shape can use
    // them.
    const bool single = a.arrayType == BinaryArrayType::Single && a.lengths.size() == 1;
    if (single && element == BinaryType::Primitive) {
      Byte(Code(RecordType::ArraySinglePrimitive));
      Int32(id);
      Int32(a.lengths[0]);
      TypeInfo(a.elementType, Place{&o});
    } else if (single && (element == BinaryType::String || element == BinaryType::Object)) {
      Byte(Code(element == BinaryType::String ? RecordType::ArraySingleString
                                              : RecordType::ArraySingleObject));
      Int32(id);
      Int32(a.lengths[0]);
    } else {
      NeedLibraryOf(a.elementType);
      Byte(Code(RecordType::BinaryArray));
      Int32(id);
      Byte(static_cast<std::uint8_t>(a.arrayType));
      Int32(static_cast<std::int32_t>(a.lengths.size()));
      for (std::int32_t length : a.lengths) Int32(length);
      for (std::int32_t bound : a.lowerBounds) Int32(bound);
      Byte(static_cast<std::uint8_t>(element));
      TypeInfo(a.elementType, Place{&o});
    }
    const std::size_t size = a.elements.size();
    for (std::size_t i = 0; i < size;) {
      const Value& v = a.elements[i];
      // Null records do not exist among bare primitives, so a null there goes on to WriteValue,
      // which refuses it.
      if (!v.IsNull() || element == BinaryType::Primitive) {
        if (!WriteFixed(v, a.elementType)) WriteValue(v, a.elementType, Place{&o, nullptr, i});
        ++i;
        continue;
      }
      std::size_t nulls = 1;
      while (i + nulls < size && a.elements[i + nulls].IsNull()) ++nulls;
      // Picks the shortest form for the run: 1 null takes one byte, 255 take two, and 256 no
      // longer fit a one-byte count and take five.
      if (nulls == 1) {
        Byte(Code(RecordType::ObjectNull));
      } else if (nulls < 256) {
        Byte(Code(RecordType::ObjectNullMultiple256));
        Byte(static_cast<std::uint8_t>(nulls));
      } else {
        Byte(Code(RecordType::ObjectNullMultiple));
        Int32(static_cast<std::int32_t>(nulls));
      }
      i += nulls;
    }
  }

  const Graph& graph_;
  std::vector<std::uint8_t> out_;  // bytes written: up to the cursor
  std::uint8_t* cursor_ = nullptr;
  std::uint8_t* limit_ = nullptr;  // end of out_
  std::int32_t nextId_ = 1;
  std::vector<std::int32_t> ids_;  // written id by position in the graph; 0: none yet
  std::vector<const Object*> queue_;  // objects to write, in order; written up to a point
  // Libraries written, by name (the names are the graph's own strings).
  std::vector<std::pair<std::string_view, std::int32_t>> libraries_;
  std::unordered_map<std::string_view, std::int32_t> libraryIndex_;
  std::vector<std::pair<const ClassLayout*, std::int32_t>> layouts_;
};

}  // namespace

Result<std::vector<std::uint8_t>> WriteGraph(const Graph& graph) {
  Status links = CheckLinks(graph, false);
  if (!links) return Error{"cannot write the object graph: " + links.ErrorMessage()};
  // Bytes written before a failure go away with the StreamWriter, so the caller gets a whole
  // stream or an Error.
  try {
    return StreamWriter(graph).Write();
  } catch (const WriteFailure& failure) {
    return Error{"cannot write the object graph: " + failure.message};
  }
}

}  // namespace vornik::nrbf
