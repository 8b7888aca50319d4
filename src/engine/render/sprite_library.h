#pragma once
// Every sprite of a content folder, by name, and the SpriteRef that component fields
// hold (written in content as the sprite's name, or null for none).
#include <map>
#include <string>

#include "engine/render/sprite_def.h"
#include "engine/scene/field_codec.h"

namespace vornik {

class SpriteLibrary {
 public:
  /// The library of content/sprites/*.json below `contentRoot`, read once. Throws
  /// ContentError listing every problem (file, JSON path, reason).
  static const SpriteLibrary& For(const std::string& contentRoot);
  /// Reads the folder now (tests, tools).
  static std::unique_ptr<SpriteLibrary> Load(const std::string& contentRoot);

  const SpriteDef* Find(const std::string& name) const;
  const std::map<std::string, SpriteDef>& all() const { return sprites_; }

 private:
  std::map<std::string, SpriteDef> sprites_;
};

/// A sprite by name; reads as none when empty.
struct SpriteRef {
  const SpriteDef* def = nullptr;
  explicit operator bool() const { return def != nullptr; }
  bool operator==(const SpriteRef& o) const { return def == o.def; }
  const std::string& name() const;
};

/// The sprite named `name` in the running game's content, or none.
SpriteRef FindSprite(const std::string& name);

template <>
struct FieldCodec<SpriteRef> {
  static void Read(const Json& j, SpriteRef& out, LoadContext& c, const std::string& p);
};

}  // namespace vornik
