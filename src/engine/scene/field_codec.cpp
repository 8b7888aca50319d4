/*
 * Reads vectors, colours and template references from JSON, and holds the error wording shared
 * with the codecs in the header. Problems are reported to the LoadContext under the value's JSON
 * path rather than thrown, so loading goes on to the next field. Vector and colour readers fill a
 * local array and assign it only on success, so a bad value leaves the field as it was; a template
 * reference is cleared first.
 */
#include "engine/scene/field_codec.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vornik {

std::string JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

namespace detail {

// Seven significant digits keep limits short: 255 stays "255", and the largest float reads
// "3.402823e+38". The longest results fit well within the buffer.
std::string NumberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", v);
  return text;
}

void OutOfRange(const Json& j, double lo, double hi, LoadContext& c, const std::string& path) {
  c.Error(path, j.dump() + " is out of range for this field (" + NumberText(lo) + " to " + NumberText(hi) + ")");
}

void ExpectKind(bool ok, const char* expected, const Json& j, LoadContext& c, const std::string& path) {
  if (!ok) c.Error(path, std::string("expected ") + expected + ", found " + JsonKindName(j));
}

// False covers both null, which is silent, and a malformed value, which is reported; callers stop
// in either case. An object with a second key beside "ref" is refused. objectPath is written only
// when the result is true.
bool ReadReferencePath(const Json& j, LoadContext& c, const std::string& path, std::string& objectPath) {
  if (j.is_null()) return false;
  if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
    objectPath = j["ref"].get<std::string>();
    return true;
  }
  c.Error(path, "expected a reference {\"ref\": \"Path/To/Object\"} or null, found " + JsonKindName(j));
  return false;
}

namespace {
// Elements the array omits keep what the caller put in out, which is how optional components get
// their defaults. On failure out may be partly filled, so callers must then ignore it.
bool ReadFloats(const Json& j, size_t minCount, size_t maxCount, float* out, LoadContext& c,
                const std::string& p, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    c.Error(p, std::string("expected ") + what + ", found " + JsonKindName(j));
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      c.Error(p + "/" + std::to_string(i), "expected a number, found " + JsonKindName(j[i]));
      return false;
    }
    const double v = j[i].get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    // Tested as a double before narrowing, because converting a value beyond float's range is
    // undefined; 1e39 is reported here.
    if (!std::isfinite(v) || v > kMax || v < -kMax) {
      OutOfRange(j[i], -kMax, kMax, c, p + "/" + std::to_string(i));
      return false;
    }
    out[i] = static_cast<float>(v);
  }
  return true;
}
}  // namespace

}  // namespace detail

void FieldCodec<Vec2>::Read(const Json& j, Vec2& out, LoadContext& c, const std::string& p) {
  float v[2] = {0, 0};
  if (detail::ReadFloats(j, 2, 2, v, c, p, "[x, y]")) out = {v[0], v[1]};
}

// The third number is optional: [1, 2] gives (1, 2, 0).
void FieldCodec<Vec3>::Read(const Json& j, Vec3& out, LoadContext& c, const std::string& p) {
  float v[3] = {0, 0, 0};
  if (detail::ReadFloats(j, 2, 3, v, c, p, "[x, y] or [x, y, z]")) out = {v[0], v[1], v[2]};
}

// Text gives channels from 0 to 1 in steps of 1/255, while array numbers are taken as they are,
// without clamping. Alpha is 1 when left out.
void FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext& c, const std::string& p) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    auto hex = [](char ch) -> int {
      if (ch >= '0' && ch <= '9') return ch - '0';
      if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
      return -1;
    };
    // Both accepted lengths leave an even number of digits after '#', so s[i + 1] below stays
    // inside the string.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    float channels[4] = {1, 1, 1, 1};
    // Each pair of digits makes one channel: in "#ff8000", i = 3 reads "80", 8 * 16 + 0 = 128, and
    // stores 128 / 255, about 0.5, in channel 1.
    for (size_t i = 1; ok && i < s.size(); i += 2) {
      int hi = hex(s[i]), lo = hex(s[i + 1]);
      if (hi < 0 || lo < 0) ok = false;
      else channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) return c.Error(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    out = {channels[0], channels[1], channels[2], channels[3]};
    return;
  }
  float v[4] = {1, 1, 1, 1};
  if (detail::ReadFloats(j, 3, 4, v, c, p, "a colour [r, g, b(, a)] or \"#rrggbb\"")) out = {v[0], v[1], v[2], v[3]};
}

// Null means no template and is no error. A name that is found is also noted in the context, from
// which Content::CheckInstantiable later takes the templates to try out in the scene.
void FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& out, LoadContext& c, const std::string& p) {
  out = {};
  if (j.is_null()) return;
  if (!j.is_string()) return detail::ExpectKind(false, "a template name", j, c, p);
  out.desc = c.templates().Find(j.get<std::string>());
  if (!out.desc) c.Error(p, "unknown template \"" + j.get<std::string>() + "\"");
  else c.NoteTemplateUse(out.desc, p);
}

}  // namespace vornik
