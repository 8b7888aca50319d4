/*
 * Tests WriteGraph from three sides. Two tests build a graph in memory and compare the output byte
 * for byte with a stream spelled out in StreamBuilder, which pins the choice of record and the
 * numbering of objects. One sends a rich sample through reader and writer and back. The last feeds
 * in inconsistent graphs and expects an error message in place of bytes.
 */
#include "engine/nrbf/writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/nrbf/reader.h"
#include "sample_streams.h"

namespace vornik::nrbf {
namespace {

using test::StreamBuilder;
using ::testing::HasSubstr;
using B = BinaryType;
using P = PrimitiveType;
using R = RecordType;

// One member of each kind that is written differently: a primitive as a bare value, a string
// inline, an object by reference. The type of "next" names the class itself, so two objects of
// this layout can be chained.
ClassLayout LayoutA() {
  return ClassLayout{
      "A",
      "L",
      {"n", "s", "next"},
      {MemberType::PrimitiveOf(P::Int32), MemberType::StringType(), MemberType::ClassOf("A", "L")},
      true};
}

TEST(WriteGraph, WritesTheRuntimeLayoutForClassesStringsAndLibraries) {
  Graph g;
  const ClassLayout* layout = g.AddLayout(LayoutA());
  ObjectId text = g.Add(StringObject{"x"});
  // Shares both the layout and the text with the root, so the test covers reuse of each. The root
  // is added last yet expected as object 1: ids in the stream follow the order of writing, not the
  // order of Add.
  ObjectId second =
      g.Add(ClassObject{layout, {Value::Of(Primitive::Int32(6)), Value::Ref(text), Value::Null()}});
  g.SetRootId(g.Add(
      ClassObject{layout, {Value::Of(Primitive::Int32(5)), Value::Ref(text), Value::Ref(second)}}));

  StreamBuilder expected;
  expected.Header(1).Library(2, "L");  // the root is object 1, the library takes the next id
  expected.Rec(R::ClassWithMembersAndTypes).ClassInfo(1, "A", {"n", "s", "next"});
  // The type bytes of all members come first, then the extra data in the same order: the
  // primitive's type for n, nothing for s, class name and library id for next.
  expected.Bin(B::Primitive).Bin(B::String).Bin(B::Class).Prim(P::Int32).Str("A").Int32(2);
  // The library id of the class itself, which closes the metadata before the values start.
  expected.Int32(2);
  expected.Int32(5).String(3, "x").Ref(4);         // string inline, object by reference
  expected.Rec(R::ClassWithId).Int32(4).Int32(1);  // same layout: metadata of object 1
  expected.Int32(6).Ref(3).Null();                 // the string again: a reference
  expected.End();

  Result<std::vector<std::uint8_t>> bytes = WriteGraph(g);
  ASSERT_TRUE(bytes) << bytes.ErrorMessage();
  EXPECT_EQ(*bytes, expected.bytes);
}

TEST(WriteGraph, WritesArraysInTheirShortFormsAndNullsAsRuns) {
  // Null runs of 1, 2 and 300 between two values, 305 elements in all, so that each of the three
  // null records is needed once.
  ValueList objects = {Value::Null(), Value::Of(Primitive::Int32(1))};
  objects.insert(objects.end(), 2, Value::Null());
  objects.push_back(Value::Of(Primitive::Single(0.5f)));
  objects.insert(objects.end(), 300, Value::Null());
  Graph g;
  ObjectId ints =
      g.Add(ArrayObject{BinaryArrayType::Single,
                        {2},
                        {},
                        MemberType::PrimitiveOf(P::Int16),
                        {Value::Of(Primitive::Int16(-1)), Value::Of(Primitive::Int16(2))}});
  ObjectId objs =
      g.Add(ArrayObject{BinaryArrayType::Single, {305}, {}, MemberType::ObjectType(), objects});
  // Lengths 1 and 2 make two elements; the lower bounds 3 and 4 rule out the short array records.
  ObjectId grid = g.Add(ArrayObject{BinaryArrayType::RectangularOffset,
                                    {1, 2},
                                    {3, 4},
                                    MemberType::StringType(),
                                    {Value::Null(), Value::Null()}});
  const ClassLayout* layout =
      g.AddLayout({"S",
                   "",
                   {"ints", "objs", "grid"},
                   {MemberType::PrimitiveArrayOf(P::Int16),
                    MemberType{B::ObjectArray, P::Null, {}, {}}, MemberType::ObjectType()},
                   true});
  g.SetRootId(g.Add(ClassObject{layout, {Value::Ref(ints), Value::Ref(objs), Value::Ref(grid)}}));

  StreamBuilder e;
  e.Header(1);
  // An empty library name selects the system class record, which carries no library id. No library
  // record takes a number either, so the arrays become 2, 3 and 4.
  e.Rec(R::SystemClassWithMembersAndTypes).ClassInfo(1, "S", {"ints", "objs", "grid"});
  e.Bin(B::PrimitiveArray).Bin(B::ObjectArray).Bin(B::Object).Prim(P::Int16);
  // Arrays are not written inline as strings are: the members hold references, and the array
  // records follow the class in the same order.
  e.Ref(2).Ref(3).Ref(4);
  // The element type is given once and the values follow bare; 0xffff is -1 as an Int16.
  e.Rec(R::ArraySinglePrimitive).Int32(2).Int32(2).Prim(P::Int16).Fixed(0xffff, 2).Fixed(2, 2);
  e.Rec(R::ArraySingleObject).Int32(3).Int32(305).Null();
  // Elements of an object array have no declared primitive type, so each primitive carries its
  // own.
  e.Rec(R::MemberPrimitiveTyped).Prim(P::Int32).Int32(1);
  e.Rec(R::ObjectNullMultiple256).Byte(2);
  e.Rec(R::MemberPrimitiveTyped).Prim(P::Single).Fixed(std::bit_cast<std::uint32_t>(0.5f), 4);
  // A run of 300 does not fit the one-byte count used for the run of 2, so the count takes four
  // bytes.
  e.Rec(R::ObjectNullMultiple).Int32(300);
  // After the id: 5 for RectangularOffset, rank 2, lengths 1 and 2, then lower bounds 3 and 4.
  e.Rec(R::BinaryArray).Int32(4).Byte(5).Int32(2).Int32(1).Int32(2).Int32(3).Int32(4);
  e.Bin(B::String).Rec(R::ObjectNullMultiple256).Byte(2);
  e.End();

  Result<std::vector<std::uint8_t>> bytes = WriteGraph(g);
  ASSERT_TRUE(bytes) << bytes.ErrorMessage();
  EXPECT_EQ(*bytes, e.bytes);
}

TEST(WriteGraph, WhatItWritesReadsBackAsTheSameGraph) {
  Result<Graph> original = ReadGraph(test::RichStream());
  ASSERT_TRUE(original) << original.ErrorMessage();
  Result<std::vector<std::uint8_t>> bytes = WriteGraph(*original);
  ASSERT_TRUE(bytes) << bytes.ErrorMessage();
  Result<Graph> back = ReadGraph(*bytes);
  ASSERT_TRUE(back) << back.ErrorMessage();
  EXPECT_EQ(test::GraphDifference(*original, *back), "");
  // Writing the reread graph must give identical bytes, so ids and record choices do not drift
  // from one pass to the next.
  Result<std::vector<std::uint8_t>> again = WriteGraph(*back);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *bytes);
}

// The message is only a part of the expected error, so a case can leave out the text around it.
struct BadGraph {
  const char* name;
  std::function<void(Graph&)> build;
  const char* message;
};

TEST(WriteGraph, RefusesGraphsThatCouldNotBeReadBack) {
  // Makes an object with a single member whose declared type and value are chosen separately, so
  // they can be made to clash. The caller still has to add it to the graph.
  auto one = [](Graph& g, MemberType type, Value v) {
    return ClassObject{g.AddLayout({"C", "", {"m"}, {type}, true}), {std::move(v)}};
  };
  const BadGraph cases[] = {
      {"no root", [](Graph& g) { g.SetRootId(3); }, "the root object 3 is not in the data"},
      {"missing object",
       [&](Graph& g) { g.SetRootId(g.Add(one(g, MemberType::ObjectType(), Value::Ref(40)))); },
       "reference to object 40, which is not in the data"},
      {"cycle", [&](Graph& g) { g.SetRootId(g.Add(one(g, MemberType::ObjectType(), Value::Ref(1)))); },
       "makes a cycle"},
      {"wrong primitive type",
       [&](Graph& g) {
         g.SetRootId(
             g.Add(one(g, MemberType::PrimitiveOf(P::Int32), Value::Of(Primitive::Single(1)))));
       },
       "object 1 (class C), member 'm': expected a value of type Int32"},
      {"primitive in a string member",
       [&](Graph& g) {
         g.SetRootId(g.Add(one(g, MemberType::StringType(), Value::Of(Primitive::Int32(1)))));
       },
       "a primitive value needs a member of type Object"},
      {"text not UTF-8",
       [&](Graph& g) {
         // The byte 0xff cannot occur anywhere in UTF-8.
         ObjectId s = g.Add(StringObject{"\xff"});
         g.SetRootId(g.Add(one(g, MemberType::StringType(), Value::Ref(s))));
       },
       "text is not UTF-8"},
      {"two chars",
       [&](Graph& g) {
         g.SetRootId(
             g.Add(one(g, MemberType::PrimitiveOf(P::Char), Value::Of(Primitive::Char("ab")))));
       },
       "a Char must be one UTF-8 character"},
      {"lengths and elements disagree",
       [](Graph& g) {
         g.SetRootId(g.Add(ArrayObject{
             BinaryArrayType::Single, {3}, {}, MemberType::ObjectType(), {Value::Null()}}));
       },
       "array lengths, lower bounds and elements do not agree"},
  };
  for (const BadGraph& c : cases) {
    SCOPED_TRACE(c.name);
    // A new graph for each case restarts the ids, which the cases count on: the first object is 1,
    // so Ref(1) in the cycle case points at its own holder.
    Graph g;
    c.build(g);
    Result<std::vector<std::uint8_t>> bytes = WriteGraph(g);
    // Stops the whole test, not just this case, since there is no error message to read if the
    // write succeeded.
    ASSERT_FALSE(bytes);
    EXPECT_THAT(bytes.ErrorMessage(), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace vornik::nrbf
