#pragma once
// Finds the file of a font by family and style ("DejaVu Sans", "Bold"): through
// fontconfig on the desktop, among the fonts bundled with the page in the browser.
// Only the file names are kept; the finder may be dropped once the fonts are found.
#include <string>

namespace vornik {

class FontFinder {
 public:
  FontFinder();
  ~FontFinder();
  FontFinder(const FontFinder&) = delete;
  FontFinder& operator=(const FontFinder&) = delete;

  /// False when the system's font lookup cannot start; error() says why.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  /// The file of the closest match for a scalable font; empty when there is none.
  std::string Find(const std::string& family, const std::string& style) const;

 private:
  bool ok_ = false;
  std::string error_;
};

}  // namespace vornik
