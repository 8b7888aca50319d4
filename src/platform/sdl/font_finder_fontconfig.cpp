/*
 * Looks a font file up through fontconfig's current configuration, which the constructor starts
 * and the destructor shuts down only if it had started.
 */
#include <fontconfig/fontconfig.h>

#include "platform/sdl/font_finder.h"

namespace vornik {

FontFinder::FontFinder() {
  ok_ = FcInit() == FcTrue;
  if (!ok_) error_ = "fontconfig cannot start";
}

FontFinder::~FontFinder() {
  if (ok_) FcFini();
}

std::string FontFinder::Find(const std::string& family, const std::string& style) const {
  std::string result;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!style.empty()) FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult r;
  if (FcPattern* match = FcFontMatch(nullptr, pat, &r)) {
    FcChar8* file = nullptr;
    // The string belongs to `match`, so it is copied into `result` before the pattern is
    // destroyed. A match without a file leaves `result` empty.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) result = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return result;
}

}  // namespace vornik
