#include "tools/solver/level_search.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "level/level_manager.h"
#include "tools/solver/fork_pool.h"
#include "tools/solver/scratch_folder.h"
#include "world/structure.h"

namespace vornik {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

/// What one tap of a sweep led to, by the end of its turn.
struct Candidate {
  int offset = 0;  // frames after the charge
  long long tapAt = 0;
  TurnEnd end = TurnEnd::Turn;
  int score = 0;
  int stars = 0;
  int enemiesLeft = 0;
  uint64_t signature = 0;
  uint64_t worldSignature = 0;
};

Json ToJson(const Candidate& c) {
  return {{"offset", c.offset}, {"tapAt", c.tapAt},         {"end", static_cast<int>(c.end)},
          {"score", c.score},   {"stars", c.stars},         {"enemiesLeft", c.enemiesLeft},
          {"signature", c.signature}, {"world", c.worldSignature}};
}

Candidate CandidateFrom(const Json& j) {
  Candidate c;
  c.offset = j["offset"];
  c.tapAt = j["tapAt"];
  c.end = static_cast<TurnEnd>(j["end"].get<int>());
  c.score = j["score"];
  c.stars = j["stars"];
  c.enemiesLeft = j["enemiesLeft"];
  c.signature = j["signature"];
  c.worldSignature = j["world"];
  return c;
}

int EnemiesLeft(LevelSession& s) {
  int n = 0;
  for (const auto& e : s.level().enemies) n += e ? 1 : 0;
  return n;
}

/// The best win found below a turn.
struct Best {
  bool won = false;
  int score = 0;
  int stars = 0;
  std::vector<PlayTap> taps;
  long long plays = 0;

  /// More points first, then fewer shots, then earlier taps.
  bool BetterThan(const Best& o) const {
    if (won != o.won) return won;
    if (score != o.score) return score > o.score;
    if (taps.size() != o.taps.size()) return taps.size() < o.taps.size();
    return !taps.empty() && !o.taps.empty() && taps.back().tapAt < o.taps.back().tapAt;
  }
};

Json ToJson(const Best& b) {
  Json taps = Json::array();
  for (const PlayTap& t : b.taps) taps.push_back({t.chargedAt, t.tapAt});
  return {{"won", b.won}, {"score", b.score}, {"stars", b.stars}, {"taps", taps}, {"plays", b.plays}};
}

Best BestFrom(const Json& j) {
  Best b;
  b.won = j["won"];
  b.score = j["score"];
  b.stars = j["stars"];
  for (const auto& t : j["taps"]) b.taps.push_back({t[0].get<long long>(), t[1].get<long long>()});
  b.plays = j["plays"];
  return b;
}

/// Plays the tap in this process (which is then spent) and describes the result.
Candidate PlayCandidate(LevelSession& s, int offset) {
  Candidate c;
  c.offset = offset;
  c.tapAt = s.frame() + 1;
  s.Tap();
  TurnOutcome out = s.RunToTurn();
  c.end = out.end;
  c.score = out.score;
  c.stars = out.stars;
  c.enemiesLeft = EnemiesLeft(s);
  c.signature = s.Signature();
  c.worldSignature = s.WorldSignature();
  return c;
}

/// Every tap of one sweep, each in its own copy of this process, which stays at the
/// start of the turn: offsets 1 … sweepFrames after the charge.
std::vector<Candidate> Sweep(LevelSession& s, int jobs) {
  const int frames = s.SweepFrames();
  auto sweepHere = [&s, frames, jobs] {
    ForkPool pool(jobs);
    for (int k = 1; k <= frames; ++k) {
      pool.Run(k, [&s, k] { return ToJson(PlayCandidate(s, k)).dump(); });
      s.Idle(1);
    }
    std::vector<Candidate> out;
    for (auto& [key, text] : pool.Collect()) out.push_back(CandidateFrom(Json::parse(text)));
    return out;
  };
  // The sweeping itself moves the game on, so it runs in a copy too.
  ForkPool sweeper(1);
  sweeper.Run(0, [&] {
    Json all = Json::array();
    for (const Candidate& c : sweepHere()) all.push_back(ToJson(c));
    return all.dump();
  });
  std::vector<Candidate> out;
  for (const auto& j : Json::parse(sweeper.Collect().at(0))) out.push_back(CandidateFrom(j));
  return out;
}

/// The continuations worth trying onwards: one per distinct settled world, none that
/// changed nothing, the `beam` with the fewest enemies left, then the most points.
std::vector<Candidate> Onwards(const std::vector<Candidate>& sweep, uint64_t worldBefore, int scoreBefore, int beam) {
  std::vector<Candidate> out;
  std::set<uint64_t> seen;
  for (const Candidate& c : sweep) {
    if (c.end != TurnEnd::Turn) continue;
    if (c.worldSignature == worldBefore && c.score == scoreBefore) continue;
    if (!seen.insert(c.signature).second) continue;
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
    if (a.enemiesLeft != b.enemiesLeft) return a.enemiesLeft < b.enemiesLeft;
    return a.score > b.score;
  });
  if (static_cast<int>(out.size()) > beam) out.resize(static_cast<size_t>(std::max(0, beam)));
  return out;
}

