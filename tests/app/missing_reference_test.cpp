// Every reference that a shipped scene or template writes (to an object, a component
// or a template), deleted in turn: the game either runs without it or refuses the
// content with exit status 2, and never dies by a signal or hangs. Each case is a
// short headless run of the program on a copy of the content with that one field
// removed, played with the level's stored play so that what a shot or a tap reaches is
// reached too. Several cases run at once, each in its own copy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = VORNIK_SOURCE_CONTENT;

Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

std::string Escape(const std::string& key) {
  std::string out;
  for (char ch : key) out += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
  return out;
}

/// The template names of the content, and the file of each ("templates/Spit.json").
std::map<std::string, std::string> TemplateFiles() {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(kContent / "templates"))
    if (e.is_regular_file() && e.path().extension() == ".json")
      files[e.path().stem().string()] = fs::relative(e.path(), kContent).generic_string();
  return files;
}

/// What a file refers to: the JSON pointers of its reference fields (a field holding
/// {"ref": …}, a list of them, or a template name), and the templates it names.
struct References {
  std::set<std::string> fields;
  std::set<std::string> templates;
};

void Collect(const Json& j, const std::string& at, bool inComponent, const std::string& field,
             const std::map<std::string, std::string>& templates, References& out) {
  if (j.is_object()) {
    if (inComponent && j.size() == 1 && j.contains("ref")) {
      out.fields.insert(field);
      return;
    }
    const bool component = inComponent || (j.contains("type") && at.find("/components/") != std::string::npos);
    for (auto it = j.begin(); it != j.end(); ++it)
      Collect(it.value(), at + "/" + Escape(it.key()), component, at + "/" + Escape(it.key()), templates, out);
  } else if (j.is_array()) {
    // An element of a list belongs to the list's field.
    for (size_t i = 0; i < j.size(); ++i)
      Collect(j[i], at + "/" + std::to_string(i), inComponent, field, templates, out);
  } else if (j.is_string() && templates.count(j.get<std::string>())) {
    out.templates.insert(j.get<std::string>());
    const std::string key = at.substr(at.rfind('/') + 1);
    if (inComponent && key != "type") out.fields.insert(field);
  }
}

References ReferencesOf(const std::string& file, const std::map<std::string, std::string>& templates) {
  References r;
  Collect(ReadJson(kContent / file), "", false, "", templates, r);
  return r;
}

/// A headless run that reaches what the scene does: a level with its stored play, up to
/// a few seconds after the play's last input; the menu walked through its panels and
/// into the intro; the intro on its own.
std::string RunOf(const std::string& sceneFile) {
  const std::string stem = fs::path(sceneFile).stem().string();
  static const std::regex level(R"(level_(\d+)_(\d+))");
  std::smatch m;
  if (stem == "intro") return "--scene 1 --frames 900";
  if (!std::regex_match(stem, m, level))
    return "--scene 0 --input " + std::string(VORNIK_SOURCE_DIR) + "/tests/app/data/menu_walk.input --frames 700";
  const fs::path play = kContent / "plays" / (stem + ".input");
  double last = 0;
  std::ifstream in(play);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string at;
    double time = 0;
    if (words >> at >> time && at == "at") last = std::max(last, time);
  }
  const int frames = static_cast<int>((last + 4) * 60);
  return "--level " + m[1].str() + ":" + m[2].str() + (fs::exists(play) ? " --input " + play.string() : "") +
         " --frames " + std::to_string(frames);
}

struct Deletion {
  std::string file;     // "scenes/menu.json", relative to the content folder
  std::string pointer;  // the field removed
  std::string run;      // the program's arguments besides --content and --data-dir
};

