/*
 * Builds binary streams in memory, reads them with ReadGraph and checks either the graph or the
 * error message. One test walks the full sample stream from its root, following object ids with
 * Linked, and compares names, types and values with what the sample wrote. A table of damaged
 * streams then pairs small builder functions with the message each must give, down to the byte
 * offset. The last tests cover unusual ids, shared objects, and chains of 50000 objects, both
 * nested and linked by reference.
 */
#include "engine/nrbf/reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "sample_streams.h"

namespace vornik::nrbf {
namespace {

using test::StreamBuilder;
using ::testing::HasSubstr;
using B = BinaryType;
using P = PrimitiveType;
using R = RecordType;

// Follows a value that holds an object id to the object itself. The result refers into the graph,
// so the graph must outlive it. EXPECT is used because the ASSERT macros need a function that
// returns void.
const Object& Linked(const Graph& g, const Value& v) {
  EXPECT_EQ(v.kind, Value::Kind::Object);
  const Object* o = g.Find(v.object);
  EXPECT_NE(o, nullptr);
  return *o;
}

// The ids, indexes and values expected here mirror the calls in RichStream, so a change there has
// to be carried over to this test.
TEST(ReadGraph, ReadsEveryRecordKindIntoTheGraph) {
  Result<Graph> r = ReadGraph(test::RichStream());
  ASSERT_TRUE(r) << r.ErrorMessage();
  const Graph& g = *r;
  const ClassObject& root = *g.Root()->AsClass();
  EXPECT_EQ(root.Name(), "Root");
  EXPECT_EQ(root.layout->library, "Lib");
  // A system class type carries just a class name, while the type of "child" below carries a
  // library as well.
  EXPECT_EQ(root.TypeOf("sys")->className, "Point");
  EXPECT_EQ(*root.TypeOf("child"), MemberType::ClassOf("Child", "Lib"));

  EXPECT_EQ(root.Find("i32")->primitive, Primitive::Int32(42));
  // The two bytes c3 a9 are one accented letter in UTF-8; the string is kept in that encoding.
  EXPECT_EQ(Linked(g, *root.Find("name")).AsString()->value, "h\xc3\xa9llo");
  EXPECT_EQ(root.Find("any")->primitive.AsDouble(), 2.5);

  const ClassObject& point = *Linked(g, *root.Find("sys")).AsClass();
  EXPECT_EQ(point.Name(), "Point");
  // Records for system classes have no library id, so the library name stays empty.
  EXPECT_EQ(point.layout->library, "");
  EXPECT_EQ(point.Find("x")->primitive.AsInt32(), 7);

  // Untyped record, found through a forward reference, in the second library.
  const ClassObject& child = *Linked(g, *root.Find("child")).AsClass();
  // The member is declared as Child of "Lib", yet the object it links to belongs to "Other". The
  // reader keeps both as they were written and does not demand that they agree.
  EXPECT_EQ(child.layout->library, "Other");
  EXPECT_FALSE(child.layout->typed);
  // With no member types in the record, the value brings its own type, and it still reads as a
  // plain Int32.
  EXPECT_EQ(child.Find("v")->primitive, Primitive::Int32(9));

  const ArrayObject& ints = *Linked(g, *root.Find("ints")).AsArray();
  ASSERT_EQ(ints.elements.size(), 3u);
  EXPECT_EQ(ints.elements[2].primitive, Primitive::Int32(3));

  const ArrayObject& strs = *Linked(g, *root.Find("strs")).AsArray();
  ASSERT_EQ(strs.elements.size(), 3u);
  EXPECT_EQ(strs.elementType.binaryType, B::String);
  // The first element was written inline and the third as a reference to it. Both end up as the
  // same object id, so the graph does not tell the two forms apart.
  EXPECT_EQ(strs.elements[0].object, 7);
  EXPECT_TRUE(strs.elements[1].IsNull());
  EXPECT_EQ(strs.elements[2].object, 7);

  const ArrayObject& grid = *Linked(g, *root.Find("grid")).AsArray();
  EXPECT_EQ(grid.arrayType, BinaryArrayType::Rectangular);
  EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
  ASSERT_EQ(grid.elements.size(), 6u);
  // The 2 by 3 grid is stored as one flat list with the last index running fastest, so element 5
  // is row 1, column 2.
  EXPECT_EQ(grid.elements[5].primitive, Primitive::Int16(-6));

  const ArrayObject& objs = *Linked(g, *root.Find("objs")).AsArray();
  ASSERT_EQ(objs.elements.size(), std::size_t(test::kRichObjectsLength));
  const ClassObject& point2 = *Linked(g, objs.elements[0]).AsClass();
  EXPECT_EQ(point2.layout, point.layout);  // ClassWithId shares the layout
  EXPECT_EQ(point2.Find("x")->primitive.AsInt32(), 8);
  // These 302 slots come from two runs of nulls, one of 2 and one of 300, expanded to one null
  // value per slot.
  for (int i = 1; i <= 302; ++i) ASSERT_TRUE(objs.elements[i].IsNull()) << i;
  // A library record stands just before this element in the stream. It takes no slot, so the
  // object lands directly after the nulls.
  const ClassObject& sys = *Linked(g, objs.elements[303]).AsClass();
  EXPECT_EQ(sys.Name(), "Sys");
  EXPECT_TRUE(sys.values[0].IsNull());
  // These twelve values are in the order in which the sample writes them and fill slots 304 to
  // 315.
  const Primitive expected[] = {Primitive::Boolean(true),
                                Primitive::Byte(0xfe),
                                Primitive::Char("\xe2\x82\xac"),
                                Primitive::Decimal("12.50"),
                                Primitive::Int64(-5),
                                Primitive::SByte(-7),
                                Primitive::Single(1.5f),
                                Primitive::TimeSpan(600000000),
                                Primitive::DateTime(0x8000000000000001ull),
                                Primitive::UInt16(65535),
                                Primitive::UInt32(4000000000u),
                                Primitive::UInt64(~0ull)};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(objs.elements[304 + i].primitive, expected[i]) << i;
  }
  const ArrayObject& offset = *Linked(g, objs.elements[316]).AsArray();
  EXPECT_EQ(offset.arrayType, BinaryArrayType::SingleOffset);
  // The array's own numbering starts at 5, but the element list still starts at 0: elements[0] is
  // what the array calls index 5.
  EXPECT_EQ(offset.lowerBounds, std::vector<std::int32_t>{5});
  EXPECT_EQ(offset.elementType, MemberType::ClassOf("Child", "Other"));
  // This is the object that Root's "child" member also links to, so a shared object keeps one id.
  EXPECT_EQ(offset.elements[0].object, 4);
  EXPECT_TRUE(offset.elements[1].IsNull());
}

// Streams that must be rejected, with the message they must give. The header takes
// bytes 0-16; in OneMember the member type is byte 30 and its value starts at 31.
struct BadStream {
  const char* name;
  // Appends the damaged bytes to an empty builder, including the header where the case needs one.
  std::function<void(StreamBuilder&)> build;
  // Matched as a part of the full message, so a case may leave out the offset or the end of the
  // text.
  const char* message;
};

// A class "C" of one member of the given type, as object 1, with its member type's
// additional bytes added by the caller.
StreamBuilder& OneMember(StreamBuilder& b, B type) {
  // After the 17 header bytes come the record type at 17, the object id at 18 to 21, the name's
  // length and letter at 22 and 23, the member count at 24 to 27, the member name at 28 and 29,
  // and the member type at 30. A primitive member needs one more byte for its primitive type,
  // which moves its value to 32.
  return b.Rec(R::SystemClassWithMembersAndTypes).ClassInfo(1, "C", {"m"}).Bin(type);
}

// The offset points at the field that could not be accepted, such as the string length at 22.
// Where the size of a whole array is refused, it points at the start of the array's record, at 17.
TEST(ReadGraph, RejectsDamagedStreamsNamingOffsetAndExpectation) {
  // Counts are checked against the bytes that remain where each item needs space. An array of
  // objects cannot be checked that way, since a few bytes can describe a long run of nulls, so it
  // has a separate limit.
  const BadStream cases[] = {
      {"empty", [](StreamBuilder&) {},
       "offset 0: expected the stream header, found the end of the data"},
      {"no header", [](StreamBuilder& b) { b.Byte(0x01); },
       "offset 0: expected the stream header (SerializedStreamHeader, 0x00), found ClassWithId "
       "(0x01)"},
      {"version", [](StreamBuilder& b) { b.Byte(0).Int32(1).Int32(-1).Int32(2).Int32(0); },
       "offset 9: expected major version 1, found 2"},
      {"unknown record", [](StreamBuilder& b) { b.Header().Byte(0x63); },
       "offset 17: expected a record type, found 0x63"},
      {"no MessageEnd", [](StreamBuilder& b) { b.Header().String(1, "x"); },
       "offset 24: expected a record type, found the end of the data"},
      {"trailing bytes", [](StreamBuilder& b) { b.Header().String(1, "x").End().Byte(0).Byte(0); },
       "offset 25: expected the end of the data after MessageEnd, found 2 more bytes"},
      {"reference at top level", [](StreamBuilder& b) { b.Header().Ref(1); },
       "offset 17: expected an object record, a library or MessageEnd, found MemberReference "
       "(0x09)"},
      {"duplicate id", [](StreamBuilder& b) { b.Header().String(1, "x").String(1, "y").End(); },
       "offset 24: object id 1 is used twice"},
      {"missing root", [](StreamBuilder& b) { b.Header(5).String(1, "x").End(); },
       "offset 1: the root object 5 is not in the data"},
      {"dangling reference",
       [](StreamBuilder& b) { OneMember(b.Header(), B::Object).Ref(9).End(); },
       "offset 31: reference to object 9, which is not in the data"},
      {"self reference", [](StreamBuilder& b) { OneMember(b.Header(), B::Object).Ref(1).End(); },
       "offset 31: reference to object 1 makes a cycle"},
      {"string beyond the data",
       [](StreamBuilder& b) { b.Header().Byte(6).Int32(1).Byte(50).Raw("ab"); },
       "offset 22: a string of 50 bytes, but only 2 bytes remain"},
      {"length of 6 bytes",
       [](StreamBuilder& b) { b.Header().Byte(6).Int32(1).Raw("\x80\x80\x80\x80\x80\x01"); },
       "offset 22: expected a string, found a length of more than 5 bytes"},
      {"malformed UTF-8", [](StreamBuilder& b) { b.Header().String(1, "a\xc3(").End(); },
       "offset 23: expected a string in UTF-8, found malformed UTF-8"},
      {"member count beyond the data",
       [](StreamBuilder& b) { b.Header().Byte(4).Int32(1).Str("C").Int32(1000000); },
       "offset 24: member count 1000000, but only 0 bytes remain"},
      {"negative array length", [](StreamBuilder& b) { b.Header().Byte(16).Int32(1).Int32(-1); },
       "offset 22: expected an array length, found -1"},
      {"primitive array beyond the data",
       [](StreamBuilder& b) { b.Header().Byte(15).Int32(1).Int32(1000).Prim(P::Int32).Int32(1); },
       "offset 17: an array of 1000 Int32 values, but only 4 bytes remain"},
      {"null run array beyond any file",
       [](StreamBuilder& b) { b.Header().Byte(16).Int32(1).Int32(100000000); },
       "offset 17: a record of 100000000 values, more than the data can hold"},
      {"rectangular array overflow",
       [](StreamBuilder& b) {
         // Three dimensions of 65536 multiply to 2 to the power of 48. In 32 bits that product
         // would wrap to 0 and look like an empty array, so the size must be worked out in a way
         // that notices the overflow.
         b.Header().Byte(7).Int32(1).Byte(2).Int32(3).Int32(65536).Int32(65536).Int32(65536);
         b.Bin(B::Object);
       },
       "offset 17: a record of"},
      {"null run longer than the array",
       [](StreamBuilder& b) { b.Header().Byte(16).Int32(1).Int32(2).Byte(13).Byte(3).End(); },
       "offset 26: a run of 3 nulls, but 2 array slots remain"},
      {"null run in a class",
       [](StreamBuilder& b) { OneMember(b.Header(), B::Object).Byte(13).Byte(1).End(); },
       "offset 31: expected a member value (runs of nulls are for arrays), found "
       "ObjectNullMultiple256 (0x0d)"},
      {"unknown class layout", [](StreamBuilder& b) { b.Header().Byte(1).Int32(2).Int32(7); },
       "offset 22: the class layout of object 7 has not been read before"},
      {"undeclared library",
       [](StreamBuilder& b) { b.Header().Byte(5).ClassInfo(1, "C", {}).Int32(7); },
       "offset 28: library id 7 has not been declared before"},
      {"library twice", [](StreamBuilder& b) { b.Header().Library(2, "a").Library(2, "b"); },
       "offset 24: library id 2 is declared twice"},
      {"boolean 2",
       [](StreamBuilder& b) { OneMember(b.Header(), B::Primitive).Prim(P::Boolean).Byte(2).End(); },
       "offset 32: expected a Boolean value (0 or 1), found 0x02"},
      {"primitive type 4", [](StreamBuilder& b) { OneMember(b.Header(), B::Primitive).Byte(4); },
       "offset 31: expected a primitive type (1 to 16, not 4), found 0x04"},
      {"string as a primitive array type",
       [](StreamBuilder& b) { b.Header().Byte(15).Int32(1).Int32(1).Prim(P::String); },
       "offset 26: expected a primitive type (1 to 16, not 4), found 0x12"},
      {"primitive type 0", [](StreamBuilder& b) { OneMember(b.Header(), B::Primitive).Byte(0); },
       "offset 31: expected a primitive type (1 to 16, not 4), found 0x00"},
      {"binary type 8",
       [](StreamBuilder& b) { b.Header().Byte(4).ClassInfo(1, "C", {"m"}).Byte(8); },
       "offset 30: expected a member type (0 to 7), found 0x08"},
      {"typed primitive in a string member",
       [](StreamBuilder& b) { OneMember(b.Header(), B::String).Byte(8).Prim(P::Int32).Int32(0); },
       "offset 31: expected a record for a member that is not of type Object, found "
       "MemberPrimitiveTyped (0x08)"},
      {"MessageEnd inside a class",
       [](StreamBuilder& b) { OneMember(b.Header(), B::Object).End(); },
       "offset 31: expected a value record, found MessageEnd (0x0b)"},
      {"malformed Char",
       [](StreamBuilder& b) {
         // The byte e2 announces a character of three bytes, but 28 cannot continue it.
         OneMember(b.Header(), B::Primitive).Prim(P::Char).Raw("\xe2\x28\xa1");
       },
       "offset 32: expected a Char value in UTF-8, found malformed UTF-8"},
      {"array rank 0", [](StreamBuilder& b) { b.Header().Byte(7).Int32(1).Byte(0).Int32(0); },
       "offset 23: expected an array rank of 1 or more, found 0"},
      {"cycle through arrays",
       [](StreamBuilder& b) {
         // Object 1 holds a reference to 2, and 2 one back to 1. The expected text names no
         // offset, so the case fixes which object is reported but not where.
         b.Header().Byte(16).Int32(1).Int32(1).Ref(2).Byte(16).Int32(2).Int32(1).Ref(1).End();
       },
       "reference to object 1 makes a cycle"},
  };
  // Each case starts from a new builder, so no bytes carry over from the case before.
  for (const BadStream& c : cases) {
    SCOPED_TRACE(c.name);
    StreamBuilder b;
    c.build(b);
    Result<Graph> r = ReadGraph(b.bytes);
    // Stops here if the stream was accepted, since there would be no error message to compare.
    ASSERT_FALSE(r);
    EXPECT_THAT(r.ErrorMessage(), HasSubstr(c.message));
  }
}

TEST(ReadGraph, AcceptsIdsInAnyOrderAndSharedObjects) {
  // Root 70 refers to 5 twice and to 90, which itself refers to 5: no cycle.
  StreamBuilder b;
  // The root id in the header need not be 1; it just has to match an object in the data.
  b.Header(70);
  // Both 5 and -90 are defined further on, so the references can be resolved only after later
  // records have been read. Meeting 5 again must count as sharing, because it does not lead back
  // to an object that is still being followed.
  b.Rec(R::ArraySingleObject).Int32(70).Int32(3).Ref(5).Ref(-90).Ref(5);
  b.Rec(R::ArraySingleObject).Int32(-90).Int32(1).Ref(5);
  b.String(5, "shared").End();
  Result<Graph> r = ReadGraph(b.bytes);
  ASSERT_TRUE(r) << r.ErrorMessage();
  // Negative ids are kept as they are, without renumbering.
  EXPECT_EQ(r->Root()->AsArray()->elements[1].object, -90);
}

TEST(ReadGraph, NestingAndChainsAsDeepAsTheDataAllowsNeverExhaustTheStack) {
  // Deep enough that one nested function call per level would be likely to overflow the stack,
  // which is why both reading and cycle checking have to manage without recursion.
  constexpr int kDepth = 50000;
  // Each object holds the next one inline: one record per level.
  StreamBuilder nested;
  // The first object brings the class layout. The records below name it by object id 1 and add
  // just their own id.
  nested.Header().Rec(R::SystemClassWithMembersAndTypes).ClassInfo(1, "N", {"next"}).Bin(B::Object);
  // Each record is the value of "next" in the one before, so no object is complete until the
  // innermost one is.
  for (int i = 2; i <= kDepth; ++i) nested.Rec(R::ClassWithId).Int32(i).Int32(1);
  // A single null is enough: it fills the innermost object's member, and with that each outer
  // object is complete too.
  nested.Null().End();
  Result<Graph> r = ReadGraph(nested.bytes);
  ASSERT_TRUE(r) << r.ErrorMessage();
  // Ids 1 to 50000 give one object per level, with the null adding none.
  EXPECT_EQ(r->Objects().size(), std::size_t(kDepth));

  // The same chain by references, closed into a cycle at its far end.
  StreamBuilder chain;
  // Here each object is a record of its own at the top level, so reading does not nest. The depth
  // appears when the references are followed to look for cycles.
  chain.Header().Rec(R::SystemClassWithMembersAndTypes).ClassInfo(1, "N", {"next"}).Bin(B::Object);
  chain.Ref(2);
  // Object 2 refers to 3, 3 to 4 and so on, until object 50000 refers back to 1. The cycle shows
  // only after the whole chain has been followed.
  for (int i = 2; i <= kDepth; ++i)
    chain.Rec(R::ClassWithId).Int32(i).Int32(1).Ref(i == kDepth ? 1 : i + 1);
  chain.End();
  Result<Graph> cyclic = ReadGraph(chain.bytes);
  ASSERT_FALSE(cyclic);
  EXPECT_THAT(cyclic.ErrorMessage(), HasSubstr("reference to object 1 makes a cycle"));
}

}  // namespace
}  // namespace vornik::nrbf
