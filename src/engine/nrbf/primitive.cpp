/*
 * Names record and primitive types for messages and compares stored values; the lookups need no
 * state, so they also accept codes that came from bad input.
 */
#include "engine/nrbf/primitive.h"

#include <cstdio>

namespace vornik::nrbf {

std::string RecordTypeName(std::uint8_t recordType) {
  // Indexed by the record byte itself, so the order must follow the numbers of RecordType: 9 gives
  // "MemberReference".
  static constexpr const char* kNames[] = {
      "SerializedStreamHeader",
      "ClassWithId",
      "SystemClassWithMembers",
      "ClassWithMembers",
      "SystemClassWithMembersAndTypes",
      "ClassWithMembersAndTypes",
      "BinaryObjectString",
      "BinaryArray",
      "MemberPrimitiveTyped",
      "MemberReference",
      "ObjectNull",
      "MessageEnd",
      "BinaryLibrary",
      "ObjectNullMultiple256",
      "ObjectNullMultiple",
      "ArraySinglePrimitive",
      "ArraySingleObject",
      "ArraySingleString",
  };
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", recordType);
  // Codes from 18 (0x12) up have no entry and would index past the table, so the hex form stands
  // alone.
  if (recordType >= std::size(kNames)) return hex;
  return std::string(kNames[recordType]) + " (" + hex + ")";
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  // Reached when a number outside the enumeration, such as 4, was cast to PrimitiveType.
  return "unknown";
}

const std::string& Primitive::TextValue() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return text_ ? *text_ : none;
}

bool Primitive::operator==(const Primitive& other) const {
  // Comparing bits makes a NaN equal to an identical NaN, while 0.0 and -0.0 differ.
  return type_ == other.type_ && raw_ == other.raw_ && TextValue() == other.TextValue();
}

}  // namespace vornik::nrbf
