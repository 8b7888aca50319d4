/*
 * Turns JSON object descriptions into GameObjects, then checks and links them. Build makes one
 * object, or hands a template to BuildTemplate and applies the description's other keys as
 * overrides; Apply works through those keys, and children lead back into Build. Problems are
 * collected in the shared LoadContext instead of stopping the work, so one load can report many.
 * Building a plain template can leave a recorded plan, which later instances replay in place of
 * walking the description again. Building also notes components for CheckLoaded and queues
 * references for ResolveReferences, so both of these belong after the objects exist.
 */
#include "engine/scene/object_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/scene/component_registry.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/loaded_objects.h"
#include "engine/scene/template_library.h"

namespace vornik {

// NewObject has to stay the first value: it is the default of a step, and ObjectBuilder::NewObject
// records its step without setting op.
enum class TemplatePlanOp : int {
  NewObject, Name, Tag, Active, Position, Rotation, Scale, AddComponent, Enabled, Field
};

/// One step of a plain template's build, as ObjectBuilder::Replay repeats it.
struct TemplatePlanStep {
  TemplatePlanOp op = TemplatePlanOp::NewObject;
  // Indexes count from the start of the template: the root is 0, and a first child made after it
  // is 1 and has 0 here in its NewObject step.
  int object = -1;     // the object acted on, in build order; for NewObject its parent (-1: the root's)
  int component = -1;  // Enabled and Field: the component, in build order
  std::string text;    // Name and Tag: the value; Field and AddComponent: the JSON path
  Vec3 vector;         // Position and Scale
  float number = 0;    // Rotation
  bool flag = false;   // Active and Enabled
  const ComponentType* type = nullptr;          // AddComponent
  const ComponentType::Field* field = nullptr;  // Field
  // Points into the template's own JSON instead of copying it, so the description must stay alive
  // and unchanged for as long as the plan is used.
  const nlohmann::json* value = nullptr;        // Field: the value read, inside the template
};

// A flat list in build order. The first step makes the root, which Replay relies on when it
// returns the first object made, and an object or component is made before a step refers to it.
struct TemplatePlan {
  std::vector<TemplatePlanStep> steps;
};

namespace {
// Positions and sizes far beyond any level would overflow the physics and the drawing.
constexpr float kMaxPosition = 1e6f;
constexpr float kMaxScale = 1e4f;
// The limit itself is allowed, on each axis separately. A NaN compares false and therefore counts
// as outside.
bool Within(Vec3 v, float max) { return std::abs(v.x) <= max && std::abs(v.y) <= max && std::abs(v.z) <= max; }
// Searching backwards from position 0 can only match at the start, so this is a prefix test:
// "//note" is a comment, "a//b" is not.
bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }
// Apply reports a key that is not listed here. A new key needs an entry here, a lookup in Apply
// and a mention in its error text.
const char* const kObjectKeys[] = {"template", "name", "tag", "active", "transform", "components", "children"};
using PlanOp = TemplatePlanOp;

// The most objects a description makes and how deep they nest, the templates it names
// counted as sized already (or as nothing: unknown, or one still being counted, which
// the build reports as a cycle). Override children are counted as new objects, so the
// count is an upper bound. Both saturate just past their limits.
struct DescSize {
  // Stays 0 for a description that Build would refuse.
  size_t count = 0;
  // Levels including the object itself, so an object without children has depth 1.
  int depth = 0;
};
// For example, a root with two children, one of which has a child of its own, starts at {1, 1},
// becomes {2, 2} with the leaf and {4, 3} with the other child.
DescSize SizeOfDesc(const nlohmann::json& j, const TemplateLibrary& library) {
  DescSize size;
  if (!j.is_object()) return size;
  if (auto it = j.find("template"); it != j.end()) {
    // The children are left out as well, since Build makes nothing of a description whose template
    // is not a string.
    if (!it->is_string()) return size;
    const TemplateDesc* t = library.Find(it->get<std::string>());
    if (t && t->sizeState == 2) size = {t->objectCount, t->objectDepth};
  } else {
    size = {1, 1};
  }
  if (auto it = j.find("children"); it != j.end() && it->is_array()) {
    for (const auto& child : *it) {
      DescSize c = SizeOfDesc(child, library);
      // Stopping one past the limit keeps the sum from overflowing when templates multiply each
      // other, while the result still compares as too many.
      size.count = std::min(size.count + c.count, kMaxSceneObjects + 1);
      // Children hang below the root, also when that root comes from a template, so the deeper of
      // the template's own tree and the child plus one level counts.
      size.depth = std::min(std::max(size.depth, c.depth + 1), kMaxObjectDepth + 1);
    }
  }
  return size;
}
// The templates an object description names, itself and below its children.
void NamedTemplates(const nlohmann::json& j, const TemplateLibrary& library, std::vector<const TemplateDesc*>& out) {
  // The same template may be listed several times; EnsureSized copes with that.
  if (!j.is_object()) return;
  if (auto it = j.find("template"); it != j.end() && it->is_string())
    if (const TemplateDesc* t = library.Find(it->get<std::string>())) out.push_back(t);
  if (auto it = j.find("children"); it != j.end() && it->is_array())
    for (const auto& child : *it) NamedTemplates(child, library, out);
}
// Counts `root` and every template below it, deepest first, without recursing from
// template to template: a long chain of templates costs no stack.
void EnsureSized(const TemplateDesc& root, const TemplateLibrary& library) {
  // sizeState is 0 for a template not looked at, 1 while the templates it names are being counted
  // and 2 once its size is stored. The size is kept on the description, so later instances find it
  // ready.
  std::vector<const TemplateDesc*> stack{&root};
  std::vector<const TemplateDesc*> named;
  while (!stack.empty()) {
    const TemplateDesc* t = stack.back();
    // A template named twice may be on the stack twice; the second entry finds the work done and
    // is dropped.
    if (t->sizeState == 2) {
      stack.pop_back();
    } else if (t->sizeState == 0) {
      // Marked before the named templates are pushed: in a cycle, A naming B naming A, the second
      // A is no longer 0 and is not pushed, so the loop ends.
      t->sizeState = 1;
      named.clear();
      NamedTemplates(t->object, library, named);
      for (const TemplateDesc* n : named)
        if (n->sizeState == 0) stack.push_back(n);
    } else {
      // Back on top after everything pushed above it was finished, so the sizes it adds up are
      // stored, apart from those still open in a cycle, which count as nothing.
      DescSize size = SizeOfDesc(t->object, library);
      t->objectCount = size.count;
      t->objectDepth = size.depth;
      t->sizeState = 2;
      stack.pop_back();
    }
  }
}
}  // namespace

