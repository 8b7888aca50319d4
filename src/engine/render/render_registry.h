#pragma once
// The engine's index of what can be seen in the world: cameras, sprite renderers and
// particle systems register here when they wake (UI canvases with the UiSystem), so the
// front-end and Camera::main find them without walking every object. Lists hold weak references:
// a destroyed component drops out by itself.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace vornik {

class Camera;
class SpriteRenderer;
class ParticleSystem;
class Engine;

class RenderRegistry : public Subsystem {
 public:
  explicit RenderRegistry(Engine& engine) : engine_(engine) {}
  /// The registry of the running engine.
  static RenderRegistry& Of(Engine& engine);
  static RenderRegistry& Current();

  void Add(Camera* c);
  void Add(SpriteRenderer* s);
  void Add(ParticleSystem* p);

  /// Enabled cameras on active objects, by depth (lowest first), ties in creation order.
  std::vector<Camera*> Cameras() const;
  /// The first camera, in creation order (not depth), that is enabled on an active
  /// object tagged "MainCamera"; none when there is none.
  Camera* MainCamera() const;
  /// Visible renderers (enabled, object active), in registration order.
  std::vector<SpriteRenderer*> Sprites() const;
  std::vector<ParticleSystem*> Particles() const;

  /// Whether particle effects may emit: the player's "no effects" choice, asked of
  /// `allowed` for as long as `owner` lives (with none set they always may). Text
  /// pop-ups (the score a break earns) are information, not decoration, and always
  /// emit.
  void SetParticleGate(const Object& owner, std::function<bool()> allowed);
  bool ParticlesAllowed() const;

  void EndOfFrame() override;

 private:
  std::weak_ptr<const void> gateOwner_;
  std::function<bool()> particleGate_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<SpriteRenderer>> sprites_;
  std::vector<Ref<ParticleSystem>> particles_;
  Engine& engine_;
  unsigned long long purgedAt_ = 0;  // the world's free passes at the last purge
};

}  // namespace vornik
