#include "engine/nrbf/byte_reader.h"

#include <cstdio>

#include "engine/nrbf/utf8.h"

namespace vornik::nrbf {
namespace {

std::string Hex(std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", b);
  return text;
}

}  // namespace

void ByteReader::Fail(std::size_t offset, std::string_view what, std::string_view found) const {
  FailWith(offset, "expected " + std::string(what) + ", found " + std::string(found));
}

void ByteReader::FailWith(std::size_t offset, std::string_view message) const {
  throw ParseFailure{"offset " + std::to_string(offset) + ": " + std::string(message)};
}

void ByteReader::Need(std::size_t count, std::string_view what) const {
  if (count > Remaining()) Fail(pos_, what, "the end of the data");
}

std::uint64_t ByteReader::Fixed(int size) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
  pos_ += size;
  return v;
}

std::uint8_t ByteReader::Byte(std::string_view what) {
  Need(1, what);
  return bytes_[pos_++];
}

std::int32_t ByteReader::Int32(std::string_view what) {
  Need(4, what);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4)));
}

std::int32_t ByteReader::Count(std::string_view what) {
  std::size_t at = pos_;
  std::int32_t n = Int32(what);
  if (n < 0) Fail(at, what, std::to_string(n));
  return n;
}

std::string ByteReader::String(std::string_view what) {
  const std::size_t at = pos_;
  // The byte length, 7 bits per byte, low bits first, at most 5 bytes.
  std::uint64_t length = 0;
  for (int i = 0;; ++i) {
    std::uint8_t b = Byte(what);
    length |= std::uint64_t{b & 0x7fu} << (7 * i);
    if (!(b & 0x80)) break;
    if (i == 4) Fail(at, what, "a length of more than 5 bytes");
  }
  if (length > INT32_MAX || length > Remaining()) {
    FailWith(at, std::string(what) + " of " + std::to_string(length) + " bytes, but only " +
                     std::to_string(Remaining()) + " bytes remain");
  }
  std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  if (!IsValidUtf8(text)) Fail(pos_, std::string(what) + " in UTF-8", "malformed UTF-8");
  pos_ += length;
  return text;
}

Primitive ByteReader::Value(PrimitiveType type) {
  const std::size_t at = pos_;
  const std::string what = "a " + std::string(PrimitiveTypeName(type)) + " value";
  switch (type) {
    case PrimitiveType::Boolean: {
      std::uint8_t b = Byte(what);
      if (b > 1) Fail(at, what + " (0 or 1)", Hex(b));
      return Primitive::Boolean(b == 1);
    }
    case PrimitiveType::Char: {
      std::uint8_t lead = Byte(what);
      std::size_t n = Utf8LeadLength(lead);
      if (n == 0) Fail(at, what + " in UTF-8", Hex(lead));
      --pos_;
      Need(n, what);
      std::string utf8(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
      if (Utf8SequenceAt(utf8, 0) != n) Fail(at, what + " in UTF-8", "malformed UTF-8");
      pos_ += n;
      return Primitive::Char(std::move(utf8));
    }
    case PrimitiveType::Decimal: return Primitive::Decimal(String(what));
    default: break;
  }
  int size = FixedSize(type);
  if (size == 0) FailWith(at, "a value of type " + std::string(PrimitiveTypeName(type)) +
                                  " cannot stand alone");
  Need(size, what);
  return Primitive::Bits(type, Fixed(size));
}

}  // namespace vornik::nrbf