// Tells whether a subtree of `made` objects, `depth` levels deep, may be added under the parent.
// It must be asked before the objects are made, because it adds them to those already in objects_.
bool ObjectBuilder::Fits(Transform* parent, int depth, size_t made, const std::string& jsonPath) {
  int above = 0;
  // Counts the parent and its ancestors, stopping just past the limit. With a parent on the third
  // level above is 3, so a subtree two levels deep reaches level 5.
  for (Transform* t = parent; t && above <= kMaxObjectDepth; t = t->parent()) ++above;
  if (above + depth > kMaxObjectDepth) {
    c_.Error(jsonPath, "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                           " levels (counting children and template instances)");
    return false;
  }
  // Reaching the limit exactly is allowed.
  if (objects_.size() + made > kMaxSceneObjects) {
    if (!overBudget_)
      c_.Error(jsonPath, "more than " + std::to_string(kMaxSceneObjects) +
                             " objects: a scene, with every template instance in it, makes at most " +
                             std::to_string(kMaxSceneObjects));
    // Later objects are still refused when they do not fit, but the message appears only once and
    // does not bury the other errors.
    overBudget_ = true;
    return false;
  }
  return true;
}

// Gives -1 for an object that was not made during the current recording.
int ObjectBuilder::RecordedIndex(const GameObject& obj) const {
  if (auto it = recordedObjects_.find(&obj); it != recordedObjects_.end()) return it->second;
  return -1;
}

// Appends a step for the object and returns it for the caller to fill in, or null when nothing is
// being recorded. An object from outside the recording still gets a step, but recordable_ is
// cleared and the plan is then thrown away.
TemplatePlanStep* ObjectBuilder::Record(TemplatePlanOp op, const GameObject& obj) {
  if (!recording_) return nullptr;
  TemplatePlanStep s;
  s.op = op;
  s.object = RecordedIndex(obj);
  if (s.object < 0) recordable_ = false;
  recording_->steps.push_back(std::move(s));
  // Points into the vector, so it holds only until the next step is recorded.
  return &recording_->steps.back();
}

int ObjectBuilder::RecordedComponent(const Component& comp) {
  auto it = recordedComponents_.find(&comp);
  if (it == recordedComponents_.end()) {
    recordable_ = false;  // a component the recording did not make
    return -1;
  }
  return it->second;
}

// objects_ owns the object. The pointer returned stays good while the vector grows, because the
// object itself lives on the heap.
GameObject* ObjectBuilder::NewObject(Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>());
  GameObject* obj = objects_.back().get();
  if (parent) obj->transform().SetParent(parent, false);
  if (recording_) {
    // The position counted from where the recording began: with recordedFrom_ at 40, the third
    // object brings the size to 43 and gets 43 - 1 - 40 = 2. Replay finds it at the same index in
    // `made`.
    recordedObjects_.emplace(obj, static_cast<int>(objects_.size() - 1 - recordedFrom_));
    TemplatePlanStep s;
    s.object = parent ? RecordedIndex(parent->gameObject()) : -1;
    if (parent && s.object < 0) recordable_ = false;  // a parent from outside the template
    recording_->steps.push_back(std::move(s));
  }
  return obj;
}

