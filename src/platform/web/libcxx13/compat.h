// Force-included in the browser build: what libc++ 13 lacks of C++20's <bit> and
// <charconv> (see README.md).
#pragma once
#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace vornik_charconv {

template <class T>
T Parse(const char* text, char** end) {
  if constexpr (is_same_v<T, float>) return strtof(text, end);
  else return strtod(text, end);
}

/// printf's %.Pe or %.Pf with the smallest P that reads back as `value`: the digits the
/// standard asks of std::to_chars in that format. Returns the length, or -1.
template <class T>
int Shortest(char* buffer, size_t size, T value, char conversion) {
  const int limit = conversion == 'e' ? numeric_limits<T>::max_digits10 : 1100;
  const char format[] = {'%', '.', '*', conversion, 0};
  for (int precision = 0; precision <= limit; ++precision) {
    int n = snprintf(buffer, size, format, precision, static_cast<double>(value));
    if (n < 0 || static_cast<size_t>(n) >= size) return -1;
    if (Parse<T>(buffer, nullptr) == value) return n;
  }
  return -1;
}

/// `plain`: the overload without a format (the shorter of fixed and scientific, fixed
/// on a tie); otherwise chars_format::fixed or chars_format::scientific.
template <class T>
to_chars_result ToChars(char* first, char* last, T value, chars_format format, bool plain = false) {
  static char e[64], f[1200];
  int ne = -1, nf = -1;
  bool fixed = false;
  if (isnan(value) || isinf(value)) {
    ne = snprintf(e, sizeof e, "%s%s", signbit(value) ? "-" : "", isnan(value) ? "nan" : "inf");
  } else if (plain) {
    ne = Shortest(e, sizeof e, value, 'e');
    nf = Shortest(f, sizeof f, value, 'f');
    fixed = nf >= 0 && (ne < 0 || nf <= ne);
  } else if (format == chars_format::general) {
    // printf's %g with the shortest precision: the game never asks for it.
    return {last, errc::invalid_argument};
  } else if (format == chars_format::fixed) {
    nf = Shortest(f, sizeof f, value, 'f');
    fixed = true;
  } else {
    ne = Shortest(e, sizeof e, value, 'e');
  }
  const char* text = fixed ? f : e;
  const int n = fixed ? nf : ne;
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(n));
  return {first + n, errc()};
}

template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value) {
  // from_chars takes no leading white space (strtod skips all of " \t\n\v\f\r"), no '+'
  // and no hexadecimal prefix.
  char text[512];
  const size_t size = static_cast<size_t>(last - first);
  if (size == 0 || size >= sizeof text || *first == '+' || memchr(" \t\n\v\f\r", *first, 6) != nullptr)
    return {first, errc::invalid_argument};
  memcpy(text, first, size);
  text[size] = 0;
  for (size_t i = 0; i + 1 < size; ++i)
    if (text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) text[i + 1] = 0;
  char* end = nullptr;
  errno = 0;
  T parsed = Parse<T>(text, &end);
  if (end == text) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - text), errc::result_out_of_range};
  value = parsed;
  return {first + (end - text), errc()};
}

}  // namespace vornik_charconv

#ifndef __cpp_lib_to_chars
inline to_chars_result to_chars(char* first, char* last, float value) {
  return vornik_charconv::ToChars(first, last, value, chars_format::general, true);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return vornik_charconv::ToChars(first, last, value, chars_format::general, true);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return vornik_charconv::ToChars(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return vornik_charconv::ToChars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return vornik_charconv::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return vornik_charconv::FromChars(first, last, value);
}
#endif

}  // namespace std
#endif
