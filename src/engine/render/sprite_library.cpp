/*
 * Turns the JSON descriptions of a content folder into finished sprite definitions, and looks them
 * up by name. Load first gathers all raw descriptions, then resolves each one on top of its base,
 * collecting problems in one LoadContext so that they are thrown together. Component fields and
 * FindSprite reach the result through the cached library that For returns. A SpriteRef points into
 * that library's map, so it is valid only as long as the library is.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/engine.h"
#include "engine/render/content_cache.h"
#include "engine/scene/component_registry.h"

VORNIK_STRUCT(vornik::SpriteFill, VORNIK_FIELD(kind), VORNIK_FIELD(colors), VORNIK_FIELD(angle), VORNIK_FIELD(scale),
              VORNIK_FIELD(seed));
VORNIK_STRUCT(vornik::SpriteShape, VORNIK_FIELD(shape), VORNIK_FIELD(at), VORNIK_FIELD(size), VORNIK_FIELD(rotation),
              VORNIK_FIELD(radius), VORNIK_FIELD(points), VORNIK_FIELD(count), VORNIK_FIELD(inner),
              VORNIK_FIELD(arcFrom), VORNIK_FIELD(arcTo), VORNIK_FIELD(fill), VORNIK_FIELD(outline),
              VORNIK_FIELD(outlineWidth), VORNIK_FIELD(bevel), VORNIK_FIELD(opacity));
VORNIK_STRUCT(vornik::SpriteCracks, VORNIK_FIELD(count), VORNIK_FIELD(seed), VORNIK_FIELD(color), VORNIK_FIELD(width));
// The name, file and definition members are left out because content does not write them: Resolve
// fills them in.
VORNIK_STRUCT(vornik::SpriteDef, VORNIK_FIELD(size), VORNIK_FIELD(pivot), VORNIK_FIELD(pixelsPerUnit),
              VORNIK_FIELD(image), VORNIK_FIELD(base), VORNIK_FIELD(layers), VORNIK_FIELD(cracks),
              VORNIK_FIELD(border));

namespace vornik {

namespace fs = std::filesystem;

namespace {
// Textures bigger than this are drawn scaled up; it keeps start-up quick and memory small.
constexpr int kMaxPixels = 2048;

struct RawSprite {
  std::string file;
  std::string jsonPath;
  Json desc;
};

// Works depth first and stores each finished sprite in out, which also marks it as done. The stack
// holds the sprites still waiting for their base, so a cycle ends: if a is based on b and b on a,
// resolving a pushes a, then b finds a on the stack, reports the cycle and is built without a
// base.
void Resolve(const std::string& name, const std::map<std::string, RawSprite>& raw, std::map<std::string, SpriteDef>& out,
             std::vector<std::string>& stack, LoadContext& c, const std::string& root) {
  if (out.count(name)) return;
  const RawSprite& r = raw.at(name);
  SpriteDef def;
  // Read by hand before the codec runs, because the base's values must be in def before this
  // sprite's own are read over them.
  std::string base = r.desc.contains("base") && r.desc["base"].is_string() ? r.desc["base"].get<std::string>() : "";
  if (!base.empty()) {
    LoadContext::Scope scope(c, r.file, nullptr);
    if (!raw.count(base)) {
      c.Error(r.jsonPath + "/base", "unknown sprite \"" + base + "\"");
    } else if (std::find(stack.begin(), stack.end(), base) != stack.end()) {
      c.Error(r.jsonPath + "/base", "sprite \"" + base + "\" is based on this one (a cycle)");
    } else {
      stack.push_back(name);
      Resolve(base, raw, out, stack, c, root);
      stack.pop_back();
      // The whole base is copied, so changes made to this sprite below do not reach it.
      if (auto it = out.find(base); it != out.end()) def = it->second;
    }
  }
  LoadContext::Scope scope(c, r.file, nullptr);
  FieldCodec<SpriteDef>::Read(r.desc, def, c, r.jsonPath);
  // Set after the copy and the read, since def may still carry the base's name and file.
  def.name = name;
  def.file = r.file;
  // Appends to the text copied from the base, so a change in a base also changes the definition of
  // every sprite built on it.
  def.definition += r.desc.dump() + "\n";
  // The checks look at the merged result, so a sprite with only a base and cracks passes on its
  // inherited size and layers.
  if (def.size.x <= 0 || def.size.y <= 0) c.Error(r.jsonPath + "/size", "a sprite needs a positive width and height");
  if (def.pixelsPerUnit <= 0) c.Error(r.jsonPath + "/pixelsPerUnit", "must be positive");
  if (!def.border.empty() && def.border.size() != 4)
    c.Error(r.jsonPath + "/border", "expected [left, bottom, right, top] in pixels");
  if (!def.image.empty() && !fs::is_regular_file(fs::path(root) / def.image))
    c.Error(r.jsonPath + "/image", "no image file \"" + def.image + "\" in the content folder");
  if (def.image.empty() && def.layers.empty()) c.Error(r.jsonPath, "a sprite needs \"layers\" or an \"image\"");
  for (size_t i = 0; i < def.layers.size(); ++i) {
    const SpriteShape& s = def.layers[i];
    std::string lp = r.jsonPath + "/layers/" + std::to_string(i);
    if (s.shape == ShapeKind::Polygon && s.points.size() < 3) c.Error(lp + "/points", "a polygon needs 3 points or more");
    if (s.shape == ShapeKind::Star && s.count < 2) c.Error(lp + "/count", "a star needs 2 points or more");
    if (s.fill.kind != FillKind::Solid && s.fill.colors.empty() && s.fill.kind != FillKind::Glass)
      c.Error(lp + "/fill/colors", "this fill needs colours");
  }
  // Stored even when errors were reported, so that sprites based on this one can still be resolved
  // and their own problems found in the same run.
  out[name] = std::move(def);
}

}  // namespace

// Adding 0.5 before the cast rounds to the nearest pixel: 0.4 units at 64 pixels per unit is 25.6,
// which gives 26. Each axis is clamped by itself, so 100 by 1 units at 64 gives 2048 by 64, not
// 6400 by 64.
int SpriteDef::PixelWidth() const { return std::clamp(static_cast<int>(size.x * pixelsPerUnit + 0.5f), 1, kMaxPixels); }
int SpriteDef::PixelHeight() const { return std::clamp(static_cast<int>(size.y * pixelsPerUnit + 0.5f), 1, kMaxPixels); }

std::unique_ptr<SpriteLibrary> SpriteLibrary::Load(const std::string& contentRoot) {
  auto lib = std::make_unique<SpriteLibrary>();
  TemplateLibrary noTemplates;
  LoadContext c(noTemplates, "content/sprites", contentRoot);
  std::map<std::string, RawSprite> raw;
  ReadNamedSections(c, contentRoot, "sprites", "sprites",
                    [&](const std::string& name, const Json& value, const std::string& file, const std::string& jp) {
                      if (!value.is_object()) {
                        c.Error(jp, "expected a sprite description, found " + JsonKindName(value));
                        return;
                      }
                      raw[name] = {file, jp, value};
                    });
  std::vector<std::string> stack;
  // Runs only once every description is in raw, because a base may come from a file read later.
  // Sprites already resolved as someone's base return at once.
  for (auto& [name, r] : raw) Resolve(name, raw, lib->sprites_, stack, c, contentRoot);
  c.ThrowIfErrors();
  return lib;
}

const SpriteLibrary& SpriteLibrary::For(const std::string& contentRoot) {
  return CachedLibrary<SpriteLibrary>(contentRoot, [](const std::string& root) { return Load(root); });
}

const SpriteDef* SpriteLibrary::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

const std::string& SpriteRef::name() const {
  // A static empty string gives the returned reference something lasting to refer to when there is
  // no sprite.
  static const std::string none;
  return def ? def->name : none;
}

// Having no running engine, content that fails to load and an unknown name all give an empty
// reference, so callers cannot tell them apart.
SpriteRef FindSprite(const std::string& name) {
  Engine* e = Engine::TryCurrent();
  if (!e) return {};
  try {
    return {SpriteLibrary::For(e->content.root()).Find(name)};
  } catch (const ContentError&) {
    return {};
  }
}

void FieldCodec<SpriteRef>::Read(const Json& j, SpriteRef& out, LoadContext& c, const std::string& p) {
  // Cleared first, so null or a bad value leaves no sprite rather than the field's earlier one.
  out = {};
  if (j.is_null()) return;
  if (!j.is_string()) return detail::ExpectKind(false, "a sprite name", j, c, p);
  try {
    out.def = SpriteLibrary::For(c.contentRoot()).Find(j.get<std::string>());
  } catch (const ContentError& e) {
    // The library's message is passed on as it stands, because its faults lie in the sprite files
    // and not at path p.
    c.AddError(e.what());
    return;
  }
  if (!out.def) c.Error(p, "unknown sprite \"" + j.get<std::string>() + "\"");
}

}  // namespace vornik