// Repeats the recorded steps for a new instance. It makes no size or nesting checks itself;
// BuildTemplate has done them before calling.
GameObject* ObjectBuilder::Replay(const TemplatePlan& plan, Transform* parent) {
  std::vector<GameObject*> made;
  std::vector<Component*> components;
  for (const TemplatePlanStep& s : plan.steps) {
    // For NewObject the index names the parent and may be -1, so it must not be looked up here.
    GameObject* obj = s.op == PlanOp::NewObject ? nullptr : made[static_cast<size_t>(s.object)];
    switch (s.op) {
      case PlanOp::NewObject:
        made.push_back(NewObject(s.object < 0 ? parent : &made[static_cast<size_t>(s.object)]->transform()));
        // Set as soon as the root exists: a reference copies the base when it is queued, so the
        // base must be in place before the first Field step.
        if (made.size() == 1) c_.SetRelativeBase(&made.front()->transform());
        break;
      case PlanOp::Name: obj->name = s.text; break;
      case PlanOp::Tag: obj->tag = s.text; break;
      case PlanOp::Active: obj->SetActive(s.flag); break;
      case PlanOp::Position: obj->transform().SetLocalPosition(s.vector); break;
      case PlanOp::Rotation: obj->transform().SetLocalRotation(s.number); break;
      case PlanOp::Scale: obj->transform().SetLocalScale(s.vector); break;
      case PlanOp::AddComponent:
        // Kept in the order of creation, which is the numbering that the Enabled and Field steps
        // use.
        components.push_back(obj->AddComponent(s.type->create(), s.type->hooks, &s.type->name));
        NoteComponent(components.back(), s.type, s.text);
        break;
      case PlanOp::Enabled: components[static_cast<size_t>(s.component)]->SetEnabled(s.flag); break;
      // The JSON value is read afresh for each instance, so that references are queued for this
      // instance's own component.
      case PlanOp::Field: s.field->read(*components[static_cast<size_t>(s.component)], *s.value, c_, s.text); break;
    }
  }
  return made.front();
}

