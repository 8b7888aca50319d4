#pragma once
// State shared while one content file is turned into objects: where errors are
// reported, and the references to resolve once every object of the file exists.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornik {

class GameObject;
class Transform;
class TemplateLibrary;
struct TemplateDesc;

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
  const void* field = nullptr;  // the field it fills, so that a later value replaces it
};

class LoadContext {
 public:
  LoadContext(const TemplateLibrary& templates, std::string file, std::string contentRoot = {},
              int sceneCount = -1)
      : templates_(templates), file_(std::move(file)), contentRoot_(std::move(contentRoot)),
        sceneCount_(sceneCount) {}

  const TemplateLibrary& templates() const { return templates_; }
  /// The content folder, for fields that name content files (language tables, …).
  const std::string& contentRoot() const { return contentRoot_; }
  const std::string& file() const { return file_; }
  /// Scenes in the build list, for fields holding a build index; -1 when unknown.
  int sceneCount() const { return sceneCount_; }
  /// The object that relative references of the current template start from.
  Transform* relativeBase() const { return base_; }

  void SetRelativeBase(Transform* base) { base_ = base; }

  void Error(const std::string& jsonPath, const std::string& reason) {
    errors_.push_back(file_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason);
  }
  void AddError(std::string full) { errors_.push_back(std::move(full)); }
  /// Queues a reference; one for the same `field` queued earlier no longer applies.
  void Reference(const std::string& jsonPath, std::string objectPath, ReferenceFixup apply,
                 const void* field = nullptr) {
    if (field) {
      ForgetReferencesTo(field);
      byField_[field] = references_.size();
    }
    references_.push_back({std::move(objectPath), file_, jsonPath, base_, std::move(apply), field});
  }
  /// An override wrote the field again (another reference, or null): the reference
  /// queued for it earlier no longer applies. Constant work per call, so that a list
  /// of many references loads in time linear in its length.
  void ForgetReferencesTo(const void* field) {
    auto it = byField_.find(field);
    if (it == byField_.end()) return;
    references_[it->second].apply = nullptr;
    byField_.erase(it);
  }
  /// Forgets the references queued for any field in [from, to): the elements of a list
  /// about to be read again, whose storage may move.
  void ForgetReferencesWithin(const void* from, const void* to) {
    auto first = byField_.lower_bound(from), last = byField_.lower_bound(to);
    for (auto it = first; it != last; ++it) references_[it->second].apply = nullptr;
    byField_.erase(first, last);
  }

  /// A template field named `used`: code may instantiate it into the scene being built.
  void NoteTemplateUse(const TemplateDesc* used, const std::string& jsonPath) {
    templatesUsed_.push_back({used, file_ + ": " + jsonPath});
  }
  struct TemplateUse {
    const TemplateDesc* desc;
    std::string where;  // "file: /json/path" of the field
  };
  const std::vector<TemplateUse>& templatesUsed() const { return templatesUsed_; }

  const std::vector<std::string>& errors() const { return errors_; }
  /// Throws one ContentError listing every error collected so far, if there is any.
  void ThrowIfErrors() const {
    if (errors_.empty()) return;
    std::string all;
    for (auto& e : errors_) all += (all.empty() ? "" : "\n") + e;
    throw ContentError(all);
  }
  /// The queued references in the order they were written; a forgotten one has no
  /// `apply`.
  const std::vector<PendingReference>& references() const { return references_; }
  void ClearReferences() {
    references_.clear();
    byField_.clear();
  }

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
  int sceneCount_ = -1;
  Transform* base_ = nullptr;
  std::vector<TemplateUse> templatesUsed_;
  std::vector<std::string> errors_;
  std::vector<PendingReference> references_;
  // The live reference queued for each field, by the field's address (ordered, so that
  // a list's elements are found as one range).
  std::map<const void*, size_t> byField_;
};

}  // namespace vornik
