#pragma once
// Timed sequences: component routines that run across frames on C++20 coroutines.
//
//   Sequence Blink() { while (true) { Flip(); co_await blinkWait_; } }
//   blinking_ = StartSequence(Blink());
//
// Starting a sequence runs it at once, inside the starting call, up to its first
// wait. A stopped sequence never resumes; if it is stopped from within a call it is
// making itself, it runs on to its next wait and its frame is freed after it has
// suspended. All sequences of a component end when the component's object is destroyed.
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace vornik {

class Component;
class SequenceScheduler;

enum class SequenceWait { None, GameTime, RealTime, Frame, FixedStep };

/// Book-keeping of one started sequence, shared by the scheduler, the owner and handles.
struct SequenceState {
  std::coroutine_handle<> frame;
  Component* owner = nullptr;
  SequenceScheduler* scheduler = nullptr;
  SequenceWait wait = SequenceWait::None;
  double wakeAt = 0;
  long long registeredFrame = 0;  // frame in which the current wait began
  long long registeredStep = 0;   // physics-step epoch in which it began
  bool running = false;
  bool stopped = false;
  bool finished = false;
  std::exception_ptr error;

  bool Alive() const { return !stopped && !finished; }
};

class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { state->error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : frame_(o.frame_) { o.frame_ = {}; }
  Sequence& operator=(Sequence&&) = delete;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (frame_) frame_.destroy();  // never started
  }

  /// Hands the coroutine frame over to the scheduler.
  Handle Release() {
    Handle h = frame_;
    frame_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : frame_(h) {}
  Handle frame_;
};

/// Names one started sequence; reads as not running once it has finished or stopped.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && s->Alive();
  }
  explicit operator bool() const { return IsRunning(); }
  std::shared_ptr<SequenceState> Lock() const { return state_.lock(); }
  void Reset() { state_.reset(); }

 private:
  std::weak_ptr<SequenceState> state_;
};

namespace detail {
void Suspend(std::coroutine_handle<Sequence::promise_type> h, SequenceWait wait, double seconds);
}

/// Waits `seconds` of game time (follows the time scale; stands still at scale 0).
/// Reusable: create it once and await it in every run.
class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds = 0) : seconds_(seconds) {}
  float seconds() const { return seconds_; }
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    detail::Suspend(h, SequenceWait::GameTime, seconds_);
  }
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

/// Waits `seconds` of real time, whatever the time scale.
class WaitForSecondsRealtime {
 public:
  explicit WaitForSecondsRealtime(float seconds = 0) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    detail::Suspend(h, SequenceWait::RealTime, seconds_);
  }
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

/// Waits until the resume point of the next frame (never the frame in which the wait
/// began); ends every frame, also at time scale 0.
struct WaitForFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    detail::Suspend(h, SequenceWait::Frame, 0);
  }
  void await_resume() const noexcept {}
};

/// Waits until just after the next physics step to be simulated: begun in FixedUpdate,
/// the step that follows it; begun in a contact callback, an Update or a sequence, the
/// step after that.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    detail::Suspend(h, SequenceWait::FixedStep, 0);
  }
  void await_resume() const noexcept {}
};

class Time;

/// Owns every running sequence and resumes them at their points of the frame.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  ~SequenceScheduler();

  std::shared_ptr<SequenceState> Start(Component* owner, Sequence sequence);
  /// Stops a sequence; safe from within the sequence itself.
  void Stop(const std::shared_ptr<SequenceState>& state);

  /// Resumes the sequences whose game-time, real-time or one-frame wait is over.
  void ResumeFrameWaits();
  /// Called between the FixedUpdate hooks and the simulation of a physics step: waits
  /// begun from here on belong to the following step.
  void BeginPhysicsStep() { ++stepEpoch_; }
  /// Resumes the sequences waiting for the physics step just simulated.
  void ResumeFixedStepWaits();

  size_t waitingCount() const { return waiting_.size() + fixedWaiting_.size(); }

 private:
  friend void detail::Suspend(std::coroutine_handle<Sequence::promise_type>, SequenceWait, double);
  void Register(SequenceState* state, SequenceWait wait, double seconds);
  void Resume(const std::shared_ptr<SequenceState>& state);
  static void Free(SequenceState& state);

  const Time& time_;
  long long stepEpoch_ = 0;
  std::vector<std::shared_ptr<SequenceState>> waiting_;
  std::vector<std::shared_ptr<SequenceState>> fixedWaiting_;
  std::vector<std::shared_ptr<SequenceState>> resuming_, resumingTail_;
  // The state being run right now; Register finds its shared owner through it.
  std::vector<std::shared_ptr<SequenceState>> runStack_;
};

}  // namespace vornik
