// Fuzz target: the scene and template loader. Each input is read once as a scene file
// and once as a template that a scene instantiates; lines "#template NAME" split off
// more templates after it, so that templates naming one another are reached. Every
// template goes into a copy of the shipped library through TemplateLibrary::Add, as
// the game reads a folder holding them, and is checked as the game checks templates
// at start. The loader may refuse an input only with a ContentError; any other
// exception, a crash or a sanitizer report is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/content.h"
#include "engine/scene/load_context.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  if (!out.flush()) std::abort();
}

// A content folder in a temporary directory: the shipped one's folders (linked, never
// written), and a build list of two scenes, the fuzzed one and one that instantiates
// the fuzzed template.
class FuzzContent {
 public:
  FuzzContent() {
    std::string pattern = (fs::temp_directory_path() / "vornik-fuzz-scene-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    for (const auto& entry : fs::directory_iterator(VORNIK_SOURCE_CONTENT)) {
      const std::string name = entry.path().filename().string();
      if (name != "build.json" && name != "scenes") fs::create_directory_symlink(entry.path(), root_ / name);
    }
    fs::create_directory(root_ / "scenes");
    const std::string build = R"({"scenes": ["scenes/fuzz.json", "scenes/instance.json"]})";
    const std::string instance = R"({"name": "Instance", "objects": [{"template": "FuzzInput"}]})";
    WriteText(root_ / "build.json", build.data(), build.size());
    WriteText(root_ / "scenes" / "instance.json", instance.data(), instance.size());
    content_.Load(root_.string());
    shipped_ = content_.templates();
    fs::create_directory(root_ / "fuzz-templates");
  }
  // Removes the links, never what they point to.
  ~FuzzContent() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Run(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::pair<std::string, std::string>> parts{{"FuzzInput", {}}};
    size_t at = 0;
    while (at <= text.size()) {
      size_t split = text.find("\n#template ", at);
      parts.back().second = text.substr(at, split == std::string::npos ? std::string::npos : split - at);
      if (split == std::string::npos) break;
      size_t nameStart = split + 11, nameEnd = text.find('\n', nameStart);
      parts.emplace_back(text.substr(nameStart, nameEnd == std::string::npos ? std::string::npos : nameEnd - nameStart),
                         std::string());
      at = nameEnd == std::string::npos ? text.size() + 1 : nameEnd + 1;
    }
    const fs::path scene = root_ / "scenes" / "fuzz.json";
    WriteText(scene, parts.front().second.data(), parts.front().second.size());

    // A fresh copy of the shipped templates each time, so that each input's outcome is
    // its own; the input's templates join it as the game's folder reading adds them.
    content_.templates() = shipped_;
    bool templatesRead = true;
    try {
      for (size_t i = 0; i < parts.size(); ++i) {
        const fs::path file = root_ / "fuzz-templates" / (std::to_string(i) + ".json");
        WriteText(file, parts[i].second.data(), parts[i].second.size());
        vornik::TemplateDesc desc;
        desc.name = parts[i].first;
        desc.file = "templates/" + desc.name + ".json";
        desc.object = vornik::ReadJsonFile(file.string(), desc.file);
        content_.templates().Add(std::move(desc));
      }
    } catch (const vornik::ContentError&) {
      templatesRead = false;
    }
    try {
      std::vector<std::string> names;
      for (const auto& part : parts) names.push_back(part.first);
      content_.ValidateTemplates(names);  // the shipped ones are checked by the test suite
    } catch (const vornik::ContentError&) {
    }
    try {
      content_.BuildScene(0);
    } catch (const vornik::ContentError&) {
    }
    if (!templatesRead) return;
    try {
      content_.BuildScene(1);
    } catch (const vornik::ContentError&) {
    }
  }

 private:
  fs::path root_;
  vornik::Content content_;
  vornik::TemplateLibrary shipped_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzContent content;
  content.Run(data, size);
  return 0;
}
