#include "engine/render/content_cache.h"

namespace vornik {

std::string ContentDisplayName(const std::string& contentRoot, const std::filesystem::path& file) {
  std::error_code ec;
  auto rel = std::filesystem::relative(file, contentRoot.empty() ? "." : contentRoot, ec);
  if (ec || rel.empty()) return file.generic_string();
  return "content/" + rel.generic_string();
}

}  // namespace vornik
