// In the browser there is no font service: the page bundles its fonts in /fonts, named
// as the font packages name their files ("DejaVu Sans", "Bold" → DejaVuSans-Bold.ttf;
// the plain style without a suffix).
#include <filesystem>

#include "platform/sdl/font_finder.h"

namespace vornik {

namespace {
constexpr const char* kBundledFonts = "/fonts";
}

FontFinder::FontFinder() {
  ok_ = std::filesystem::is_directory(kBundledFonts);
  if (!ok_) error_ = std::string("the page has no ") + kBundledFonts + " folder";
}

FontFinder::~FontFinder() = default;

std::string FontFinder::Find(const std::string& family, const std::string& style) const {
  std::string stem;
  for (char c : family)
    if (c != ' ') stem += c;
  const bool plain = style.empty() || style == "Book" || style == "Regular";
  for (const std::string& name : {stem + (plain ? "" : "-" + style), stem}) {
    std::filesystem::path file = std::filesystem::path(kBundledFonts) / (name + ".ttf");
    if (std::filesystem::is_regular_file(file)) return file.string();
  }
  return {};
}

}  // namespace vornik
