// The browser build's stand-ins for the number conversions its C++ library lacks give
// exactly what the desktop's library gives.
#include "platform/web/libcxx13/compat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace {

// The text is built from the buffer's start and the returned end pointer, because to_chars writes
// no terminating zero.
template <class T>
std::string Standard(T value, std::chars_format format) {
  // Longest text here is 5e-324 in fixed form: "0.", 323 zeros and a 5, 326 characters in all.
  char text[1200];
  return std::string(text, std::to_chars(text, text + sizeof text, value, format).ptr);
}

template <class T>
std::string StandIn(T value, std::chars_format format) {
  char text[1200];
  auto [end, ec] = std::vornik_charconv::ToChars(text, text + sizeof text, value, format);
  EXPECT_EQ(ec, std::errc());
  return std::string(text, end);
}

template <class T>
void ExpectSameText(T value) {
  for (auto format : {std::chars_format::scientific, std::chars_format::fixed})
    EXPECT_EQ(StandIn(value, format), Standard(value, format)) << value << " format " << static_cast<int>(format);
  char standard[1200], standIn[1200];
  auto a = std::to_chars(standard, standard + sizeof standard, value);
  auto b = std::vornik_charconv::ToChars(standIn, standIn + sizeof standIn, value, std::chars_format::general, true);
  EXPECT_EQ(std::string(standIn, b.ptr), std::string(standard, a.ptr)) << value << " without a format";
}

TEST(BrowserCharconv, ShortestTextAsTheStandardLibraryWritesIt) {
  // Comparing text and not numbers makes -0.0f count: it must come out as "-0", though it equals
  // 0.0f.
  for (float f : {0.0f, -0.0f, 1.0f, 100.0f, 1e-4f, 1e-5f, 0.1f, 2.5e-7f, 1e7f, 123456.7f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 0.3f})
    ExpectSameText(f);
  for (double d : {0.0, 1.0, 0.1, 1e21, 1e22, 123456789012345678.0, 5e-324, 1.7976931348623157e308, 2.0 / 3})
    ExpectSameText(d);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> mantissa(-10.0f, 10.0f);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 300; ++i) {
    float f = std::ldexp(mantissa(random), exponent(random));
    ExpectSameText(f);
    // A widened float leaves the low mantissa bits of the double zero; the factor fills them, so
    // long digit strings are tested too.
    ExpectSameText(static_cast<double>(f) * 1.000000001);
  }
}

TEST(BrowserCharconv, ReadsWhatTheStandardLibraryReads) {
  for (const char* text : {"1", "-2.5", "1e10", "0.1", "3.4e38", "1e-45", "nan", "inf", "12abc", "7.", ".5"}) {
    const char* end = text + std::char_traits<char>::length(text);
    double expected = -1, got = -1;
    auto a = std::from_chars(text, end, expected);
    auto b = std::vornik_charconv::FromChars(text, end, got);
    EXPECT_EQ(b.ec, a.ec) << text;
    EXPECT_EQ(b.ptr, a.ptr) << text;
    // NaN equals nothing, itself included, so for "nan" the error code and end pointer are the
    // whole check.
    if (a.ec == std::errc() && !std::isnan(expected)) {
      EXPECT_EQ(got, expected) << text;
    }
  }
  // from_chars skips no white space and takes neither a plus sign nor a hex prefix: "0x10" reads
  // as 0 and stops at the x, offset 1.
  for (const char* text : {"", " 1", "\t1", "\n1", "\r1", "\v1", "\f1", "+1", "abc", "0x10", "-0x10", "- 1"}) {
    const char* end = text + std::char_traits<char>::length(text);
    double expected = -1, got = -1;
    auto a = std::from_chars(text, end, expected);
    auto b = std::vornik_charconv::FromChars(text, end, got);
    EXPECT_EQ(b.ec, a.ec) << "'" << text << "'";
    EXPECT_EQ(b.ptr - text, a.ptr - text) << "'" << text << "'";
    // When nothing matches, the value must stay untouched, so both sides keep their -1.
    EXPECT_EQ(got, expected) << "'" << text << "'";
  }
}

}  // namespace
