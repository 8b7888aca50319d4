/*
 * Reads a content folder's build list and templates, then builds scenes from them on request. Load
 * has to come first, since the other methods work from the root, scene list and templates it
 * stores. BuildScene makes the objects, links their references and checks them together with the
 * objects kept from before, then tries out the templates their fields name. Problems in a scene or
 * template are mostly gathered in a LoadContext and thrown as one ContentError, while a bad build
 * list stops at its first fault.
 */
#include "engine/scene/content.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <unordered_set>

#include "engine/scene/load_context.h"
#include "engine/scene/loaded_objects.h"
#include "engine/scene/object_builder.h"

namespace vornik {

namespace fs = std::filesystem;

namespace {
std::string JoinErrors(const std::vector<std::string>& errors) {
  // A template used many times repeats its problems: list each once.
  std::string all;
  // The views point into the strings of errors, which stay unchanged for the whole loop. The first
  // appearance sets the order: A, B, A gives A, then B.
  std::unordered_set<std::string_view> seen;
  for (auto& e : errors) {
    if (!seen.insert(e).second) continue;
    if (!all.empty()) all += '\n';
    all += e;
  }
  return all;
}
}  // namespace

void Content::Load(const std::string& root) {
  root_ = root;
  // This form is for messages, while files are opened through root_. A root of "game/./content/"
  // is shown as "game/content", and the length test keeps a plain "/" from becoming empty.
  displayRoot_ = fs::path(root).lexically_normal().generic_string();
  while (displayRoot_.size() > 1 && displayRoot_.back() == '/') displayRoot_.pop_back();
  std::string buildFile = displayRoot_ + "/build.json";
  if (!fs::is_regular_file(PathOf("build.json")))
    throw ContentError(buildFile + ": the build list is missing (is " + displayRoot_ + " a content folder?)");
  nlohmann::json build = ReadJsonFile(PathOf("build.json"), buildFile);
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
    throw ContentError(buildFile + ": /: expected {\"scenes\": [\"scenes/….json\", …]}");
  // Keys that start with "//" are let through, which lets the JSON carry comments.
  for (auto it = build.begin(); it != build.end(); ++it)
    if (it.key() != "scenes" && it.key().rfind("//", 0) != 0)
      throw ContentError(buildFile + ": /" + it.key() + ": unknown key of the build list (expected scenes)");
  scenes_.clear();
  for (size_t i = 0; i < build["scenes"].size(); ++i) {
    const auto& s = build["scenes"][i];
    if (!s.is_string())
      throw ContentError(buildFile + ": /scenes/" + std::to_string(i) + ": expected a scene file name");
    scenes_.push_back(s.get<std::string>());
  }
  templates_.clear();
  templates_.emplace_back().LoadFolder(PathOf("templates"), displayRoot_ + "/templates");
  // Reached only when the build list and the templates have been read without a throw.
  loaded_ = true;
}

void Content::ReloadTemplates() {
  // Read into a separate library first, so a folder that fails to load throws before the list is
  // touched.
  TemplateLibrary fresh;
  fresh.LoadFolder(PathOf("templates"), displayRoot_ + "/templates");
  templates_.push_back(std::move(fresh));
}

std::string Content::PathOf(const std::string& relative) const { return (fs::path(root_) / relative).string(); }

BuiltScene Content::BuildScene(int buildIndex,
                               const std::function<void(const nlohmann::json&, LoadContext&)>& checkSettings,
                               const std::vector<GameObject*>& survivors) const {
  if (buildIndex < 0 || buildIndex >= sceneCount())
    throw ContentError(displayRoot_ + "/build.json: no scene at build index " + std::to_string(buildIndex) +
                       " (the build list has " + std::to_string(sceneCount()) + ")");
  BuiltScene scene;
  scene.buildIndex = buildIndex;
  scene.file = displayRoot_ + "/" + SceneFile(buildIndex);
  nlohmann::json desc = ReadJsonFile(PathOf(SceneFile(buildIndex)), scene.file);
  LoadContext c(templates(), scene.file, root_, sceneCount());
  if (!desc.is_object()) throw ContentError(scene.file + ": /: expected a scene object {name, settings, objects}");
  for (auto it = desc.begin(); it != desc.end(); ++it)
    if (it.key() != "name" && it.key() != "settings" && it.key() != "objects" && it.key().rfind("//", 0) != 0)
      c.Error("/" + it.key(), "unknown key of a scene (expected name, settings or objects)");
  // The file name serves unless the scene gives its own: "scenes/level1.json" becomes "level1".
  scene.name = fs::path(SceneFile(buildIndex)).stem().string();
  if (desc.contains("name")) {
    if (desc["name"].is_string()) scene.name = desc["name"].get<std::string>();
    else c.Error("/name", "expected a string");
  }
  if (desc.contains("settings")) {
    if (!desc["settings"].is_object()) c.Error("/settings", "expected an object");
    else scene.settings = desc["settings"];
  }
  // Called even when the scene has no settings, so the callback can also report ones that are
  // missing.
  if (checkSettings) checkSettings(scene.settings, c);
  ObjectBuilder builder(c);
  std::vector<GameObject*> roots;
  if (desc.contains("objects")) {
    const auto& objects = desc["objects"];
    if (!objects.is_array()) {
      c.Error("/objects", "expected an array of objects");
    } else {
      for (size_t i = 0; i < objects.size(); ++i)
        if (GameObject* o = builder.Build(objects[i], "/objects/" + std::to_string(i), nullptr)) roots.push_back(o);
    }
  }
  // Waits until all roots are built, because a reference may lead to an object further down the
  // file.
  builder.ResolveReferences(roots);
  // Stops here on any error, since the checks below expect objects that were fully built and
  // linked.
  if (!c.errors().empty()) throw ContentError(JoinErrors(c.errors()));
  // Survivors count as part of the world, so a component's need can be met by an object kept from
  // an earlier scene.
  std::vector<GameObject*> world = survivors;
  for (auto& o : builder.objects()) world.push_back(o.get());
  builder.CheckLoaded(LoadedObjects(world));
  CheckInstantiable(c, world);
  if (!c.errors().empty()) throw ContentError(JoinErrors(c.errors()));
  // Ownership leaves the builder only after the last check, so a scene that fails is never handed
  // to the caller.
  scene.objects = builder.TakeObjects();
  return scene;
}

void Content::CheckInstantiable(LoadContext& c, const std::vector<GameObject*>& world) const {
  // Each template named by a field is built aside, as code would make it in this scene,
  // and checked against the scene; the templates its own fields name follow.
  std::vector<LoadContext::TemplateUse> pending = c.templatesUsed();
  std::vector<const TemplateDesc*> done;
  while (!pending.empty()) {
    LoadContext::TemplateUse use = pending.back();
    pending.pop_back();
    // Each description is built once, which also ends loops: if A names B and B names A, the
    // second A is skipped. A template named in several places is therefore reported with only one
    // of them.
    if (std::find(done.begin(), done.end(), use.desc) != done.end()) continue;
    done.push_back(use.desc);
    LoadContext tc(templates(), use.desc->file, root_, sceneCount());
    ObjectBuilder builder(tc);
    GameObject* root = builder.BuildTemplate(use.desc->name, "", nullptr);
    if (root) builder.ResolveReferences({root});
    // A fresh copy for each template, so its trial objects count as present for its own check but
    // not for that of the next template.
    std::vector<GameObject*> with = world;
    for (auto& o : builder.objects()) with.push_back(o.get());
    // Skipped after a failed build, so one fault does not bring further errors from half-made
    // objects.
    if (tc.errors().empty()) builder.CheckLoaded(LoadedObjects(with));
    for (const std::string& e : tc.errors())
      c.AddError(e + " (template \"" + use.desc->name + "\", named at " + use.where + ")");
    pending.insert(pending.end(), tc.templatesUsed().begin(), tc.templatesUsed().end());
  }
}

void Content::ValidateTemplates() const {
  std::vector<std::string> names;
  for (auto& [name, desc] : templates().all()) names.push_back(name);
  ValidateTemplates(names);
}

// Builds each template alone and links its references, but does not run CheckLoaded, so what a
// template needs from a scene is left to BuildScene. Faults are gathered over all names, except
// that an unknown name throws at once and drops those found so far.
void Content::ValidateTemplates(const std::vector<std::string>& names) const {
  std::vector<std::string> errors;
  for (const std::string& name : names) {
    const TemplateDesc* found = templates().Find(name);
    if (!found) throw ContentError("no template \"" + name + "\" to check");
    const TemplateDesc& desc = *found;
    LoadContext c(templates(), desc.file, root_, sceneCount());
    ObjectBuilder builder(c);
    GameObject* root = builder.BuildTemplate(name, "", nullptr);
    if (root) builder.ResolveReferences({root});
    errors.insert(errors.end(), c.errors().begin(), c.errors().end());
  }
  if (!errors.empty()) throw ContentError(JoinErrors(errors));
}

}  // namespace vornik
