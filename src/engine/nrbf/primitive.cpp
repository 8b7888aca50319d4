#include "engine/nrbf/primitive.h"

#include <bit>
#include <cstdio>

namespace vornik::nrbf {

std::string RecordTypeName(std::uint8_t recordType) {
  static constexpr const char* kNames[] = {
      "SerializedStreamHeader", "ClassWithId",
      "SystemClassWithMembers", "ClassWithMembers",
      "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes",
      "BinaryObjectString", "BinaryArray",
      "MemberPrimitiveTyped", "MemberReference",
      "ObjectNull", "MessageEnd",
      "BinaryLibrary", "ObjectNullMultiple256",
      "ObjectNullMultiple", "ArraySinglePrimitive",
      "ArraySingleObject", "ArraySingleString",
  };
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", recordType);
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
  return "unknown";
}

bool IsValuePrimitiveType(std::uint8_t type) { return type >= 1 && type <= 16 && type != 4; }

int FixedSize(PrimitiveType type) {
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

Primitive Primitive::Single(float v) {
  return Bits(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
}

Primitive Primitive::Double(double v) {
  return Bits(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
}

Primitive Primitive::Bits(PrimitiveType type, std::uint64_t raw) {
  Primitive p;
  p.type_ = type;
  int size = FixedSize(type);
  p.raw_ = size == 8 ? raw : raw & ((std::uint64_t{1} << (8 * size)) - 1);
  return p;
}

Primitive Primitive::Text(PrimitiveType type, std::string text) {
  Primitive p;
  p.type_ = type;
  p.text_ = std::move(text);
  return p;
}

float Primitive::AsSingle() const { return std::bit_cast<float>(std::uint32_t(raw_)); }

double Primitive::AsDouble() const { return std::bit_cast<double>(raw_); }

}  // namespace vornik::nrbf
