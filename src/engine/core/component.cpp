#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace vornik {

Component::~Component() {
  // Frames of sequences still referencing this component must not outlive it.
  for (auto& s : sequences_)
    if (s->scheduler) s->scheduler->Stop(s);
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an active owner in a world only the flag changes, and no activation is passed on.
  if (!owner_ || !owner_->world() || !owner_->activeInHierarchy()) return;
  if (enabled) owner_->Activate(*this); else owner_->Deactivate(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  // Finished sequences are cleared out here, so the list does not grow with each start.
  std::erase_if(sequences_, [](const auto& s) { return !s->Alive(); });
  if (destroyed_ || (owner_ && owner_->IsDestroying())) return {};  // dropped with its owner
  auto state = engine().sequences.Start(this, std::move(sequence));
  if (state->Alive()) sequences_.push_back(state);
  return SequenceHandle(state);
}

void Component::StopSequence(SequenceHandle& handle) {
  if (auto s = handle.Lock()) engine().sequences.Stop(s);
  handle.Reset();
}

void Component::StopAllSequences() {
  // The list is moved out first, so that changes to sequences_ while a sequence is being stopped
  // cannot disturb the loop.
  auto all = std::move(sequences_);
  sequences_.clear();
  for (auto& s : all)
    if (s->scheduler) s->scheduler->Stop(s);
}

Engine& Component::engine() const {
  // A component on an object of a world belongs to that world's engine; one not yet in
  // a world (an object being built detached) to the engine that is running.
  if (owner_ && owner_->world()) return *owner_->world()->engine();
  return Engine::Current();
}
Time& Component::time() const { return engine().time; }
Input& Component::input() const { return engine().input; }
Random& Component::random() const { return engine().random; }

}  // namespace vornik
