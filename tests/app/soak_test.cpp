// Random touches over every scene of the shipped content: the game plays them to the
// end without a fault (in the sanitizer build any memory error or undefined behaviour
// ends the run), and its trace holds only finite numbers and state sequences the
// level flow can make. Short here; scripts/soak runs it for as many frames as asked
// (VORNIK_SOAK_FRAMES per scene, VORNIK_SOAK_SEED).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace vornik {
namespace {

using Json = nlohmann::json;

long long EnvNumber(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

int SceneCount() {
  std::ifstream in(VORNIK_SOURCE_CONTENT "/build.json");
  return static_cast<int>(Json::parse(in, nullptr, true, true)["scenes"].size());
}

/// A script of random touches over `seconds`: taps, drags and pinches anywhere on the
/// reference screen (buttons included), with pauses between them.
std::string RandomTouches(std::mt19937& random, double seconds) {
  std::uniform_real_distribution<double> x(0, 1920), y(0, 1080), gap(0.05, 1.5), unit(0, 1);
  std::ostringstream s;
  s.precision(6);
  s << std::fixed;
  for (double t = gap(random); t < seconds; t += gap(random)) {
    const double kind = unit(random);
    if (kind < 0.6) {
      s << "at " << t << " tap " << x(random) << ' ' << y(random) << '\n';
    } else if (kind < 0.9) {
      s << "at " << t << " down " << x(random) << ' ' << y(random) << '\n';
      const int moves = 1 + static_cast<int>(unit(random) * 8);
      for (int i = 0; i < moves; ++i) {
        t += 0.02 + unit(random) * 0.1;
        s << "at " << t << " move " << x(random) << ' ' << y(random) << '\n';
      }
      s << "at " << t + 0.02 << " up\n";
      t += 0.02;
    } else {
      s << "at " << t << " pinch " << x(random) << ' ' << y(random) << ' ' << x(random) << ' ' << y(random) << ' '
        << (unit(random) * 1200 - 600) << '\n';
      t += 0.2;
    }
  }
  return s.str();
}

/// The first value in `j` that is not a finite number where a number stands: the trace
/// writes a NaN or an infinity as null.
std::optional<std::string> NonFinite(const Json& j, const std::string& path = "") {
  if (j.is_null()) return path.empty() ? "/" : path;
  if (j.is_number_float() && !std::isfinite(j.get<double>())) return path;
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it)
      if (auto bad = NonFinite(it.value(), path + "/" + it.key())) return bad;
  if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i)
      if (auto bad = NonFinite(j[i], path + "/" + std::to_string(i))) return bad;
  return std::nullopt;
}

/// Follows one run's trace and names the first event the game could not have made.
class TraceCheck {
 public:
  std::optional<std::string> Next(const Json& e) {
    if (auto bad = NonFinite(e)) return "a non-finite number at " + *bad;
    const long long frame = e.value("frame", -1LL);
    const double time = e.value("time", -1.0);
    if (frame < frame_ || time < time_) return "frame or time went backwards";
    frame_ = frame;
    time_ = time;
    const std::string event = e.value("event", "");
    if (event == "scene") {
      // A new scene: a new level flow, if it has one.
      *this = TraceCheck();
      frame_ = frame;
      time_ = time;
      return std::nullopt;
    }
    if (event == "state") return State(e.value("state", ""));
    if (event == "fire" && state_ != "Aired") return "a shot fired in state " + state_;
    if (event == "result") {
      if (state_ != "EndScreen") return "a result in state " + state_;
      if (results_++ > 0) return "a second result in one level";
    }
    if (event == "score") {
      const long long score = e.value("score", 0LL);
      if (score < score_) return "the score went down from " + std::to_string(score_);
      score_ = score;
    }
    return std::nullopt;
  }

 private:
  std::optional<std::string> State(const std::string& next) {
    const std::string from = state_;
    state_ = next;
    if (from.empty()) return next == "Setup" ? std::nullopt : std::optional("a level that starts in " + next);
    if (next == "Paused") {
      resume_ = from;
      return std::nullopt;
    }
    // A resume returns to the state before the pause, Setup included.
    if (from == "Paused") {
      if (next != resume_) return "resumed to " + next + " instead of " + resume_;
      return std::nullopt;
    }
    if (next == "Setup") return "a second Setup in one level";
    if (from == "EndScreen") return "left the end screen for " + next;
    if (next == "Aired" && from != "Charged" && from != "Awaiting") return "a shot in the air from " + from;
    return std::nullopt;
  }

  long long frame_ = 0;
  double time_ = 0;
  std::string state_, resume_;
  int results_ = 0;
  long long score_ = 0;
};

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomTouchesLeaveAFiniteTraceOfPossibleStates) {
  const int scene = GetParam();
  const long long frames = EnvNumber("VORNIK_SOAK_FRAMES", 6000);
  const long long seed = EnvNumber("VORNIK_SOAK_SEED", 1) * 1000 + scene;
  testing::TempDir dir;
  std::mt19937 random(static_cast<unsigned>(seed));
  dir.Write("touches.input", RandomTouches(random, static_cast<double>(frames) / 60));

  const std::string command = std::string(VORNIK_BINARY_DIR) + "/src/vornik --headless --trace --scene " +
                              std::to_string(scene) + " --frames " + std::to_string(frames) + " --seed " +
                              std::to_string(seed) + " --input " + (dir / "touches.input").string() +
                              " --data-dir " + (dir / "data").string() + " 2>" + (dir / "stderr").string();
  SCOPED_TRACE("scene " + std::to_string(scene) + ", seed " + std::to_string(seed) + ": " + command);
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  TraceCheck check;
  std::string line, fault;
  long long lines = 0, lastFrame = 0;
  std::deque<std::string> recent;  // the lines before a fault, to show with it
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    line += buffer;
    if (line.empty() || line.back() != '\n') continue;
    ++lines;
    if (fault.empty()) {
      Json e = Json::parse(line, nullptr, false);
      if (e.is_discarded()) fault = "a trace line that is not JSON";
      else if (auto bad = check.Next(e)) fault = *bad;
      else lastFrame = e.value("frame", lastFrame);
      if (!fault.empty()) {
        fault += ": " + line + "after:\n";
        for (const std::string& r : recent) fault += r;
      }
      recent.push_back(line);
      if (recent.size() > 20) recent.pop_front();
    }
    line.clear();
  }
  const int raw = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the run ended with status " << raw << ":\n"
                                                        << testing::ReadText(dir / "stderr");
  EXPECT_EQ(fault, "");
  EXPECT_GT(lines, 0);
  std::printf("scene %d: %lld frames, %lld trace lines, last event at frame %lld\n", scene, frames, lines,
              lastFrame);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Soak, ::testing::Range(0, SceneCount()));

}  // namespace
}  // namespace vornik
