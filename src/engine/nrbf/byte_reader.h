#pragma once
// Bounded little-endian reading of an MS-NRBF stream. Every read checks the bytes
// that remain first; a failure names the byte offset and what was expected.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "engine/nrbf/primitive.h"

namespace vornik::nrbf {

/// Raised by ByteReader and the stream reader, and caught by ReadGraph, which turns
/// it into an Error: it never leaves the reader.
struct ParseFailure {
  std::string message;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  std::size_t Size() const { return bytes_.size(); }

  /// Throws "offset N: expected <what>, found <found>".
  [[noreturn]] void Fail(std::size_t offset, std::string_view what, std::string_view found) const;
  /// Throws "offset N: <message>".
  [[noreturn]] void FailWith(std::size_t offset, std::string_view message) const;

  std::uint8_t Byte(std::string_view what) {
    Need(1, what);
    return bytes_[pos_++];
  }
  std::int32_t Int32(std::string_view what) {
    Need(4, what);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4)));
  }
  /// An Int32 that must be 0 or more.
  std::int32_t Count(std::string_view what);
  /// A LengthPrefixedString holding UTF-8 text.
  std::string String(std::string_view what);
  /// A bare value of a type for which IsValuePrimitiveType holds.
  Primitive Value(PrimitiveType type) {
    const int size = FixedSize(type);
    if (size > 0 && type != PrimitiveType::Boolean && std::size_t(size) <= Remaining()) {
      return Primitive::Bits(type, Fixed(size));
    }
    return CheckedValue(type);
  }

 private:
  // Fails with "found the end of the data" unless count bytes remain.
  void Need(std::size_t count, std::string_view what) const {
    if (count > Remaining()) Fail(pos_, what, "the end of the data");
  }
  // The little-endian value of the next size bytes (1, 2, 4 or 8), which remain.
  std::uint64_t Fixed(int size) {
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += size;
    switch (size) {
      case 1: return p[0];
      case 2: return Load<std::uint16_t>(p);
      case 4: return Load<std::uint32_t>(p);
      default: return Load<std::uint64_t>(p);
    }
  }
  template <class T>
  static T Load(const std::uint8_t* p) {
    T v = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, p, sizeof v);
    } else {
      for (std::size_t i = 0; i < sizeof v; ++i) v |= T(p[i]) << (8 * i);
    }
    return v;
  }
  // Value for Boolean, Char and Decimal, and for a value cut off by the end of data.
  Primitive CheckedValue(PrimitiveType type);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace vornik::nrbf
