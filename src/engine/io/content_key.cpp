#include "engine/io/content_key.h"

#include <cstdint>

namespace vornik {

namespace {

void Mix(std::uint64_t& h, std::string_view bytes) {
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 0x100000001b3ULL;
  }
}

}  // namespace

std::string ContentKey(std::string_view makerVersion, std::string_view definition) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  Mix(h, makerVersion);
  // A byte no version string holds: "ab"+"c" and "a"+"bc" stay apart.
  Mix(h, std::string_view("\0", 1));
  Mix(h, definition);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = kHex[h & 15];
  return out;
}

}  // namespace vornik
