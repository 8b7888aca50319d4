/*
 * Turns file changes into a scene reload whose last step waits for a frame. Poll() gathers changes
 * and calls Reload(), which replaces cached definitions, notes the camera places and loads the
 * scene; AfterFrame() then gives those places to the new cameras. In between, cameras_ carries
 * them, while error_ holds the text for Notice() until a reload succeeds.
 */
#include "app/watch/live_reload.h"


#include "engine/anim/animation_library.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/content_cache.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/load_context.h"

namespace vornik {

namespace {

// Names joined from the root down, such as "Rig/Main", let AfterFrame() match a new camera to an
// old one.
std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

}  // namespace

LiveReload::LiveReload(Engine& engine, std::ostream& errors) : engine_(engine), errors_(errors) {}

bool LiveReload::Poll() {
  const int index = engine_.scenes.activeBuildIndex();
  if (index < 0) return false;
  if (!watch_ || index != watchedIndex_) {
    // The game moved to another scene (or this is the first look): watch that one.
    watch_.emplace(engine_.content.root(), engine_.content.SceneFile(index));
    watchedIndex_ = index;
    return false;
  }
  ContentChanges changes = watch_->Changed();
  // Flags add up until a reload succeeds: if a sprite save fails and only the scene file is saved
  // next, the sprites are loaded again too.
  pending_.scene |= changes.scene;
  pending_.templates |= changes.templates;
  pending_.sprites |= changes.sprites;
  pending_.animations |= changes.animations;
  // Tests the new changes, not pending_, so a failed load is not retried on every poll.
  if (!changes.any()) return false;
  return Reload();
}

bool LiveReload::Reload() {
  const std::string& root = engine_.content.root();
  try {
    // Animations name sprites, so new sprites bring new animations.
    if (pending_.sprites) ReplaceCachedLibrary<SpriteLibrary>(root, SpriteLibrary::Load(root));
    if (pending_.sprites || pending_.animations) ReplaceCachedLibrary<AnimationLibrary>(root, AnimationLibrary::Load(root));
    if (pending_.templates) engine_.content.ReloadTemplates();
    std::vector<CameraPlace> places;
    for (Camera* c : RenderRegistry::Of(engine_).Cameras())
      places.push_back({PathOf(c->gameObject()), c->transform().position(), c->orthographicSize});
    engine_.scenes.LoadSceneNow(watchedIndex_);
    // Reached only when nothing above threw, so a failed reload leaves cameras_ untouched.
    cameras_ = std::move(places);
  } catch (const ContentError& e) {
    if (error_ != e.what()) errors_ << "vornik: " << e.what() << "\nvornik: the scene comes back at the next good save\n";
    error_ = e.what();
    return false;
  }
  if (!error_.empty()) errors_ << "vornik: " << watch_->sceneFile() << " loads again\n";
  error_.clear();
  pending_ = {};
  return true;
}

void LiveReload::AfterFrame() {
  if (cameras_.empty()) return;
  for (Camera* c : RenderRegistry::Of(engine_).Cameras()) {
    const std::string path = PathOf(c->gameObject());
    for (const CameraPlace& place : cameras_)
      if (place.path == path) {
        c->transform().SetPosition(place.position);
        c->orthographicSize = place.orthographicSize;
        break;
      }
  }
  cameras_.clear();
}

std::string LiveReload::Notice() const {
  if (error_.empty()) return {};
  // The first problems fit the screen; standard error has them all.
  constexpr int kLines = 8;
  std::string shown;
  size_t at = 0;
  int lines = 0;
  // After the last line, at is no longer below the size: for two one-letter lines (size 3) it goes
  // 0, 2, 4. With nine lines the loop stops at the start of the ninth, and the closing note is
  // added.
  while (at < error_.size() && lines < kLines) {
    size_t end = error_.find('\n', at);
    if (end == std::string::npos) end = error_.size();
    shown += "\n" + error_.substr(at, end - at);
    at = end + 1;
    ++lines;
  }
  if (at < error_.size()) shown += "\n… and more on standard error";
  return "Content error (the scene comes back at the next good save):" + shown;
}

}  // namespace vornik
