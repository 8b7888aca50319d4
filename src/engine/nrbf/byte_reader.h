#pragma once
// Bounded little-endian reading of an MS-NRBF stream. Every read checks the bytes
// that remain first; a failure names the byte offset and what was expected.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/nrbf/primitive.h"

namespace vornik::nrbf {

/// Raised by ByteReader and the stream reader, and caught by ReadGraph, which turns
/// it into an Error: it never leaves the reader.
struct ParseFailure {
  std::string message;
};

/// A piece of a failure message, text or a number, so that a failing read can state
/// its message without building it where the read is (the text is built only once it
/// fails, out of line).
class MessagePart {
 public:
  MessagePart(std::string_view text) : text_(text) {}
  MessagePart(const char* text) : text_(text) {}
  MessagePart(const std::string& text) : text_(text) {}
  template <class N>
    requires std::is_integral_v<N>
  MessagePart(N number) : number_(static_cast<std::int64_t>(number)), isNumber_(true) {}

  void AppendTo(std::string& out) const;

 private:
  std::string_view text_;
  std::int64_t number_ = 0;
  bool isNumber_ = false;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  std::size_t Size() const { return bytes_.size(); }

  /// Throws "offset N: expected <what>, found <found>".
  [[noreturn, gnu::cold]] void Fail(std::size_t offset, std::string_view what,
                                    std::string_view found) const;
  /// Throws "offset N: expected <what>, found <the record type's name>".
  [[noreturn, gnu::cold]] void FailRecord(std::size_t offset, std::string_view what,
                                          std::uint8_t record) const;
  /// Throws "offset N: expected <what>, found 0x<b>".
  [[noreturn, gnu::cold]] void FailByte(std::size_t offset, std::string_view what,
                                        std::uint8_t b) const;
  /// Throws "offset N: <the parts in order>".
  [[noreturn, gnu::cold]] void FailWith(std::size_t offset,
                                        std::initializer_list<MessagePart> parts) const;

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
  /// A bare value of a type for which IsValuePrimitiveType holds, read into out.
  void Value(PrimitiveType type, Primitive& out) {
    const int size = FixedSize(type);
    if (std::size_t(size) <= Remaining()) {
      if (type != PrimitiveType::Boolean && size > 0) return out.SetBits(type, Fixed(size));
      if (type == PrimitiveType::Boolean && bytes_[pos_] <= 1) {
        return out.SetBits(type, bytes_[pos_++]);
      }
    }
    out = CheckedValue(type);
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