// Returns null when nothing could be built; the reason has then already been reported to the
// context.
GameObject* ObjectBuilder::Build(const nlohmann::json& desc, const std::string& path, Transform* parent) {
  if (!desc.is_object()) {
    c_.Error(path, "expected an object description, found " + JsonKindName(desc));
    return nullptr;
  }
  if (desc.contains("template")) {
    recordable_ = false;  // replaying would skip the inner template's own checks
    const auto& name = desc["template"];
    if (!name.is_string()) {
      c_.Error(path + "/template", "expected a template name, found " + JsonKindName(name));
      return nullptr;
    }
    const bool outermost = instance_.empty();
    // Names the place of the outermost instance, such as "level.json: /objects/2". Templates
    // nested inside keep it, so a later message can point to where the whole instance was placed.
    if (outermost) instance_ = c_.file() + ": " + path;
    GameObject* root = BuildTemplate(name.get<std::string>(), path + "/template", parent);
    // Runs after the template is complete, so that the description's values win over the
    // template's.
    if (root) Apply(*root, desc, path, /*asOverride=*/true);
    if (outermost) instance_.clear();
    return root;
  }
  // Asks for this one object only; each child is checked when its own Build is reached.
  if (!Fits(parent, 1, 1, path)) return nullptr;
  GameObject* obj = NewObject(parent);
  Apply(*obj, desc, path, /*asOverride=*/false);
  return obj;
}

GameObject* ObjectBuilder::BuildTemplate(const std::string& name, const std::string& jsonPath, Transform* parent) {
  const TemplateDesc* t = c_.templates().Find(name);
  if (!t) {
    c_.Error(jsonPath, "unknown template \"" + name + "\"");
    return nullptr;
  }
  auto& stack = c_.templateStack;
  // The stack holds the names now being expanded, not all those ever used: a template may appear
  // many times side by side, but not inside itself.
  if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
    c_.Error(jsonPath, "template \"" + name + "\" contains itself");
    return nullptr;
  }
  if (stack.size() >= static_cast<size_t>(kMaxObjectDepth)) {
    c_.Error(jsonPath, "templates nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  // Counted from the descriptions first: an instance too large or too deep is refused
  // without building any of it.
  EnsureSized(*t, c_.templates());
  if (t->objectCount > kMaxSceneObjects) {
    c_.Error(jsonPath, "template \"" + name + "\" makes more than " + std::to_string(kMaxSceneObjects) +
                           " objects, the most a scene may hold");
    return nullptr;
  }
  if (!Fits(parent, t->objectDepth, t->objectCount, jsonPath)) return nullptr;
  stack.push_back(name);
  // From here errors name the template's file and paths start again at its top. The base stays
  // null until the root exists. The caller's file and base come back on return, before Build
  // applies the overrides.
  LoadContext::Scope scope(c_, t->file, nullptr);
  GameObject* root = nullptr;
  const auto& desc = t->object;
  if (recording_) recordable_ = false;  // a template inside the one being recorded
  if (t->plan) {
    root = Replay(*t->plan, parent);
  } else if (!desc.is_object()) {
    c_.Error("", "expected an object description, found " + JsonKindName(desc));
  } else if (desc.contains("template")) {
    // A variant of another template: the base's references stay relative to the
    // shared root, and so do this file's.
    if (!desc["template"].is_string()) {
      c_.Error("/template", "expected a template name, found " + JsonKindName(desc["template"]));
    } else {
      root = BuildTemplate(desc["template"].get<std::string>(), "/template", parent);
      if (root) {
        // The inner call's Scope has put the base back to null on its way out, so it is set again
        // before this file's overrides queue references.
        c_.SetRelativeBase(&root->transform());
        Apply(*root, desc, "", /*asOverride=*/true);
      }
    }
  } else {
    // The first build of a plain template records its steps; kept only if it was sound.
    TemplatePlan plan;
    // A recording is tried once per template and never inside another one, as there is a single
    // set of recording state.
    const bool record = !recording_ && !t->planTried;
    // The context may already hold errors from elsewhere, so only a change in the number says
    // whether this build was sound.
    const size_t errorsBefore = c_.errors().size();
    if (record) {
      recording_ = &plan;
      recordedFrom_ = objects_.size();
      // Indexes are looked up by address, so entries from an earlier recording must not remain.
      recordedObjects_.clear();
      recordedComponents_.clear();
      recordable_ = true;
    }
    root = NewObject(parent);
    // The template's name is the default; a "name" key in the description replaces it in Apply.
    root->name = name;
    if (auto* s = Record(PlanOp::Name, *root)) s->text = name;
    c_.SetRelativeBase(&root->transform());
    Apply(*root, desc, "", /*asOverride=*/false);
    if (record) {
      // Cleared before the plan is moved away, because recording_ points at a local variable.
      recording_ = nullptr;
      t->planTried = true;
      if (recordable_ && c_.errors().size() == errorsBefore)
        t->plan = std::make_shared<const TemplatePlan>(std::move(plan));
    }
  }
  // Reached on every path after the push above; an early return in between would leave the name
  // behind and make later uses look like a cycle.
  stack.pop_back();
  return root;
}

// Serves new objects and overrides alike: a key that is absent leaves the object as it is. An
// unknown key is reported without stopping the others.
void ObjectBuilder::Apply(GameObject& obj, const nlohmann::json& desc, const std::string& path, bool asOverride) {
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    const std::string& key = it.key();
    if (IsComment(key)) continue;
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
      c_.Error(path + "/" + key, "unknown key of an object (expected name, tag, active, transform, components, children or template)");
  }
  // A fixed order, whatever the order of the keys in the file. Each key is looked up once.
  auto end = desc.end();
  if (recording_ && asOverride) recordable_ = false;
  if (auto it = desc.find("name"); it != end) {
    FieldCodec<std::string>::Read(*it, obj.name, c_, path + "/name");
    if (auto* s = Record(PlanOp::Name, obj)) s->text = obj.name;
  }
  if (auto it = desc.find("tag"); it != end) {
    FieldCodec<std::string>::Read(*it, obj.tag, c_, path + "/tag");
    if (auto* s = Record(PlanOp::Tag, obj)) s->text = obj.tag;
  }
  if (auto it = desc.find("active"); it != end) {
    // Starts from the object's present state and not from a fixed default.
    bool active = obj.activeSelf();
    FieldCodec<bool>::Read(*it, active, c_, path + "/active");
    obj.SetActive(active);
    if (auto* s = Record(PlanOp::Active, obj)) s->flag = active;
  }
  if (auto it = desc.find("transform"); it != end) ApplyTransform(obj, *it, path + "/transform");
  if (auto it = desc.find("components"); it != end) ApplyComponents(obj, *it, path + "/components", asOverride);
  if (auto it = desc.find("children"); it != end) ApplyChildren(obj, *it, path + "/children", asOverride);
}

