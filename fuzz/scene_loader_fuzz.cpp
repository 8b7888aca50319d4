// Fuzz target: the scene and template loader. Each input is read once as a scene file
// and once as a template that a scene instantiates, next to the shipped templates.
// The loader may refuse an input only with a ContentError; any other exception, a
// crash or a sanitizer report is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    vornik::TemplateDesc desc;
    desc.name = "FuzzInput";
    desc.file = "templates/FuzzInput.json";
    desc.object = nlohmann::json::object();
    content_.templates().Add(std::move(desc));
    // Replaced in place for each input: copying the library each time would cost more
    // than the build itself. The library owns it as a non-const object.
    fuzzTemplate_ = const_cast<vornik::TemplateDesc*>(content_.templates().Find("FuzzInput"));
  }
  // Removes the links, never what they point to.
  ~FuzzContent() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Run(const std::uint8_t* data, std::size_t size) {
    const fs::path input = root_ / "scenes" / "fuzz.json";
    WriteText(input, reinterpret_cast<const char*>(data), size);
    // An empty template while the input is a scene, so that each input's outcome is
    // its own.
    UseTemplate(nlohmann::json::object());
    try {
      content_.BuildScene(0);
    } catch (const vornik::ContentError&) {
    }
    try {
      UseTemplate(vornik::ReadJsonFile(input.string(), fuzzTemplate_->file));
      content_.BuildScene(1);
    } catch (const vornik::ContentError&) {
    }
  }

 private:
  void UseTemplate(nlohmann::json object) {
    fuzzTemplate_->object = std::move(object);
    fuzzTemplate_->plan.reset();  // the steps kept from an earlier build
    fuzzTemplate_->planTried = false;
  }

  fs::path root_;
  vornik::Content content_;
  vornik::TemplateDesc* fuzzTemplate_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzContent content;
  content.Run(data, size);
  return 0;
}
