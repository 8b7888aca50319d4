#include "engine/scene/template_library.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/load_context.h"

namespace vornik {

namespace fs = std::filesystem;

const std::string& TemplateRef::name() const {
  static const std::string none;
  return desc ? desc->name : none;
}

nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(displayName + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  try {
    return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a designer can find.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
    }
    std::string what = e.what();
    auto cut = what.find("parse error");
    throw ContentError(displayName + ": line " + std::to_string(line) + ", column " +
                       std::to_string(column) + ": invalid JSON (" +
                       (cut == std::string::npos ? what : what.substr(cut)) + ")");
  }
}

void TemplateLibrary::Add(TemplateDesc desc) {
  auto [it, inserted] = templates_.emplace(desc.name, desc);
  if (!inserted)
    throw ContentError(desc.file + ": template name \"" + desc.name + "\" is already used by " + it->second.file);
}

void TemplateLibrary::LoadFolder(const std::string& folder, const std::string& displayRoot) {
  if (!fs::is_directory(folder)) return;
  std::vector<fs::path> files;
  for (auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (auto& p : files) {
    std::string display = displayRoot + "/" + fs::relative(p, folder).generic_string();
    TemplateDesc desc;
    desc.name = p.stem().string();
    desc.file = display;
    desc.object = ReadJsonFile(p.string(), display);
    Add(std::move(desc));
  }
}

const TemplateDesc* TemplateLibrary::Find(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace vornik
