#pragma once
// State shared while one content file is turned into objects: where errors are
// reported, and the references to resolve once every object of the file exists.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornik {

class GameObject;
class Transform;
class TemplateLibrary;

/// A content file could not be used. The message names the file, the JSON path and
/// the reason ("content/scenes/level1.json: /objects/2/components/0/health: expected
/// a number, found a string"), one problem per line.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Resolves a reference once the objects exist; returns an error text or "".
using ReferenceFixup = std::function<std::string(GameObject* target)>;

struct PendingReference {
  std::string objectPath;   // "Canvas/Panel", "." for the template root
  std::string file;         // where the reference was written
  std::string jsonPath;
  Transform* base = nullptr;  // resolve relative to this object; null: the scene's roots
  ReferenceFixup apply;
};

class LoadContext {
 public:
  LoadContext(const TemplateLibrary& templates, std::string file, std::string contentRoot = {})
      : templates_(templates), file_(std::move(file)), contentRoot_(std::move(contentRoot)) {}

  const TemplateLibrary& templates() const { return templates_; }
  /// The content folder, for fields that name content files (language tables, …).
  const std::string& contentRoot() const { return contentRoot_; }
  const std::string& file() const { return file_; }
  /// The object that relative references of the current template start from.
  Transform* relativeBase() const { return base_; }

  void SetRelativeBase(Transform* base) { base_ = base; }

  void Error(const std::string& jsonPath, const std::string& reason) {
    errors_.push_back(file_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason);
  }
  void AddError(std::string full) { errors_.push_back(std::move(full)); }
  void Reference(const std::string& jsonPath, std::string objectPath, ReferenceFixup apply) {
    references_.push_back({std::move(objectPath), file_, jsonPath, base_, std::move(apply)});
  }

  const std::vector<std::string>& errors() const { return errors_; }
  /// Throws one ContentError listing every error collected so far, if there is any.
  void ThrowIfErrors() const {
    if (errors_.empty()) return;
    std::string all;
    for (auto& e : errors_) all += (all.empty() ? "" : "\n") + e;
    throw ContentError(all);
  }
  std::vector<PendingReference>& references() { return references_; }

  /// Switches the file and relative base while the content of a template is read.
  struct Scope {
    Scope(LoadContext& c, std::string file, Transform* base) : c_(c), file_(c.file_), base_(c.base_) {
      c.file_ = std::move(file);
      c.base_ = base;
    }
    ~Scope() { c_.file_ = file_; c_.base_ = base_; }
    LoadContext& c_;
    std::string file_;
    Transform* base_;
  };

  std::vector<std::string> templateStack;  // names being expanded, to refuse cycles

 private:
  const TemplateLibrary& templates_;
  std::string file_;
  std::string contentRoot_;
  Transform* base_ = nullptr;
  std::vector<std::string> errors_;
  std::vector<PendingReference> references_;
};

}  // namespace vornik