void ObjectBuilder::ApplyTransform(GameObject& obj, const nlohmann::json& t, const std::string& path) {
  if (!t.is_object()) return c_.Error(path, "expected an object {position, rotation, scale}, found " + JsonKindName(t));
  Transform& tr = obj.transform();
  for (auto it = t.begin(); it != t.end(); ++it) {
    const std::string& key = it.key();
    std::string p = path + "/" + key;
    if (key == "position") {
      Vec3 v = tr.localPosition();
      // Position starts with z at 0, not at the template's z, in case the value read leaves z
      // alone.
      v.z = 0;
      FieldCodec<Vec3>::Read(it.value(), v, c_, p);
      if (!Within(v, kMaxPosition)) {
        c_.Error(p, "out of range (-1e+06 to 1e+06)");
        // The error is already noted; the origin takes the place of the value so that the object
        // does not carry the huge position through the rest of the load.
        v = {};
      }
      tr.SetLocalPosition(v);
      if (auto* s = Record(PlanOp::Position, obj)) s->vector = v;
    } else if (key == "rotation") {
      float r = tr.localRotation();
      FieldCodec<float>::Read(it.value(), r, c_, p);
      tr.SetLocalRotation(r);
      if (auto* s = Record(PlanOp::Rotation, obj)) s->number = r;
    } else if (key == "scale") {
      Vec3 v{1, 1, 1};
      FieldCodec<Vec3>::Read(it.value(), v, c_, p);
      // Two numbers scale the plane only: [2, 3] ends with z at 1, whatever the reader left there.
      if (it.value().is_array() && it.value().size() == 2) v.z = 1;
      if (!Within(v, kMaxScale)) {
        c_.Error(p, "out of range (-1e+04 to 1e+04)");
        v = {1, 1, 1};
      }
      tr.SetLocalScale(v);
      if (auto* s = Record(PlanOp::Scale, obj)) s->vector = v;
    } else if (!IsComment(key)) {
      c_.Error(p, "unknown key of a transform (expected position, rotation or scale)");
    }
  }
}

