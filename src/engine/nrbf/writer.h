#pragma once
// Writes a generic object graph as an MS-NRBF stream, in the layout that the
// reference runtime's serializer uses, so that the runtime loads it as its own.
#include <cstdint>
#include <vector>

#include "engine/io/result.h"
#include "engine/nrbf/graph.h"

namespace vornik::nrbf {

/// Writes the header, then the root and every object it reaches, breadth-first in
/// the order they are first reached, then MessageEnd:
/// - objects get new ids from 1 in the order they are first reached; a library gets
///   the next id and its record just before the first record that names it;
/// - a class is written with its member names and types the first time its layout
///   appears (SystemClassWithMembersAndTypes without a library), as ClassWithId after;
/// - a single-dimension array of primitives, strings or objects is written as
///   ArraySinglePrimitive, ArraySingleString or ArraySingleObject, any other array as
///   BinaryArray; runs of nulls in an array as ObjectNull, ObjectNullMultiple256 or
///   ObjectNullMultiple;
/// - a string is written inline where it is first reached, a class or array object as
///   a MemberReference and its record later.
/// Objects that the root does not reach are left out. Fails, writing nothing, on a
/// graph that ReadGraph would reject (a missing object, a cycle, malformed UTF-8) or
/// whose values do not fit their declared types.
Result<std::vector<std::uint8_t>> WriteGraph(const Graph& graph);

}  // namespace vornik::nrbf