/// Searches from the start of a turn (this process stays there). `shotsTaken` shots
/// are behind; the sweep's candidates are stored in `sweepOut` when asked for.
Best Explore(LevelSession& s, int shotsTaken, const SearchOptions& o, std::vector<Candidate>* sweepOut) {
  const long long chargedAt = s.frame();
  const uint64_t worldBefore = s.WorldSignature();
  const int scoreBefore = s.level().score;
  std::vector<Candidate> sweep = Sweep(s, o.jobs);
  Best best;
  best.plays = static_cast<long long>(sweep.size());
  for (const Candidate& c : sweep) {
    if (c.end != TurnEnd::Win) continue;
    Best b;
    b.won = true;
    b.score = c.score;
    b.stars = c.stars;
    b.taps = {{chargedAt, c.tapAt}};
    if (b.BetterThan(best)) best = {b.won, b.score, b.stars, b.taps, best.plays};
  }
  if (shotsTaken + 1 < o.shots) {
    for (const Candidate& c : Onwards(sweep, worldBefore, scoreBefore, o.beam)) {
      ForkPool onward(1);
      onward.Run(0, [&] {
        s.Idle(c.offset - 1);
        s.Tap();
        s.RunToTurn();
        return ToJson(Explore(s, shotsTaken + 1, o, nullptr)).dump();
      });
      Best below = BestFrom(Json::parse(onward.Collect().at(0)));
      best.plays += below.plays + 1;
      if (!below.won) continue;
      below.taps.insert(below.taps.begin(), {chargedAt, c.tapAt});
      if (below.BetterThan(best)) best = {below.won, below.score, below.stars, below.taps, best.plays};
    }
  }
  if (sweepOut) *sweepOut = std::move(sweep);
  return best;
}

/// A player who taps at a random frame of the sweep every turn: `plays` games from
/// `seed`, at most `shots` shots each; returns the wins. The first turn's outcomes
/// come from the sweep already made; the games that go on are played in copies.
int RandomWins(LevelSession& s, const std::vector<Candidate>& sweep, const SearchOptions& o, long long* turns) {
  const int frames = s.SweepFrames();
  std::mt19937 rng(o.seed);
  auto pick = [frames](std::mt19937& r) { return 1 + static_cast<int>(r() % static_cast<uint32_t>(frames)); };
  int wins = 0;
  ForkPool pool(o.jobs);
  for (int i = 0; i < o.randomPlays; ++i) {
    const int first = pick(rng);
    const uint32_t playSeed = rng();
    const Candidate& c = sweep.at(static_cast<size_t>(first - 1));
    if (c.end == TurnEnd::Win) ++wins;
    if (c.end != TurnEnd::Turn || o.shots <= 1) continue;
    pool.Run(i, [&s, &o, first, playSeed, pick] {
      std::mt19937 r(playSeed);
      s.Idle(first - 1);
      s.Tap();
      TurnOutcome out = s.RunToTurn();
      int taken = 1;
      while (out.end == TurnEnd::Turn && taken < o.shots) {
        s.Idle(pick(r) - 1);
        s.Tap();
        out = s.RunToTurn();
        ++taken;
      }
      return Json{{"win", out.end == TurnEnd::Win}, {"turns", taken}}.dump();
    });
  }
  for (auto& [key, text] : pool.Collect()) {
    Json j = Json::parse(text);
    wins += j["win"].get<bool>() ? 1 : 0;
    *turns += j["turns"].get<long long>();
  }
  return wins;
}

}  // namespace

LevelMeasure SolveLevel(LevelId id, const SearchOptions& o) {
  ScratchFolder data("vornik-solve");
  LevelSession s(o.contentDir, data.str(), id);
  LevelMeasure m;
  m.id = id;
  m.name = s.Name();
  m.pieces = s.Pieces();
  m.shots = s.Markers();
  m.scoreMax = s.ScoreMax();
  m.sweepSpeed = s.SweepSpeed();
  m.sweepFrames = s.SweepFrames();
  m.randomPlays = std::max(0, o.randomPlays);
  const TurnOutcome entry = s.RunToTurn();
  if (entry.end != TurnEnd::Turn) {
    // Decided at its entry: no enemy (a win without a shot) or no marker.
    const bool won = entry.end == TurnEnd::Win;
    m.won = won;
    m.bestScore = entry.score;
    m.bestStars = entry.stars;
    m.singleTapWins = won ? m.sweepFrames : 0;
    m.randomWins = won ? m.randomPlays : 0;
    return m;
  }
  std::vector<Candidate> sweep;
  Best best = Explore(s, 0, o, &sweep);
  for (const Candidate& c : sweep)
    if (c.end == TurnEnd::Win) m.singleTapWinOffsets.push_back(c.offset);
  m.singleTapWins = static_cast<int>(m.singleTapWinOffsets.size());
  m.playsRun = best.plays;
  m.randomWins = RandomWins(s, sweep, o, &m.playsRun);
  m.won = best.won;
  m.bestScore = best.score;
  m.bestStars = best.stars;
  m.bestPlay = best.taps;
  return m;
}

int ScanSingleTaps(LevelId id, const SearchOptions& o, int* sweepFrames) {
  ScratchFolder data("vornik-solve");
  LevelSession s(o.contentDir, data.str(), id);
  const int frames = s.SweepFrames();
  if (sweepFrames) *sweepFrames = frames;
  if (s.RunToTurn().end != TurnEnd::Turn) return 0;
  ForkPool pool(o.jobs);
  for (int k = 1; k <= frames; ++k) {
    pool.Run(k, [&s, k] { return std::to_string(static_cast<int>(PlayCandidate(s, k).end)); });
    s.Idle(1);
  }
  int wins = 0;
  for (auto& [key, text] : pool.Collect()) wins += std::stoi(text) == static_cast<int>(TurnEnd::Win) ? 1 : 0;
  return wins;
}

}  // namespace vornik