// A plain list adds a component per valid entry. An override list first looks for an existing
// component of the same type. A bad entry is reported and skipped, and the rest still apply.
void ObjectBuilder::ApplyComponents(GameObject& obj, const nlohmann::json& list, const std::string& path,
                                    bool asOverride) {
  if (!list.is_array()) return c_.Error(path, "expected an array of components, found " + JsonKindName(list));
  std::map<std::string, int> seen;  // occurrences of each type so far in this list
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& desc = list[i];
    std::string p = path + "/" + std::to_string(i);
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
      c_.Error(p, "expected a component {\"type\": \"Name\", …fields}");
      continue;
    }
    std::string typeName = desc["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) {
      c_.Error(p + "/type", "unknown component \"" + typeName + "\"");
      continue;
    }
    Component* target = nullptr;
    if (asOverride) {
      recordable_ = false;
      // The n-th entry of a type means the n-th component of that type. If the object has one and
      // the override lists two, the first entry changes it and the second finds none and adds
      // another.
      int wanted = seen[typeName]++;
      for (auto& comp : obj.components()) {
        // The type is compared first, so the countdown moves only on components of that type.
        if (comp->typeName() == typeName && wanted-- == 0) {
          target = comp.get();
          break;
        }
      }
    }
    if (!target) {
      target = obj.AddComponent(type->create(), type->hooks, &type->name);
      if (auto* s = Record(PlanOp::AddComponent, obj)) {
        s->type = type;
        s->text = p;
        // The size before insertion is the component's index, matching the order in which Replay
        // collects components.
        recordedComponents_.emplace(target, static_cast<int>(recordedComponents_.size()));
      }
    }
    NoteComponent(target, type, p);
    ApplyFields(*target, *type, desc, p);
  }
}

void ObjectBuilder::ApplyFields(Component& comp, const ComponentType& type, const nlohmann::json& desc,
                                const std::string& path) {
  // The JSON library goes through keys in sorted order by default, so one field's reading cannot
  // count on the order in the file.
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || IsComment(key)) continue;
    std::string p = path + "/" + key;
    // Handled here for every component type, before the type's own fields are searched.
    if (key == "enabled") {
      bool enabled = comp.enabled();
      FieldCodec<bool>::Read(it.value(), enabled, c_, p);
      comp.SetEnabled(enabled);
      if (auto* s = Record(PlanOp::Enabled, comp.gameObject())) {
        s->component = RecordedComponent(comp);
        s->flag = enabled;
      }
      continue;
    }
    const ComponentType::Field* field = type.FindField(key);
    if (!field) {
      c_.Error(p, "unknown field \"" + key + "\" of component " + comp.typeName());
      continue;
    }
    field->read(comp, it.value(), c_, p);
    if (auto* s = Record(PlanOp::Field, comp.gameObject())) {
      s->component = RecordedComponent(comp);
      s->field = field;
      s->value = &it.value();
      // Moves the path out, so it must remain the last use of p.
      s->text = std::move(p);
    }
  }
}

