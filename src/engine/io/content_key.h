#pragma once
// The key a baked asset is stored under: a hash of everything that decides its bytes,
// the maker's own version (which changes whenever the code that paints or synthesises
// changes) and the definition as the content gives it. The same inputs give the same
// key on every machine and in every build.
#include <string>
#include <string_view>

namespace vornik {

/// 16 lowercase hex digits (64-bit FNV-1a of the maker's version, a separator and the
/// definition).
std::string ContentKey(std::string_view makerVersion, std::string_view definition);

}  // namespace vornik
