/*
 * Checks the two currencies first, then walks the levels season by season, and returns at the
 * first value out of range; an empty Status means that none was found.
 */
#include "core/progress/progress_ranges.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace vornik {
namespace {

std::string NumberText(float value) {
  // "%g" gives at most six significant digits plus an exponent, as in "-3.40282e+38", so 48 bytes
  // hold any float, NaN and infinity included.
  char text[48];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

Status CheckProgressRanges(const GameData& stored) {
  for (auto [name, value] : {std::pair{"coins", stored.coins}, std::pair{"marshmellows", stored.marshmellows}}) {
    // NaN compares false with 0, so the sign test alone would let it pass.
    if (!std::isfinite(value) || value < 0) {
      return Error{std::string(name) + " is " + NumberText(value) + ", expected a finite number not below 0"};
    }
  }
  for (std::size_t s = 0; s < stored.seasons.size(); ++s) {
    const std::vector<Level>& levels = stored.seasons[s].levels;
    for (std::size_t l = 0; l < levels.size(); ++l) {
      const std::string place = "seasons[" + std::to_string(s) + "].levels[" + std::to_string(l) + "].";
      if (levels[l].score < 0) {
        return Error{place + "score is " + std::to_string(levels[l].score) + ", expected a number not below 0"};
      }
      if (levels[l].starCount < 0 || levels[l].starCount > kMaxStars) {
        return Error{place + "starCount is " + std::to_string(levels[l].starCount) + ", expected 0 to " +
                     std::to_string(kMaxStars)};
      }
    }
  }
  return {};
}

}  // namespace vornik
