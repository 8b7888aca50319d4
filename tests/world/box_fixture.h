#pragma once
// The test level of the level-flow tests with explosive boxes added: each box stands on
// the ground (or at its own height) with a side panel at each flank, kinematic or, as
// the shipped boxes have them, dynamic and hinged to the box with no give; effects and
// a score pop-up of its own, and a kind fixed in the scene unless `randomize` is set.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/level_fixture.h"
#include "world/tnt.h"

namespace vornik::testing {

struct Box {
  std::string name = "Box";
  std::string kind = "TNT";
  bool randomize = false;
  float x = 4;
  float y = 0.5f;
  bool hingedPanels = false;
  float explosiveSensitivity = 5;
  float upForceMin = 8, upForceMax = 8;
  float sideForce = 2;
  float destroySideIn = 2;
  int scoreVal = 700;
};

class BoxLevelFixture : public LevelFixture {
 public:
  /// The level of `plan` with `boxes` in it.
  void Build(LevelPlan plan, const std::vector<Box>& boxes) {
    LevelFixture::Build(plan);
    for (const char* effect : {"TestExplosion", "TestFireworks", "TestBoxDebris", "TestFireworksDebris", "TestPopup"})
      content.AddTemplate(effect, R"({"components": []})");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(LevelSceneJson(plan));
    for (const Box& b : boxes) scene["objects"].push_back(BoxObject(b));
    content.Write("scenes/scene1.json", scene.dump());  // the level is the second scene
  }
  Tnt* BoxNamed(const std::string& name) const {
    GameObject* o = engine->world.Find(name);
    return o ? o->GetComponent<Tnt>() : nullptr;
  }
  /// A contact of the box with `other` (an object of the level) closing at `speed`.
  static void Hit(Tnt* box, float speed, GameObject* other) {
    Collision2D c;
    c.gameObject = other;
    c.rigidbody = other ? other->GetComponent<Rigidbody2D>() : nullptr;
    c.relativeVelocity = {0, -speed};
    box->OnCollisionEnter2D(c);
  }
  /// Runs until the box is armed (3 s after its start).
  bool Arm(Tnt* box) {
    return RunUntil([&] { return box->explosive; }, 4 * 60);
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (auto& e : EventsNamed("sound")) out.push_back(e["clip"]);
    return out;
  }

 private:
  static nlohmann::ordered_json BoxObject(const Box& b) {
    auto panel = [&b](const char* name, float x) {
      nlohmann::ordered_json p{{"name", name},
                               {"transform", {{"position", {x, 0}}}},
                               {"components",
                                {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"mass", 0.2}},
                                 {{"type", "BoxCollider2D"}, {"size", {0.2, 0.9}}}}}};
      if (b.hingedPanels) {
        p["components"][0]["bodyType"] = "Dynamic";
        p["components"].push_back({{"type", "HingeJoint2D"},
                                   {"connectedBody", {{"ref", b.name}}},
                                   {"useLimits", true},
                                   {"limits", {{"min", 0}, {"max", 0}}}});
      }
      return p;
    };
    const std::string path = b.name + "/";
    return {{"name", b.name},
            {"transform", {{"position", {b.x, b.y}}}},
            {"components",
             {{{"type", "Rigidbody2D"}, {"mass", 1}},
              {{"type", "BoxCollider2D"}, {"size", {1, 1}}},
              {{"type", "Animator"}},
              {{"type", "Tnt"},
               {"explosiveType", b.kind},
               {"randomizeType", b.randomize},
               {"destroyParticleTNT", "TestBoxDebris"},
               {"destroyParticleFireworks", "TestFireworksDebris"},
               {"left", {{"ref", path + "Left"}}},
               {"right", {{"ref", path + "Right"}}},
               {"upForceMin", b.upForceMin},
               {"upForceMax", b.upForceMax},
               {"sideForce", b.sideForce},
               {"destroySideIn", b.destroySideIn},
               {"explosiveSensitivity", b.explosiveSensitivity},
               {"explosion", "TestExplosion"},
               {"fireworks", "TestFireworks"},
               {"scoreVal", b.scoreVal},
               {"scoreParticle", "TestPopup"}}}},
            {"children", {panel("Left", -0.62f), panel("Right", 0.62f)}}};
  }
};

}  // namespace vornik::testing
