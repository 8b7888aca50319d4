/*
 * Turns a named template into live objects, either adopted by the current engine's world or handed
 * to the caller. Both routes build the tree, resolve its references, and throw ContentError for
 * reported problems before giving up ownership. The Instantiate overloads differ only in which
 * placement values they pass to Build.
 */
#include "engine/scene/instantiate.h"

#include "engine/core/engine.h"
#include "engine/scene/load_context.h"
#include "engine/scene/object_builder.h"

namespace vornik {

namespace {

// A null `position` or `rotation` leaves the value the template gave the root; a null `parent`
// leaves it unparented.
GameObject* Build(const std::string& templateName, const Vec3* position, const float* rotation, Transform* parent) {
  Engine& engine = Engine::Current();
  LoadContext c(engine.content.templates(), "Instantiate(" + templateName + ")", engine.content.root());
  ObjectBuilder builder(c);
  GameObject* root = builder.BuildTemplate(templateName, "", nullptr);
  // Resolved before the throw below, so broken references are reported along with field errors.
  if (root) builder.ResolveReferences({root});
  c.ThrowIfErrors();
  if (!root) throw ContentError("Instantiate(" + templateName + "): no object was built");
  // Parent first: the position and rotation are then set on a transform already in its final
  // hierarchy.
  if (parent) root->transform().SetParent(parent, false);
  if (position) root->transform().SetPosition(*position);
  if (rotation) root->transform().SetRotation(*rotation);
  // Adopting last means a failed build adds nothing to the world. `root` stays valid, since only
  // ownership moves.
  engine.world.Adopt(builder.TakeObjects());
  return root;
}

}  // namespace

// The caller owns the result; dropping the vector destroys the objects.
std::vector<std::unique_ptr<GameObject>> BuildDetached(const TemplateRef& templ) {
  if (!templ) throw ContentError("BuildDetached: the template reference is empty");
  Engine& engine = Engine::Current();
  LoadContext c(engine.content.templates(), "BuildDetached(" + templ.name() + ")", engine.content.root());
  ObjectBuilder builder(c);
  GameObject* root = builder.BuildTemplate(templ.name(), "", nullptr);
  if (root) builder.ResolveReferences({root});
  c.ThrowIfErrors();
  if (!root) throw ContentError("BuildDetached(" + templ.name() + "): no object was built");
  return builder.TakeObjects();
}

GameObject* Instantiate(const std::string& templateName, Vec3 position, float rotation, Transform* parent) {
  return Build(templateName, &position, &rotation, parent);
}

GameObject* Instantiate(const TemplateRef& templ, Vec3 position, float rotation, Transform* parent) {
  if (!templ) throw ContentError("Instantiate: the template reference is empty");
  return Build(templ.name(), &position, &rotation, parent);
}

GameObject* Instantiate(const TemplateRef& templ, Vec3 position) {
  if (!templ) throw ContentError("Instantiate: the template reference is empty");
  return Build(templ.name(), &position, nullptr, nullptr);
}

GameObject* Instantiate(const TemplateRef& templ) {
  if (!templ) throw ContentError("Instantiate: the template reference is empty");
  return Build(templ.name(), nullptr, nullptr, nullptr);
}

}  // namespace vornik
