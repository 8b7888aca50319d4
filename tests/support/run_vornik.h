#pragma once
// The game's own program run as a player or a script would, its output kept.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace vornik::testing {

struct ProgramRun {
  int status;  // exit status, or 128 + signal
  std::string out;  // standard output and standard error together
};

/// Runs `vornik` with `args` (shell words) after `prefix` (an `env …` or `timeout N`).
inline ProgramRun RunVornik(const std::string& args, const std::string& prefix = "") {
  const std::string command = prefix + std::string(VORNIK_BINARY_DIR) + "/src/vornik " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed: " + command};
  std::string out;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), out};
}

}  // namespace vornik::testing
