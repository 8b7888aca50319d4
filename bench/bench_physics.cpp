// The cost of our physics layer over plain Box2D. A level-like world — towers of boxes
// on a ground and a fast projectile launched into them every 2 s — is stepped for 10 s
// of game time (a) as raw Box2D and (b) through the engine, with a component on every
// piece that takes the contact callbacks. Prints one line per size:
//   bodies=N raw_ms=… engine_ms=… ratio=…
// Each figure is the best of a few alternating runs in this process; only the stepping
// is timed, not the building.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_colliders.h"

namespace vornik {
namespace {

constexpr float kStep = 0.02f;
constexpr double kGameSeconds = 10;
constexpr int kSteps = 500;  // 10 s of 0.02 s steps
constexpr int kStepsPerLaunch = 100;
constexpr float kShotRadius = 0.2f;
constexpr float kShotMass = 2;
const b2Vec2 kShotStart(-8, 2.5f);
const b2Vec2 kShotVelocity(60, 4);

/// Where the boxes stand: towers two boxes wide and ten high, 4 units apart.
std::vector<b2Vec2> BoxPlaces(int boxes) {
  std::vector<b2Vec2> places;
  for (int i = 0; i < boxes; ++i) {
    int tower = i / 20, inTower = i % 20;
    places.emplace_back(static_cast<float>(tower) * 4.0f + static_cast<float>(inTower % 2) * 1.0f,
                        0.5f + static_cast<float>(inTower / 2) * 1.0f);
  }
  return places;
}

float GroundWidth(int boxes) { return static_cast<float>(boxes / 20 + 1) * 4.0f + 40; }

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double RunRaw(int bodies) {
  b2World world(b2Vec2(0, -9.81f));
  world.SetAllowSleeping(true);
  b2BodyDef groundDef;
  groundDef.position.Set(GroundWidth(bodies) * 0.5f - 20, -0.5f);
  b2PolygonShape groundShape;
  groundShape.SetAsBox(GroundWidth(bodies) * 0.5f, 0.5f);
  b2FixtureDef groundFixture;
  groundFixture.shape = &groundShape;
  groundFixture.friction = 0.4f;
  world.CreateBody(&groundDef)->CreateFixture(&groundFixture);

  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  for (const b2Vec2& p : BoxPlaces(bodies - 1)) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = p;
    def.angularDamping = 0.05f;
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1;  // mass 1
    fd.friction = 0.4f;
    world.CreateBody(&def)->CreateFixture(&fd);
  }
  b2BodyDef shotDef;
  shotDef.type = b2_dynamicBody;
  shotDef.bullet = true;
  shotDef.position = kShotStart;
  shotDef.angularDamping = 0.05f;
  b2CircleShape shotShape;
  shotShape.m_radius = kShotRadius;
  b2FixtureDef shotFixture;
  shotFixture.shape = &shotShape;
  shotFixture.density = kShotMass / (b2_pi * kShotRadius * kShotRadius);
  shotFixture.friction = 0.4f;
  b2Body* shot = world.CreateBody(&shotDef);
  shot->CreateFixture(&shotFixture);

  auto start = Clock::now();
  for (int i = 0; i < kSteps; ++i) {
    if (i % kStepsPerLaunch == 0) {
      shot->SetTransform(kShotStart, 0);
      shot->SetLinearVelocity(kShotVelocity);
      shot->SetAngularVelocity(0);
      shot->SetAwake(true);
    }
    world.Step(kStep, 8, 3);
  }
  return MsSince(start);
}

/// What a game piece does with its contacts: reads the closing speed.
class ImpactMeter : public Component {
 public:
  static inline double total = 0;
  static inline long hits = 0;
  void OnCollisionEnter2D(const Collision2D& c) override {
    total += c.relativeVelocity.Magnitude();
    ++hits;
  }
};

GameObject* Piece(Engine& engine, const char* name, b2Vec2 at) {
  GameObject* o = engine.world.CreateObject(name);
  o->transform().SetPosition({at.x, at.y, 0});
  return o;
}

double RunEngine(int bodies) {
  Engine engine;
  engine.logToStderr = false;
  GameObject* ground = Piece(engine, "Ground", b2Vec2(GroundWidth(bodies) * 0.5f - 20, -0.5f));
  ground->AddComponent<BoxCollider2D>()->SetSize({GroundWidth(bodies), 1});
  ground->AddComponent<ImpactMeter>();
  for (const b2Vec2& p : BoxPlaces(bodies - 1)) {
    GameObject* o = Piece(engine, "Box", p);
    o->AddComponent<Rigidbody2D>();  // mass 1
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<ImpactMeter>();
  }
  GameObject* shot = Piece(engine, "Shot", kShotStart);
  auto* shotBody = shot->AddComponent<Rigidbody2D>();
  shotBody->SetMass(kShotMass);
  shotBody->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  shot->AddComponent<CircleCollider2D>()->SetRadius(kShotRadius);
  shot->AddComponent<ImpactMeter>();

  const int frames = static_cast<int>(kGameSeconds * 60 + 0.5);
  int launches = 0;
  auto start = Clock::now();
  for (int f = 0; f < frames; ++f) {
    // Launched by game code between frames, at the same steps as the raw run.
    if (engine.time.fixedTime() + 1e-6 >= launches * kStepsPerLaunch * kStep && launches * kStepsPerLaunch < kSteps) {
      shot->transform().SetPosition({kShotStart.x, kShotStart.y, 0});
      shot->transform().SetRotation(0);
      shotBody->SetVelocity({kShotVelocity.x, kShotVelocity.y});
      shotBody->SetAngularVelocity(0);
      ++launches;
    }
    engine.RunFrame(1.0 / 60);
  }
  return MsSince(start);
}

void Measure(int bodies, int rounds) {
  double raw = 1e300, eng = 1e300;
  for (int r = 0; r < rounds; ++r) {
    raw = std::min(raw, RunRaw(bodies));
    eng = std::min(eng, RunEngine(bodies));
  }
  std::printf("bodies=%d raw_ms=%.1f engine_ms=%.1f ratio=%.3f\n", bodies, raw, eng, eng / raw);
  std::fflush(stdout);
}

}  // namespace
}  // namespace vornik

int main() {
  vornik::Measure(300, 5);
  vornik::Measure(2000, 3);
  return 0;
}