/// Every reference field of every shipped scene and template, each with the run of the
/// first scene in build order that uses the file.
std::vector<Deletion> AllDeletions() {
  const auto templates = TemplateFiles();
  std::vector<std::string> scenes;
  const Json build = ReadJson(kContent / "build.json");
  for (const auto& s : build["scenes"]) scenes.push_back(s.get<std::string>());
  std::map<std::string, References> refs;
  for (const auto& s : scenes) refs[s] = ReferencesOf(s, templates);
  for (const auto& [name, file] : templates) refs[file] = ReferencesOf(file, templates);
  // The scene that first reaches each template, through the templates it names.
  std::map<std::string, std::string> sceneOf;
  for (const auto& s : scenes) {
    std::vector<std::string> pending(refs[s].templates.begin(), refs[s].templates.end());
    while (!pending.empty()) {
      const std::string file = templates.at(pending.back());
      pending.pop_back();
      if (!sceneOf.emplace(file, s).second) continue;
      pending.insert(pending.end(), refs[file].templates.begin(), refs[file].templates.end());
    }
  }
  std::vector<Deletion> all;
  for (const auto& [file, r] : refs) {
    std::string scene = scenes.front();
    if (file.rfind("scenes/", 0) == 0) scene = file;
    else if (auto it = sceneOf.find(file); it != sceneOf.end()) scene = it->second;
    for (const auto& field : r.fields) all.push_back({file, field, RunOf(scene)});
  }
  return all;
}

/// One of the copies of the content that cases run in, one case at a time.
class Slot {
 public:
  Slot() { fs::copy(kContent, dir_ / "content", fs::copy_options::recursive); }

  /// Starts the program on the content with the case's field removed.
  void Start(const Deletion& d) {
    deletion_ = &d;
    const fs::path file = dir_ / "content" / d.file;
    std::ifstream in(file);
    original_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    Json j = Json::parse(original_, nullptr, true, true);
    Json::json_pointer field(d.pointer);
    j[field.parent_pointer()].erase(field.back());
    std::ofstream(file, std::ios::trunc) << j.dump(1);
    fs::remove_all(dir_ / "data");
    fs::create_directory(dir_ / "data");
    const std::string command = "timeout 60 " + std::string(VORNIK_BINARY_DIR) + "/src/vornik --headless " + d.run +
                                " --content " + (dir_ / "content").string() + " --data-dir " +
                                (dir_ / "data").string() + " > " + (dir_ / "out.txt").string() + " 2>&1";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  pid_t pid() const { return pid_; }
  const Deletion& deletion() const { return *deletion_; }
  /// Puts the file back; returns what the run printed.
  std::string Finish() {
    std::ofstream(dir_ / "content" / deletion_->file, std::ios::trunc) << original_;
    pid_ = -1;
    std::ifstream in(dir_ / "out.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  testing::TempDir dir_;
  const Deletion* deletion_ = nullptr;
  std::string original_;
  pid_t pid_ = -1;
};

TEST(MissingReference, EveryDeletedReferenceRunsOrIsRefusedNeverCrashes) {
  const std::vector<Deletion> all = AllDeletions();
  // Each kind of file that holds references is covered: the menu, a level, the kit
  // every level is built on, and a template named only by another template's field.
  for (const char* file : {"scenes/menu.json", "scenes/level_1_0.json", "templates/LevelKit.json", "templates/Vornik.json"})
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Deletion& d) { return d.file == file; })) << file;

  const auto started = std::chrono::steady_clock::now();
  const size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::unique_ptr<Slot>> slots;
  for (size_t i = 0; i < parallel; ++i) slots.push_back(std::make_unique<Slot>());
  size_t next = 0, running = 0;
  std::map<std::string, int> refused;  // exit status 2, per file
  while (next < all.size() || running > 0) {
    for (auto& slot : slots)
      if (slot->pid() < 0 && next < all.size()) {
        slot->Start(all[next++]);
        ++running;
      }
    int raw = 0;
    const pid_t done = waitpid(-1, &raw, 0);
    ASSERT_GT(done, 0) << "waitpid failed";
    auto slot = std::find_if(slots.begin(), slots.end(), [&](auto& s) { return s->pid() == done; });
    if (slot == slots.end()) continue;
    --running;
    const Deletion& d = (*slot)->deletion();
    const std::string out = (*slot)->Finish();
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    EXPECT_TRUE(status == 0 || status == 2)
        << d.file << " without " << d.pointer << " (vornik --headless " << d.run << "): exit status " << status
        << " (124: it hung; above 128: a signal)\n" << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    if (status == 2) {
      ++refused[d.file];
      EXPECT_NE(out.find(": /"), std::string::npos) << d.file << " without " << d.pointer
                                                     << ": a refusal names no place:\n" << out;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int total = 0;
  for (auto& [file, n] : refused) total += n;
  std::cout << all.size() << " references deleted, " << total << " refused, in " << seconds << " s (" << parallel
            << " at a time)\n";
}

}  // namespace
}  // namespace vornik
