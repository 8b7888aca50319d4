#pragma once
// Reads an MS-NRBF stream into a generic object graph. The bytes are outside input:
// any input gives either a graph or an error that names the byte offset and what
// was expected there; nothing crashes, hangs or recurses with the input's depth.
#include <cstdint>
#include <span>

#include "engine/io/result.h"
#include "engine/nrbf/graph.h"

namespace vornik::nrbf {

/// Reads one stream: the header, then records up to MessageEnd, which must be the
/// last byte. Accepted:
/// - every record type of the format, records in any order, references that point
///   forward, inline objects nested to any depth;
/// - libraries by id; library names are kept but never interpreted.
/// Rejected: unknown record or type bytes, a record out of place, a length or count
/// beyond the bytes that remain (runs of nulls, which take only a few bytes, may
/// fill no more array slots in total than the stream has bytes), malformed UTF-8,
/// an id used twice, a reference to an object that is not in the stream, a cycle
/// of references, and any byte after MessageEnd.
/// Class records without member types (SystemClassWithMembers, ClassWithMembers)
/// would need the declaring library to know them; their values are read as records,
/// as for members of type Object.
Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes);

}  // namespace vornik::nrbf
