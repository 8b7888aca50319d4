/*
 * Components hand themselves in through Add, and each query filters the stored weak references
 * into a new list of raw pointers that are live and enabled at the time of the call. The lists
 * stay in registration order, which breaks ties between cameras and decides the main one.
 * EndOfFrame only trims dead references, so queries do not depend on it. The particle gate is
 * separate state, tied to the life of its owner.
 */
#include "engine/render/render_registry.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace vornik {

VORNIK_SUBSYSTEM(RenderRegistry);

RenderRegistry& RenderRegistry::Of(Engine& engine) { return *engine.GetSubsystem<RenderRegistry>(); }
RenderRegistry& RenderRegistry::Current() { return Of(Engine::Current()); }

namespace {
template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (auto& r : list)
    if (T* t = r.Get(); t && t->isActiveAndEnabled() && !t->gameObject().IsDestroying()) out.push_back(t);
  return out;
}
template <class T>
void Purge(std::vector<Ref<T>>& list) {
  // Erasing keeps the order of the survivors, so camera ties and the main camera stay the same.
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

void RenderRegistry::Add(Camera* c) { cameras_.push_back(c); }
void RenderRegistry::Add(SpriteRenderer* s) { sprites_.push_back(s); }
void RenderRegistry::Add(ParticleSystem* p) { particles_.push_back(p); }

std::vector<Camera*> RenderRegistry::Cameras() const {
  auto out = Live(cameras_);
  // The sort must be stable: cameras A, B, C with depths 1, 0, 1 come out as B, A, C.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderRegistry::MainCamera() const {
  for (auto& r : cameras_)
    if (Camera* c = r.Get(); c && c->isActiveAndEnabled() && !c->gameObject().IsDestroying() &&
                             c->gameObject().CompareTag("MainCamera"))
      return c;
  return nullptr;
}

std::vector<SpriteRenderer*> RenderRegistry::Sprites() const { return Live(sprites_); }
std::vector<ParticleSystem*> RenderRegistry::Particles() const { return Live(particles_); }


void RenderRegistry::EndOfFrame() {
  // Entries die only when the world frees something; the lists skip dead ones anyway.
  if (engine_.world.freePasses() == purgedAt_) return;
  purgedAt_ = engine_.world.freePasses();
  Purge(cameras_);
  Purge(sprites_);
  Purge(particles_);
}

void RenderRegistry::SetParticleGate(const Object& owner, std::function<bool()> allowed) {
  // Only a weak token is kept, so the gate does not prolong the owner's life. A second call
  // replaces the earlier gate.
  gateOwner_ = owner.LifeToken();
  particleGate_ = std::move(allowed);
}

bool RenderRegistry::ParticlesAllowed() const {
  // Expiry is tested before the call, so a callback that captures its owner is not run after the
  // owner is gone.
  return !particleGate_ || gateOwner_.expired() || particleGate_();
}

}  // namespace vornik
