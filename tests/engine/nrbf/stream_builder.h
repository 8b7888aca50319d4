/*
 * The appending calls write to one shared byte vector and return the builder, so a test spells out
 * a stream as a chain in wire order. Record helpers come down to Byte, Fixed and Raw. Nothing is
 * checked or patched afterwards: ids, counts, member types and the closing End are the caller's to
 * supply.
 */
#pragma once
// Builds MS-NRBF bytes by hand for tests, record by record.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/nrbf/primitive.h"

namespace vornik::nrbf::test {

class StreamBuilder {
 public:
  StreamBuilder& Byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  StreamBuilder& Rec(RecordType t) { return Byte(static_cast<std::uint8_t>(t)); }
  StreamBuilder& Bin(BinaryType t) { return Byte(static_cast<std::uint8_t>(t)); }
  StreamBuilder& Prim(PrimitiveType t) { return Byte(static_cast<std::uint8_t>(t)); }
  StreamBuilder& Int32(std::int32_t v) { return Fixed(static_cast<std::uint32_t>(v), 4); }
  // Lowest byte first whatever the host's order: 305 in 4 bytes gives 31 01 00 00. Size must not
  // exceed 8, the width of v.
  StreamBuilder& Fixed(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  StreamBuilder& Raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  /// A LengthPrefixedString.
  StreamBuilder& Str(std::string_view text) {
    std::size_t n = text.size();
    // Seven bits a byte, low group first, 0x80 meaning more follow: 300 becomes ac 02. The
    // do-while still writes one zero byte for empty text.
    do {
      std::uint8_t b = n & 0x7f;
      n >>= 7;
      Byte(n ? b | 0x80 : b);
    } while (n);
    return Raw(text);
  }

  StreamBuilder& Header(std::int32_t root = 1) {
    return Rec(RecordType::SerializedStreamHeader).Int32(root).Int32(-1).Int32(1).Int32(0);
  }
  StreamBuilder& Library(std::int32_t id, std::string_view name) {
    return Rec(RecordType::BinaryLibrary).Int32(id).Str(name);
  }
  StreamBuilder& String(std::int32_t id, std::string_view text) {
    return Rec(RecordType::BinaryObjectString).Int32(id).Str(text);
  }
  StreamBuilder& Ref(std::int32_t id) { return Rec(RecordType::MemberReference).Int32(id); }
  StreamBuilder& Null() { return Rec(RecordType::ObjectNull); }
  StreamBuilder& End() { return Rec(RecordType::MessageEnd); }
  /// ClassInfo: id, name, member names.
  StreamBuilder& ClassInfo(std::int32_t id, std::string_view name,
                           std::initializer_list<std::string_view> members) {
    // Stops before the member types, which the caller appends.
    Int32(id).Str(name).Int32(static_cast<std::int32_t>(members.size()));
    for (std::string_view m : members) Str(m);
    return *this;
  }

  std::size_t Size() const { return bytes.size(); }

  std::vector<std::uint8_t> bytes;
};

}  // namespace vornik::nrbf::test
