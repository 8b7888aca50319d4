#pragma once
// The enumerations of the MS-NRBF binary format and the value of a primitive member,
// kept exactly as stored so that a read and a write give the same bits back.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vornik::nrbf {

/// First byte of every record.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

/// Kind of a member or array element.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

/// Type of a primitive value. 4 is unused by the format; Null and String never
/// stand for a bare value and are rejected where one is read.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// Name of a record type for messages, e.g. "MemberReference (0x09)"; "0x63" when
/// the byte is no record type.
std::string RecordTypeName(std::uint8_t recordType);
/// Name of a primitive type for messages, e.g. "Single".
std::string_view PrimitiveTypeName(PrimitiveType type);
/// True for the types that a bare value can have (1-16 without 4).
constexpr bool IsValuePrimitiveType(std::uint8_t type) {
  return type >= 1 && type <= 16 && type != 4;
}
/// Bytes of a fixed-size primitive type; 0 for Char and Decimal (variable size).
constexpr int FixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

/// One primitive value. Fixed-size values keep their bits (so NaN payloads and
/// DateTime kind bits survive); Char keeps its UTF-8 bytes and Decimal its text, both
/// out of line, so that the common fixed-size values copy as plain bytes.
class Primitive {
 public:
  Primitive() = default;

  static Primitive Boolean(bool v) { return Bits(PrimitiveType::Boolean, v ? 1 : 0); }
  static Primitive Byte(std::uint8_t v) { return Bits(PrimitiveType::Byte, v); }
  static Primitive SByte(std::int8_t v) { return Bits(PrimitiveType::SByte, std::uint8_t(v)); }
  static Primitive Int16(std::int16_t v) { return Bits(PrimitiveType::Int16, std::uint16_t(v)); }
  static Primitive UInt16(std::uint16_t v) { return Bits(PrimitiveType::UInt16, v); }
  static Primitive Int32(std::int32_t v) { return Bits(PrimitiveType::Int32, std::uint32_t(v)); }
  static Primitive UInt32(std::uint32_t v) { return Bits(PrimitiveType::UInt32, v); }
  static Primitive Int64(std::int64_t v) { return Bits(PrimitiveType::Int64, std::uint64_t(v)); }
  static Primitive UInt64(std::uint64_t v) { return Bits(PrimitiveType::UInt64, v); }
  static Primitive Single(float v) {
    return Bits(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
  }
  static Primitive Double(double v) {
    return Bits(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
  }
  /// Ticks of 100 ns.
  static Primitive TimeSpan(std::int64_t ticks) {
    return Bits(PrimitiveType::TimeSpan, std::uint64_t(ticks));
  }
  /// The stored 64 bits: ticks in the low 62, the kind in the top 2.
  static Primitive DateTime(std::uint64_t raw) { return Bits(PrimitiveType::DateTime, raw); }
  /// One character as UTF-8 (1 to 4 bytes).
  static Primitive Char(std::string utf8) { return Text(PrimitiveType::Char, std::move(utf8)); }
  /// A decimal number as the runtime's invariant text, e.g. "12.50".
  static Primitive Decimal(std::string text) {
    return Text(PrimitiveType::Decimal, std::move(text));
  }
  /// A value of a fixed-size type from its bits (the little-endian value of its
  /// FixedSize bytes; higher bits are dropped).
  static Primitive Bits(PrimitiveType type, std::uint64_t raw) {
    Primitive p;
    p.SetBits(type, raw);
    return p;
  }
  /// Makes this the value that Bits(type, raw) gives, in place.
  void SetBits(PrimitiveType type, std::uint64_t raw) {
    type_ = type;
    const int size = FixedSize(type);
    raw_ = size >= 8 ? raw : raw & ((std::uint64_t{1} << (8 * size)) - 1);
    text_.reset();
  }
  static Primitive Text(PrimitiveType type, std::string text) {
    Primitive p;
    p.type_ = type;
    p.text_ = std::make_shared<const std::string>(std::move(text));
    return p;
  }

  PrimitiveType Type() const { return type_; }
  /// The bits of a fixed-size value.
  std::uint64_t Raw() const { return raw_; }
  /// The text of a Char or Decimal; empty for other types.
  const std::string& TextValue() const;

  bool AsBoolean() const { return raw_ != 0; }
  std::int32_t AsInt32() const { return std::int32_t(std::uint32_t(raw_)); }
  float AsSingle() const { return std::bit_cast<float>(std::uint32_t(raw_)); }
  double AsDouble() const { return std::bit_cast<double>(raw_); }

  /// Same type, bits and text.
  bool operator==(const Primitive& other) const;

 private:
  PrimitiveType type_ = PrimitiveType::Null;
  std::uint64_t raw_ = 0;
  std::shared_ptr<const std::string> text_;  // Char and Decimal only
};

}  // namespace vornik::nrbf
