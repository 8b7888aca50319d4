#pragma once
// Live reload for level designers (vornik --watch): the running scene is loaded again
// when its scene file, or any template, sprite or animation definition, is saved.
//
// The reload reads the changed definitions afresh (sprites, then the animations that
// show them, then the templates) and rebuilds the scene in full before anything of the
// running one is touched; the cameras then keep the place and size they had. A content
// error leaves the running scene as it was and is kept as error() (the front-end shows
// it over the game, and it goes to standard error once); the next save that loads
// cleanly brings the scene back and clears it.
//
// Definitions replaced by a reload stay in memory to the end of the run: an object that
// survives scene loads may still point into them.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "app/watch/content_watch.h"

namespace vornik {

class Engine;

class LiveReload {
 public:
  /// Reports each new content error, and the scene's return, on `errors`.
  explicit LiveReload(Engine& engine, std::ostream& errors = std::cerr);

  /// Looks at the files and reloads after a change. True when the scene was reloaded
  /// (a front-end then makes the textures of new sprites). A scene the game itself
  /// loaded since the last look is watched from then on, without a reload.
  bool Poll();
  /// Call after every frame: in the first frame of a reloaded scene its cameras have
  /// started, and are put back where the old ones were.
  void AfterFrame();
  /// The content error of the last reload; empty when the scene loaded.
  const std::string& error() const { return error_; }
  /// What a player sees over the game while error() is set.
  std::string Notice() const;

 private:
  struct CameraPlace {
    std::string path;
    Vec3 position;
    float orthographicSize;
  };
  bool Reload();

  Engine& engine_;
  std::ostream& errors_;
  std::optional<ContentWatch> watch_;
  int watchedIndex_ = -1;
  ContentChanges pending_;  // changes not yet loaded (a save that failed)
  std::string error_;
  std::vector<CameraPlace> cameras_;  // to restore after the next frame
};

}  // namespace vornik
