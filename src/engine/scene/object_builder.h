#pragma once
// Turns object descriptions (scene objects and templates) into detached GameObjects.
// Nothing is run while building: components are constructed and their fields set, and
// the caller adopts the objects into the world only when the whole file was sound.
//
// An object description:
//   {"name": "Plank", "tag": "Untagged", "active": true,
//    "transform": {"position": [x, y(, z)], "rotation": degrees, "scale": [sx, sy(, sz)]},
//    "components": [{"type": "Structure", "health": 40}, …],
//    "children": [ …object descriptions… ]}
// or a template instance with overrides:
//   {"template": "WoodPlank", "name": "Plank 3", "transform": {…},
//    "components": [{"type": "Structure", "health": 60}],   // merged by type, in order
//    "children": [{"name": "Crack", "active": false}]}       // merged by child name
//
// A plain template (no variant of another, no template inside) is walked once: the
// steps of its first sound build are kept with it, and later instances replay them
// (the same objects, settings and field reads in the same order, so the same
// references and the same errors), without checking keys or building paths again.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/scene/load_context.h"

namespace vornik {

struct ComponentType;
struct TemplatePlan;
struct TemplatePlanStep;
enum class TemplatePlanOp : int;

class LoadedObjects;

/// How deep objects may nest (through children and template instances alike), and how
/// many objects one scene, or one template instance with the templates inside it, may
/// make. Content past either is refused before it is built, so that no build recurses
/// past a safe depth or runs for long.
inline constexpr int kMaxObjectDepth = 64;
inline constexpr size_t kMaxSceneObjects = 20000;

class ObjectBuilder {
 public:
  explicit ObjectBuilder(LoadContext& context) : c_(context) {}

  /// Builds one object tree; returns its root (null after an error in its own head).
  GameObject* Build(const nlohmann::json& desc, const std::string& jsonPath, Transform* parent);
  /// Builds an instance of the named template.
  GameObject* BuildTemplate(const std::string& name, const std::string& jsonPath, Transform* parent);

  /// Resolves the queued references: relative ones from their template root, the others
  /// among `roots` (the scene's top-level objects).
  void ResolveReferences(const std::vector<GameObject*>& roots);

  /// Checks what the built components declared beyond their fields' types: required
  /// fields set, and the needs and checks against `world` (the objects they will live
  /// among). Problems go to the context's errors; call after ResolveReferences.
  void CheckLoaded(const LoadedObjects& world);

  /// The built objects in creation order (ownership passes to the caller).
  std::vector<std::unique_ptr<GameObject>> TakeObjects() { return std::move(objects_); }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  GameObject* NewObject(Transform* parent);
  void Apply(GameObject& obj, const nlohmann::json& desc, const std::string& path, bool asOverride);
  void ApplyTransform(GameObject& obj, const nlohmann::json& t, const std::string& path);
  void ApplyComponents(GameObject& obj, const nlohmann::json& list, const std::string& path, bool asOverride);
  /// `type` is the registered type of `comp` (the component list already looked it up).
  void ApplyFields(Component& comp, const ComponentType& type, const nlohmann::json& desc,
                   const std::string& path);
  void ApplyChildren(GameObject& obj, const nlohmann::json& list, const std::string& path, bool asOverride);

  GameObject* Replay(const TemplatePlan& plan, Transform* parent);
  /// While a template is recorded: appends a step acting on `obj` and returns it for
  /// its value; null otherwise.
  TemplatePlanStep* Record(TemplatePlanOp op, const GameObject& obj);
  /// The index of `obj` among the objects of the template being recorded.
  int RecordedIndex(const GameObject& obj) const;
  int RecordedComponent(const Component& comp);

  /// Where a built component was last written, for the errors of CheckLoaded.
  struct BuiltComponent {
    Component* component;
    const ComponentType* type;
    std::string file, path;
    std::string instance;  // "file: /objects/3" of the template instance it belongs to
  };
  void NoteComponent(Component* comp, const ComponentType* type, const std::string& path);
  /// Whether an object (or the `depth` levels of a template) may be built below
  /// `parent`, and `made` more objects within the scene's budget; reports why not.
  bool Fits(Transform* parent, int depth, size_t made, const std::string& jsonPath);

  LoadContext& c_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<BuiltComponent> built_;
  std::unordered_map<const Component*, size_t> builtIndex_;  // a component's entry in built_
  bool overBudget_ = false;  // the object budget was reported
  std::string instance_;
  // While a plain template's first build runs: its steps so far, the first of its
  // objects, its components, and whether it still qualifies.
  TemplatePlan* recording_ = nullptr;
  size_t recordedFrom_ = 0;
  // The recorded objects and components by their index in the recording, looked up
  // rather than searched so that a template of many pieces records in linear time.
  std::unordered_map<const GameObject*, int> recordedObjects_;
  std::unordered_map<const Component*, int> recordedComponents_;
  bool recordable_ = false;
};

}  // namespace vornik
