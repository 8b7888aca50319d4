#include "engine/core/sequence.h"

#include <algorithm>

#include "engine/core/time.h"

namespace vornik {
namespace {
constexpr double kWakeEpsilon = 1e-6;
}

namespace detail {
void Suspend(std::coroutine_handle<Sequence::promise_type> h, SequenceWait wait, double seconds) {
  SequenceState* state = h.promise().state;
  state->scheduler->Register(state, wait, seconds);
}
}  // namespace detail

SequenceScheduler::~SequenceScheduler() {
  for (auto* list : {&waiting_, &fixedWaiting_})
    for (auto& s : *list) Free(*s);
}

std::shared_ptr<SequenceState> SequenceScheduler::Start(Component* owner, Sequence sequence) {
  auto state = std::make_shared<SequenceState>();
  Sequence::Handle h = sequence.Release();
  h.promise().state = state.get();
  state->frame = h;
  state->owner = owner;
  state->scheduler = this;
  Resume(state);
  return state;
}

void SequenceScheduler::Free(SequenceState& state) {
  if (state.frame) {
    state.frame.destroy();
    state.frame = {};
  }
}

void SequenceScheduler::Stop(const std::shared_ptr<SequenceState>& state) {
  if (!state || !state->Alive()) return;
  state->stopped = true;
  // A running frame cannot be freed under its own feet; Resume frees it once it has
  // suspended.
  if (!state->running) Free(*state);
}

void SequenceScheduler::Register(SequenceState* state, SequenceWait wait, double seconds) {
  std::shared_ptr<SequenceState> shared;
  for (auto it = runStack_.rbegin(); it != runStack_.rend(); ++it)
    if (it->get() == state) { shared = *it; break; }
  if (!shared) return;
  state->wait = wait;
  state->registeredFrame = time_.frameCount();
  state->registeredStep = stepEpoch_;
  switch (wait) {
    case SequenceWait::GameTime: state->wakeAt = time_.time() + seconds; break;
    case SequenceWait::RealTime: state->wakeAt = time_.realtimeSinceStartup() + seconds; break;
    default: state->wakeAt = 0; break;
  }
  (wait == SequenceWait::FixedStep ? fixedWaiting_ : waiting_).push_back(std::move(shared));
}

void SequenceScheduler::Resume(const std::shared_ptr<SequenceState>& state) {
  state->running = true;
  state->wait = SequenceWait::None;
  runStack_.push_back(state);
  state->frame.resume();
  runStack_.pop_back();
  state->running = false;
  bool done = state->frame.done();
  if (done) state->finished = true;
  if (done || state->stopped) Free(*state);
  if (state->error) {
    std::exception_ptr error = state->error;
    state->error = nullptr;
    state->finished = true;
    Free(*state);
    std::rethrow_exception(error);
  }
}

void SequenceScheduler::ResumeFrameWaits() {
  const double now = time_.time();
  const double real = time_.realtimeSinceStartup();
  const long long frame = time_.frameCount();
  // A wait that began in this frame (in an Update, a physics step or a callback) ends at
  // the earliest in the next one.
  auto due = [&](const SequenceState& s) {
    return s.registeredFrame < frame &&
           (s.wait == SequenceWait::Frame || (s.wait == SequenceWait::GameTime && now + kWakeEpsilon >= s.wakeAt) ||
            (s.wait == SequenceWait::RealTime && real + kWakeEpsilon >= s.wakeAt));
  };
  auto touched = [&](const std::shared_ptr<SequenceState>& s) { return !s->Alive() || due(*s); };
  // Sequences resume in list order, and a wait begun while one resumes takes its place
  // in the list. Waits before the first entry to resume or drop keep their places, and
  // so do those after the last one (less any stopped meanwhile): only the stretch in
  // between is rebuilt, and most frames nothing is touched at all.
  auto first = std::find_if(waiting_.begin(), waiting_.end(), touched);
  if (first == waiting_.end()) return;
  auto last = std::find_if(waiting_.rbegin(), waiting_.rend(), touched).base();
  resuming_.assign(std::make_move_iterator(first), std::make_move_iterator(last));
  resumingTail_.assign(std::make_move_iterator(last), std::make_move_iterator(waiting_.end()));
  waiting_.erase(first, waiting_.end());
  for (size_t i = 0; i < resuming_.size(); ++i) {
    std::shared_ptr<SequenceState>& s = resuming_[i];
    if (!s->Alive()) continue;
    if (due(*s)) {
      std::shared_ptr<SequenceState> running = std::move(s);
      Resume(running);
    } else {
      waiting_.push_back(std::move(s));
    }
  }
  resuming_.clear();
  for (auto& s : resumingTail_)
    if (s->Alive()) waiting_.push_back(std::move(s));
  resumingTail_.clear();
}

void SequenceScheduler::ResumeFixedStepWaits() {
  std::vector<std::shared_ptr<SequenceState>> waiting;
  waiting.swap(fixedWaiting_);
  for (auto& s : waiting) {
    if (!s->Alive()) continue;
    if (s->registeredStep < stepEpoch_) {
      std::shared_ptr<SequenceState> running = std::move(s);
      Resume(running);
    } else {
      fixedWaiting_.push_back(std::move(s));  // begun during this step's callbacks
    }
  }
}

}  // namespace vornik

