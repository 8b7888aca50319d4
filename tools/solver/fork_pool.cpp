/*
 * Runs each piece of work in a forked child that sends its text back through a pipe, whose read
 * end the parent keeps in running_. Run forks the child. FinishOne, which Run calls when no slot
 * is free and Collect and the destructor call until none is left, polls the pipes, reaps one child
 * and moves its text to done_ or a message to failures_. A child's failure therefore surfaces in
 * Collect, not in Run.
 */
#include "tools/solver/fork_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace vornik {

namespace {

void WriteAll(int fd, const std::string& text) {
  // One write may accept only part of the text, so the loop resumes at the first unsent byte.
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

// At least one slot is needed: with 0, Run would call FinishOne with nothing running, and its poll
// would wait forever on an empty list.
ForkPool::ForkPool(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

ForkPool::~ForkPool() {
  // Never leave copies behind: a pool dropped by an exception still waits for them.
  while (!running_.empty()) FinishOne();
}

void ForkPool::Run(int key, const std::function<std::string()>& work) {
  while (static_cast<int>(running_.size()) >= jobs_) FinishOne();
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  // Buffered output would otherwise be written once more by the copy.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
  }
  if (pid == 0) {
    ::close(fds[0]);
    // The fork also copied the parent's read ends of the other children's pipes, which only the
    // parent should hold.
    for (const Child& c : running_) ::close(c.fd);
    int status = 0;
    try {
      WriteAll(fds[1], work());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vornik: worker %d: %s\n", key, e.what());
      status = 1;
    }
    ::close(fds[1]);
    ::_exit(status);
  }
  ::close(fds[1]);
  // The parent's write end has to be closed by now, otherwise read would never report the end of
  // output and FinishOne would not return.
  running_.push_back({pid, fds[0], key, {}});
}

void ForkPool::FinishOne() {
  std::vector<pollfd> polls;
  for (const Child& c : running_) polls.push_back({c.fd, POLLIN, 0});
  while (true) {
    int n = ::poll(polls.data(), polls.size(), -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error(std::string("cannot wait for the workers: ") + std::strerror(errno));
    for (size_t i = 0; i < polls.size(); ++i) {
      if (!polls[i].revents) continue;
      char buffer[65536];
      ssize_t got = ::read(polls[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        // Output is drained from every ready child, not just the one about to end, because a child
        // whose text exceeds the pipe's capacity blocks until someone reads.
        running_[i].output.append(buffer, static_cast<size_t>(got));
        continue;
      }
      // End of the copy's output: it has finished.
      Child child = std::move(running_[i]);
      running_.erase(running_.begin() + static_cast<long>(i));
      ::close(child.fd);
      int status = 0;
      while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        done_[child.key] = std::move(child.output);
      } else {
        failures_.push_back("worker " + std::to_string(child.key) +
                            (WIFSIGNALED(status) ? " died of signal " + std::to_string(WTERMSIG(status))
                                                 : " failed with status " + std::to_string(WEXITSTATUS(status))));
      }
      // After the erase, the indices of polls no longer match running_, so the next call builds
      // the list anew.
      return;
    }
  }
}

std::map<int, std::string> ForkPool::Collect() {
  while (!running_.empty()) FinishOne();
  // One failure discards all the results gathered, and only the first message is thrown. Both
  // lists are emptied first, so the pool starts afresh afterwards.
  if (!failures_.empty()) {
    std::string message = failures_.front();
    failures_.clear();
    done_.clear();
    throw std::runtime_error(message);
  }
  return std::exchange(done_, {});
}

}  // namespace vornik
