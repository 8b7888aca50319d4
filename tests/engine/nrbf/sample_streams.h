/*
 * Writes one valid stream that covers the format broadly, and compares two graphs by walking them
 * side by side. RichStream appends records in an order the format dictates: a class's type
 * information comes before its values, and a library or class layout comes before the records that
 * use it, while references may point forward. GraphDifference starts at both roots, pairs up the
 * objects it meets and follows their links until a difference turns up or no objects are left.
 * Objects that cannot be reached from a root are not compared.
 */
#pragma once
// Sample streams for the reader, writer and robustness tests, and a comparison of
// graphs that ignores object ids and inline/reference placement.
#include <bit>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/graph.h"
#include "stream_builder.h"

namespace vornik::nrbf::test {

// The slots are 1 Point, 2 and 300 nulls, 1 Sys, 12 typed primitives and 1 offset array: 1 + 302 +
// 1 + 12 + 1 = 317. Adding an element to the array means changing this count too.
inline constexpr std::int32_t kRichObjectsLength = 317;

/// One stream with every record type, every member type and every primitive type,
/// inline objects nested in members and array elements, forward references, a
/// library declared between two array elements and runs of nulls.
inline std::vector<std::uint8_t> RichStream() {
  using B = BinaryType;
  using P = PrimitiveType;
  using R = RecordType;
  StreamBuilder b;
  b.Header(1).Library(2, "Lib");
  b.Rec(R::ClassWithMembersAndTypes)
      .ClassInfo(1, "Root", {"i32", "name", "any", "sys", "child", "ints", "strs", "objs", "grid"});
  // One type for each member name above, in the same order; "grid" is declared as a plain Object
  // although it holds an array.
  b.Bin(B::Primitive).Bin(B::String).Bin(B::Object).Bin(B::SystemClass).Bin(B::Class);
  b.Bin(B::PrimitiveArray).Bin(B::StringArray).Bin(B::ObjectArray).Bin(B::Object);
  // Extra type information follows for just the members that need it: Int32 for "i32", a class
  // name for "sys", a class name and library id for "child", and Int32 for the elements of "ints".
  b.Prim(P::Int32).Str("Point").Str("Child").Int32(2).Prim(P::Int32);
  b.Int32(2);  // library of Root
  // The values of Root.
  b.Int32(42);
  b.String(10, "h\xc3\xa9llo");
  // A member declared as Object does not fix a primitive type, so the value carries its own type
  // in front.
  b.Rec(R::MemberPrimitiveTyped).Prim(P::Double).Fixed(std::bit_cast<std::uint64_t>(2.5), 8);
  // This layout is used again further down by a record that names object id 3, so the two must
  // stay in this order.
  b.Rec(R::SystemClassWithMembersAndTypes).ClassInfo(3, "Point", {"x"}).Bin(B::Primitive);
  b.Prim(P::Int32).Int32(7);
  // Objects 4, 5 and 8 are written after Root is complete, which makes the reader resolve them
  // late.
  b.Ref(4);  // forward
  b.Ref(5);
  b.Rec(R::ArraySingleString).Int32(6).Int32(3).String(7, "a").Null().Ref(7);
  b.Ref(8);
  // The fields are the object id 9, the rectangular array kind, the rank 2, the lengths 2 and 3,
  // and the element type. The six values follow without any record type of their own.
  b.Rec(R::BinaryArray)
      .Int32(9)
      .Byte(2)
      .Int32(2)
      .Int32(2)
      .Int32(3)
      .Bin(B::Primitive)
      .Prim(P::Int16);
  // The cast gives the two's complement bits, so -2 is written as fffe in two bytes.
  for (int v : {1, -2, 3, -4, 5, -6}) b.Fixed(static_cast<std::uint16_t>(v), 2);
  // Objects referenced from Root.
  b.Library(11, "Other");
  // This record names its members without their types, so the value below has to state that it is
  // an Int32.
  b.Rec(R::ClassWithMembers).ClassInfo(4, "Child", {"v"}).Int32(11);
  b.Rec(R::MemberPrimitiveTyped).Prim(P::Int32).Int32(9);
  b.Rec(R::ArraySinglePrimitive).Int32(5).Int32(3).Prim(P::Int32).Int32(1).Int32(2).Int32(3);
  b.Rec(R::ArraySingleObject).Int32(8).Int32(kRichObjectsLength);
  // Object 12 takes its layout from object 3. That layout declares x as Int32, so the 8 follows as
  // bare bytes.
  b.Rec(R::ClassWithId).Int32(12).Int32(3).Int32(8);
  b.Rec(R::ObjectNullMultiple256).Byte(2);
  // A run of 300 does not fit the one-byte count of the record above, so this form has a count of
  // four bytes.
  b.Rec(R::ObjectNullMultiple).Int32(300);
  b.Library(14, "Mid");
  b.Rec(R::SystemClassWithMembers).ClassInfo(13, "Sys", {"o"}).Null();
  // Returns the builder so that the value's bytes can be chained on; the caller must write them in
  // the size that the type calls for.
  auto typed = [&](P p) -> StreamBuilder& { return b.Rec(R::MemberPrimitiveTyped).Prim(p); };
  typed(P::Boolean).Byte(1);
  typed(P::Byte).Byte(0xfe);
  typed(P::Char).Raw("\xe2\x82\xac");
  typed(P::Decimal).Str("12.50");
  typed(P::Int64).Fixed(static_cast<std::uint64_t>(-5), 8);
  // The byte f9 is 249, which as a signed byte is 249 - 256 = -7.
  typed(P::SByte).Byte(0xf9);
  typed(P::Single).Fixed(std::bit_cast<std::uint32_t>(1.5f), 4);
  typed(P::TimeSpan).Fixed(600000000, 8);
  typed(P::DateTime).Fixed(0x8000000000000001ull, 8);
  typed(P::UInt16).Fixed(65535, 2);
  typed(P::UInt32).Fixed(4000000000u, 4);
  typed(P::UInt64).Fixed(~0ull, 8);
  // Array kind 3 has a lower bound for its single dimension: length 2, then first index 5. The
  // class name and the library id on the next line complete the element type.
  b.Rec(R::BinaryArray).Int32(15).Byte(3).Int32(1).Int32(2).Int32(5).Bin(B::Class).Str("Child");
  b.Int32(11).Ref(4).Null();
  b.End();
  return b.bytes;
}

/// Explains the first difference between two graphs, or returns "" when they hold
/// the same objects with the same values and the same links from their roots.
inline std::string GraphDifference(const Graph& a, const Graph& b) {
  // Ids may differ between the graphs, so objects are matched by how they are reached. The map
  // also keeps a shared object from being queued again, which ends the walk on graphs with cycles.
  std::unordered_map<ObjectId, ObjectId> pairs;  // id in a -> id in b
  std::deque<std::pair<const Object*, const Object*>> queue;
  auto link = [&](ObjectId ia, ObjectId ib) -> std::string {
    auto [it, added] = pairs.emplace(ia, ib);
    // An object of a that is reached again must lead to the same object of b as before. If 7 was
    // paired with 3 and now meets 4, the sharing differs.
    if (!added) return it->second == ib ? "" : "object " + std::to_string(ia) + " linked twice";
    const Object* oa = a.Find(ia);
    const Object* ob = b.Find(ib);
    if (!oa || !ob) return "missing object " + std::to_string(ia);
    queue.push_back({oa, ob});
    return "";
  };
  auto values = [&](const ValueList& va, const ValueList& vb,
                    const std::string& where) -> std::string {
    if (va.size() != vb.size()) return where + ": value counts differ";
    for (std::size_t i = 0; i < va.size(); ++i) {
      const std::string at = where + " value " + std::to_string(i);
      // Kinds are compared first, so the checks below can look at one side's kind and apply it to
      // both.
      if (va[i].kind != vb[i].kind) return at + ": kinds differ";
      if (va[i].kind == Value::Kind::Primitive && !(va[i].primitive == vb[i].primitive)) {
        return at + ": primitives differ";
      }
      if (va[i].kind == Value::Kind::Object) {
        std::string why = link(va[i].object, vb[i].object);
        if (!why.empty()) return at + ": " + why;
      }
    }
    return "";
  };
  // Queues the first pair, or reports at once that a root is missing.
  if (std::string why = link(a.RootId(), b.RootId()); !why.empty()) return why;
  while (!queue.empty()) {
    auto [oa, ob] = queue.front();
    queue.pop_front();
    const std::string where = "object " + std::to_string(oa->id);
    // Equal indexes mean that both bodies hold the same kind of object, so the casts of ob below
    // succeed whenever those of oa do.
    if (oa->body.index() != ob->body.index()) return where + ": kinds differ";
    if (auto* ca = oa->AsClass()) {
      const ClassObject* cb = ob->AsClass();
      // Each graph has its own layout objects, so their contents are compared and not their
      // addresses.
      const ClassLayout &la = *ca->layout, &lb = *cb->layout;
      if (la.name != lb.name || la.library != lb.library || la.memberNames != lb.memberNames ||
          la.memberTypes != lb.memberTypes) {
        return where + ": class layouts differ";
      }
      if (std::string why = values(ca->values, cb->values, where); !why.empty()) return why;
    } else if (auto* aa = oa->AsArray()) {
      const ArrayObject* ab = ob->AsArray();
      // The shape is compared apart from the elements: a 2 by 3 and a 3 by 2 array could hold the
      // same flat list of six values.
      if (aa->arrayType != ab->arrayType || aa->lengths != ab->lengths ||
          aa->lowerBounds != ab->lowerBounds || !(aa->elementType == ab->elementType)) {
        return where + ": array shapes differ";
      }
      if (std::string why = values(aa->elements, ab->elements, where); !why.empty()) return why;
    } else if (oa->AsString()->value != ob->AsString()->value) {
      return where + ": strings differ";
    }
  }
  return "";
}

}  // namespace vornik::nrbf::test
