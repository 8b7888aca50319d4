#pragma once
// Every template of the content, by name (the file stem under content/templates/).
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/json_text.h"

namespace vornik {

struct TemplatePlan;

struct TemplateDesc {
  std::string name;
  std::string file;      // for error messages
  nlohmann::json object; // the object description
  // The builder's steps for this template, kept after its first sound build when the
  // template is plain (see ObjectBuilder); later instances replay them.
  mutable std::shared_ptr<const TemplatePlan> plan;
  mutable bool planTried = false;
  // The most objects an instance makes and how deep they nest, counted once from the
  // descriptions (see ObjectBuilder) so that an instance too large is refused unbuilt.
  mutable size_t objectCount = 0;
  mutable int objectDepth = 0;
  mutable int sizeState = 0;  // 0 not counted, 1 being counted, 2 counted
};

/// A reference to a template by name, as component fields hold it. Reads as none when
/// the field was left empty.
struct TemplateRef {
  const TemplateDesc* desc = nullptr;
  explicit operator bool() const { return desc != nullptr; }
  const std::string& name() const;
};

class TemplateLibrary {
 public:
  /// Reads every *.json below `folder`; throws ContentError on unreadable files and
  /// duplicate names.
  void LoadFolder(const std::string& folder, const std::string& displayRoot);
  /// Adds a template; throws ContentError when its name is taken or its description
  /// nests deeper than kMaxJsonDepth.
  void Add(TemplateDesc desc);
  const TemplateDesc* Find(const std::string& name) const;
  const std::map<std::string, TemplateDesc>& all() const { return templates_; }

 private:
  std::map<std::string, TemplateDesc> templates_;
};

/// Parses a JSON file; throws ContentError naming the file, line and column, or the
/// JSON path of a value nested deeper than kMaxJsonDepth.
nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName);

}  // namespace vornik
