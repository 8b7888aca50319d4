#pragma once
// Making objects from templates at run time.
#include <string>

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

}  // namespace vornik
