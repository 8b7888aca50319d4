// The start of the game up to its first drawn frame, as a player meets it: the program
// itself is started in a window (SDL's offscreen display, its dummy sound device) for
// one frame with --stats, and reports the processor time it used up to that frame
// (start_cpu_s, every thread). Aim: at most 0.3 s natively with the build's baked
// sprites and sounds. The runs with an empty baked folder ("painted") show what the
// same start costs when every sprite and sound it needs is painted and synthesised.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct StartRun {
  double startCpu = -1;  // the program's own figure up to its first frame
  double wholeCpu = 0;   // the whole run, exit included (user + system)
  std::string out;
};

StartRun Start(const std::vector<std::string>& args) {
  StartRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("SDL_", 0) != 0) env.emplace_back(*e);
  std::vector<char*> argv{const_cast<char*>(VORNIK_PROGRAM)}, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, VORNIK_PROGRAM, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) run.out.append(buf, static_cast<size_t>(n));
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wholeCpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    std::smatch m;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::regex_search(run.out, m, std::regex(R"(start: cpu_s=([0-9.]+))")))
      run.startCpu = std::stod(m[1]);
  }
  close(pipeFds[0]);
  return run;
}

/// `vornik [--level L] --frames 1 --stats` in a fresh data folder; painted: with an
/// empty baked folder.
void BM_StartToFirstFrame(benchmark::State& state, std::string level, bool painted) {
  const fs::path tmp = fs::temp_directory_path() / ("vornik-bench-start-" + std::to_string(getpid()));
  double startCpu = 0, wholeCpu = 0;
  for (auto _ : state) {
    fs::remove_all(tmp);
    fs::create_directories(tmp / "empty");
    std::vector<std::string> args{"--frames", "1", "--stats", "--data-dir", (tmp / "data").string()};
    if (!level.empty()) args.insert(args.end(), {"--level", level});
    if (painted) args.insert(args.end(), {"--baked", (tmp / "empty").string()});
    auto t0 = std::chrono::steady_clock::now();
    StartRun run = Start(args);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (run.startCpu < 0) {
      state.SkipWithError(("the game did not start: " + run.out).c_str());
      break;
    }
    startCpu += run.startCpu;
    wholeCpu += run.wholeCpu;
  }
  fs::remove_all(tmp);
  const double n = static_cast<double>(state.iterations());
  state.counters["start_cpu_s"] = n > 0 ? startCpu / n : 0;
  state.counters["whole_run_cpu_s"] = n > 0 ? wholeCpu / n : 0;
}

BENCHMARK_CAPTURE(BM_StartToFirstFrame, menu, std::string(), false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, level_1_4, std::string("1:4"), false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, snow_level_1_16, std::string("1:16"), false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, menu_painted, std::string(), true)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, snow_level_1_16_painted, std::string("1:16"), true)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
