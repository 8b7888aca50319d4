#pragma once
// Work run in forked copies of this process, at most `jobs` at a time. A copy starts
// from the exact state of the process at the moment it is forked — a running game
// included — so the pool is how the solver tries many continuations of one moment of
// play: the engine keeps global state (the running engine, the game manager), so its
// copies must be processes, never threads.
//
// Each copy returns a text (its result) that the parent collects by key. A copy that
// dies without a result (a crash, a signal) gives an error naming its key; a copy
// never runs the parent's exit handlers or flushes its output buffers.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vornik {

class ForkPool {
 public:
  explicit ForkPool(int jobs);
  ~ForkPool();
  ForkPool(const ForkPool&) = delete;
  ForkPool& operator=(const ForkPool&) = delete;

  /// Runs `work` in a copy of this process; blocks while `jobs` copies are running.
  void Run(int key, const std::function<std::string()>& work);
  /// Waits for every copy still running and returns all results since the last call,
  /// by key. Throws std::runtime_error when a copy failed.
  std::map<int, std::string> Collect();

 private:
  struct Child {
    int pid = -1;
    int fd = -1;
    int key = 0;
    std::string output;
  };
  /// Reads from the running copies until one has finished, and files its result.
  void FinishOne();

  int jobs_;
  std::vector<Child> running_;
  std::map<int, std::string> done_;
  std::vector<std::string> failures_;
};

}  // namespace vornik