// In an override, a child given by name without a template changes the existing child of that
// name; anything else is built as a new child.
void ObjectBuilder::ApplyChildren(GameObject& obj, const nlohmann::json& list, const std::string& path,
                                  bool asOverride) {
  if (!list.is_array()) return c_.Error(path, "expected an array of objects, found " + JsonKindName(list));
  if (asOverride) recordable_ = false;
  // A copy taken before the loop, so children added by this list cannot be matched by its later
  // entries.
  std::vector<Transform*> unmatched = obj.transform().children();
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& desc = list[i];
    std::string p = path + "/" + std::to_string(i);
    if (asOverride && desc.is_object() && !desc.contains("template") && desc.contains("name") &&
        desc["name"].is_string()) {
      auto it = std::find_if(unmatched.begin(), unmatched.end(), [&](Transform* t) {
        return t->gameObject().name == desc["name"].get<std::string>();
      });
      if (it != unmatched.end()) {
        GameObject& child = (*it)->gameObject();
        // Each child is matched once. With two children named "Lamp", the first two "Lamp" entries
        // change one each, in order, and a third builds a new object.
        unmatched.erase(it);
        Apply(child, desc, p, /*asOverride=*/true);
        continue;
      }
    }
    Build(desc, p, &obj.transform());
  }
}

// Keeps one entry per component. An override moves the entry to its own file and path, while the
// instance noted at creation stays.
void ObjectBuilder::NoteComponent(Component* comp, const ComponentType* type, const std::string& path) {
  auto [it, added] = builtIndex_.emplace(comp, built_.size());
  if (!added) {  // an override: its lines are the ones to fix
    BuiltComponent& b = built_[it->second];
    b.file = c_.file();
    b.path = path;
    return;
  }
  built_.push_back({comp, type, c_.file(), path, instance_});
}

// Collects errors without throwing. Fields filled by a queued reference get their target only when
// ResolveReferences runs, which matters for the test of required fields.
void ObjectBuilder::CheckLoaded(const LoadedObjects& world) {
  auto typeName = [](std::type_index t) {
    const ComponentType* ct = ComponentRegistry::Instance().Find(t);
    return ct ? ct->name : std::string(t.name());
  };
  std::set<std::string> reported;  // one report per unmet need of the whole file
  // What the world holds is looked up once per tag and type, however many components ask.
  std::map<std::pair<std::string, std::type_index>, const GameObject*> taggedWith;
  std::map<std::type_index, bool> carried;
  for (const BuiltComponent& b : built_) {
    auto error = [&](const std::string& path, const std::string& reason) {
      // The instance is added only when it lies in another file than the component's lines: for a
      // component written in a template's file it shows which use is meant, otherwise the path
      // says enough.
      std::string where = b.instance.empty() || b.instance.rfind(b.file + ":", 0) == 0
                              ? std::string()
                              : " (in the template instance at " + b.instance + ")";
      c_.AddError(b.file + ": " + path + ": " + reason + where);
    };
    // A field without a `present` function is optional.
    for (const ComponentType::Field& f : b.type->fields)
      if (f.present && !f.present(*b.component))
        error(b.path + "/" + f.name, "required: " + b.type->name + " cannot work without it, and it is not set");
    for (const SceneNeed& need : b.type->needs) {
      const GameObject& obj = b.component->gameObject();
      std::string problem;
      switch (need.kind) {
        case SceneNeed::Kind::Sibling:
          if (!LoadedObjects::Carries(obj, need.type))
            problem = b.type->name + " needs a " + typeName(need.type) + " on the same object";
          break;
        case SceneNeed::Kind::Tagged: {
          // A failed search is stored as null too, so a missing tag is not searched for again
          // under the same key.
          auto [found, added] = taggedWith.try_emplace({need.tag, need.type}, nullptr);
          if (added) found->second = world.FindWithTag(need.tag);
          const GameObject* tagged = found->second;
          // Only the first active object with the tag counts, as at run time; a second one that
          // carries the component does not help. `offers` accepts whatever satisfies it, otherwise
          // the exact type is needed.
          const bool carries = tagged && (need.offers ? LoadedObjects::CarriesOffering(*tagged, need.offers)
                                                      : LoadedObjects::Carries(*tagged, need.type));
          if (!carries)
            problem = b.type->name + " needs an active object tagged \"" + need.tag + "\" with a " +
                      (need.offers ? need.offered : typeName(need.type)) +
                      (tagged ? "; the first one found has none" : "; the scene has none");
          break;
        }
        case SceneNeed::Kind::Anywhere: {
          auto [found, added] = carried.try_emplace(need.type, false);
          if (added) found->second = world.AnyCarries(need.type);
          if (!found->second)
            problem = b.type->name + " needs an active " + typeName(need.type) +
                      " in this scene or kept from an earlier one; there is none";
          break;
        }
      }
      if (problem.empty()) continue;
      // Fifty components of one type lacking the same tagged object give one message, since one
      // object would satisfy them all. A missing sibling is reported each time, because each
      // object has to be changed.
      if (need.kind != SceneNeed::Kind::Sibling) {
        if (!reported.insert(problem).second) continue;
      }
      error(b.path, problem);
    }
    // A check returns an empty text when it is satisfied. These messages are not merged, so each
    // component reports its own.
    for (const auto& check : b.type->checks)
      if (std::string problem = check(*b.component, world); !problem.empty()) error(b.path, problem);
  }
}

