/*
 * Builds the failure messages of ByteReader and does the reads whose length or validity depends on
 * the data itself. The Fail variants all end in FailWith, which throws ParseFailure, so nothing
 * after a failed check runs. Reads advance the shared position pos_, so they save the starting
 * offset first and a message can still point at the start of a value that is partly consumed.
 */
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

void MessagePart::AppendTo(std::string& out) const {
  if (isNumber_) {
    out += std::to_string(number_);
  } else {
    out += text_;
  }
}

void ByteReader::Fail(std::size_t offset, std::string_view what, std::string_view found) const {
  FailWith(offset, {"expected ", what, ", found ", found});
}

void ByteReader::FailRecord(std::size_t offset, std::string_view what, std::uint8_t record) const {
  Fail(offset, what, RecordTypeName(record));
}

void ByteReader::FailByte(std::size_t offset, std::string_view what, std::uint8_t b) const {
  Fail(offset, what, Hex(b));
}

void ByteReader::FailWith(std::size_t offset, std::initializer_list<MessagePart> parts) const {
  std::string message = "offset " + std::to_string(offset) + ": ";
  for (const MessagePart& part : parts) part.AppendTo(message);
  throw ParseFailure{std::move(message)};
}

std::int32_t ByteReader::Count(std::string_view what) {
  std::size_t at = pos_;
  std::int32_t n = Int32(what);
  if (n < 0) FailWith(at, {"expected ", what, ", found ", n});
  return n;
}

std::string ByteReader::String(std::string_view what) {
  const std::size_t at = pos_;
  // The byte length, 7 bits per byte, low bits first, at most 5 bytes.
  std::uint64_t length = 0;
  // Stops at the first byte whose high bit is clear: 0xAC 0x02 gives 0x2C + (0x02 << 7) = 300.
  for (int i = 0;; ++i) {
    std::uint8_t b = Byte(what);
    length |= std::uint64_t{b & 0x7fu} << (7 * i);
    if (!(b & 0x80)) break;
    if (i == 4) Fail(at, what, "a length of more than 5 bytes");
  }
  // Five groups of 7 bits can exceed 32 bits, hence the 64-bit sum. Checking before the string is
  // built keeps a false length from causing a huge allocation or a read past the end.
  if (length > INT32_MAX || length > Remaining()) {
    FailWith(at, {what, " of ", length, " bytes, but only ", Remaining(), " bytes remain"});
  }
  std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  // pos_ has not moved past the text yet, so this offset is that of the first text byte, not of
  // the length prefix.
  if (!IsValidUtf8(text)) FailWith(pos_, {"expected ", what, " in UTF-8, found malformed UTF-8"});
  pos_ += length;
  return text;
}

Primitive ByteReader::CheckedValue(PrimitiveType type) {
  const std::size_t at = pos_;
  // The message parts are built only when a read fails.
  const std::string_view name = PrimitiveTypeName(type);
  auto need = [&](std::size_t n) {
    if (n > Remaining()) FailWith(pos_, {"expected a ", name, " value, found the end of the data"});
  };
  switch (type) {
    case PrimitiveType::Boolean: {
      need(1);
      std::uint8_t b = bytes_[pos_++];
      if (b > 1) FailWith(at, {"expected a ", name, " value (0 or 1), found ", Hex(b)});
      return Primitive::Boolean(b == 1);
    }
    case PrimitiveType::Char: {
      need(1);
      std::uint8_t lead = bytes_[pos_];
      std::size_t n = Utf8LeadLength(lead);
      if (n == 0) FailWith(at, {"expected a ", name, " value in UTF-8, found ", Hex(lead)});
      // The lead byte alone decides how many bytes to take, so they must be known to remain before
      // they are copied and checked as one sequence.
      need(n);
      std::string utf8(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
      if (Utf8SequenceAt(utf8, 0) != n) {
        FailWith(at, {"expected a ", name, " value in UTF-8, found malformed UTF-8"});
      }
      pos_ += n;
      return Primitive::Char(std::move(utf8));
    }
    case PrimitiveType::Decimal: return Primitive::Decimal(String("a Decimal value"));
    default: break;
  }
  int size = FixedSize(type);
  if (size == 0) {
    FailWith(at, {"a value of type ", name, " cannot stand alone"});
  }
  // Value comes here with a fixed-size type only when too few bytes remain, so for such a call
  // this throws.
  need(size);
  return Primitive::Bits(type, Fixed(size));
}

}  // namespace vornik::nrbf
