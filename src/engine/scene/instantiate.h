#pragma once
// Making objects from templates at run time.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/template_library.h"

namespace vornik {

/// Builds an instance of the template at a world position and rotation (degrees about
/// z), optionally under a parent, and runs its creation hooks (Awake, OnEnable) at once.
/// Throws ContentError if the template cannot be built (templates are checked when
/// the content loads, so this means a programming error).
GameObject* Instantiate(const TemplateRef& templ, Vec3 position, float rotation, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templateName, Vec3 position, float rotation,
                        Transform* parent = nullptr);
/// The same, keeping the rotation the template itself has.
GameObject* Instantiate(const TemplateRef& templ, Vec3 position);
/// The same at the place and rotation the template itself has.
GameObject* Instantiate(const TemplateRef& templ);

/// Builds the template's objects without adding them to the world, for reading what
/// the template is made of: components are made and their fields set, no hook runs,
/// nothing joins the physics or the scene. The root comes first; the objects go when
/// the returned list does.
std::vector<std::unique_ptr<GameObject>> BuildDetached(const TemplateRef& templ);

}  // namespace vornik