namespace {

// The objects a reference path names, followed down from `from` one name at a time as
// Transform::Find does, but through every child of each name: when siblings share a
// name, a path may lead to more than one object, and which one Find returned would
// depend on their order. Linear in the objects below `from`.
std::vector<Transform*> Matches(std::vector<Transform*> from, std::string_view path) {
  // Each round replaces the set by the matching children. From a canvas, "Panel/Icon" gives its
  // children named Panel, then all their children named Icon; an empty set ends the search early.
  while (!path.empty() && !from.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts and "." stay where they are, so "./Panel//Icon" leads to the same place as
    // "Panel/Icon".
    if (part.empty() || part == ".") continue;
    std::vector<Transform*> next;
    for (Transform* t : from)
      for (Transform* c : t->children())
        if (c->gameObject().name == part) next.push_back(c);
    from = std::move(next);
  }
  return from;
}

}  // namespace

// Needs every object of the load in place, because a reference may point to one built after it.
// Failures are added to the context's errors, and the remaining references are still tried.
void ObjectBuilder::ResolveReferences(const std::vector<GameObject*>& roots) {
  // The roots by name, each name's in scene order, so that a scene of many objects and
  // references resolves in time linear in both.
  std::unordered_map<std::string_view, std::vector<GameObject*>> rootsNamed;
  // The keys are views of the roots' own name strings, so no root may be renamed while the map is
  // in use.
  for (GameObject* root : roots) rootsNamed[root->name].push_back(root);
  for (const PendingReference& r : c_.references()) {
    if (!r.apply) continue;  // written again later
    const std::string& path = r.objectPath;
    std::vector<Transform*> found;
    if (r.base) {
      found = (path.empty() || path == ".") ? std::vector<Transform*>{r.base} : Matches({r.base}, path);
    } else {
      // Without a base the first name picks the roots: "Canvas/Panel" takes all roots named Canvas
      // and then looks for Panel below each. Without a slash the roots themselves are the result.
      const size_t slash = path.find('/');
      std::vector<Transform*> tops;
      if (auto named = rootsNamed.find(std::string_view(path).substr(0, slash)); named != rootsNamed.end())
        for (GameObject* root : named->second) tops.push_back(&root->transform());
      found = slash == std::string::npos ? tops : Matches(tops, std::string_view(path).substr(slash + 1));
    }
    std::string error;
    if (found.empty()) {
      error = "no object at \"" + path + "\"";
    } else if (found.size() > 1) {
      error = "\"" + path + "\" matches " + std::to_string(found.size()) +
              " objects (siblings of the same name on its way); give them different names";
    } else {
      // Reached with exactly one match; the fixup can still refuse the object by returning an
      // error text.
      error = r.apply(&found.front()->gameObject());
    }
    // Uses the file stored with the reference, since the context has long moved on from the
    // template it was written in.
    if (!error.empty()) c_.AddError(r.file + ": " + r.jsonPath + ": " + error);
  }
  // Emptied so that a later call does not apply the same references again.
  c_.ClearReferences();
}

}  // namespace vornik
