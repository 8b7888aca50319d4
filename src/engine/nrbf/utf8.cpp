/*
 * Checks UTF-8 in two stages: the lead byte gives a length, then the bytes after it are tested for
 * presence, form and range. IsValidUtf8 steps through a text by those lengths, with a faster path
 * for ASCII.
 */
#include "engine/nrbf/utf8.h"

#include <cstring>

namespace vornik::nrbf {

int Utf8LeadLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0xc0 and 0xc1 start nothing: they could only encode values below 0x80, which fit in one byte.
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  if (i >= text.size()) return 0;
  std::size_t n = Utf8LeadLength(at(i));
  // A sequence cut off by the end of the text counts as malformed, so the loop below stays within
  // it.
  if (n == 0 || n > text.size() - i) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xc0) != 0x80) return 0;
  }
  std::uint8_t lead = at(i), second = n > 1 ? at(i + 1) : 0;
  if (lead == 0xe0 && second < 0xa0) return 0;   // overlong
  if (lead == 0xed && second >= 0xa0) return 0;  // surrogate
  if (lead == 0xf0 && second < 0x90) return 0;   // overlong
  if (lead == 0xf4 && second >= 0x90) return 0;  // above U+10FFFF
  return n;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // Eight ASCII bytes at a time, the usual case.
    if (text.size() - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<std::uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = Utf8SequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace vornik::nrbf
