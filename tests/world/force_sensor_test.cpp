// The impact sensor: what it records, when it measures, and the line it writes.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"
#include "world/force_sensor.h"

namespace vornik::testing {
namespace {

class ForceSensorTest : public PhysicsTest {
 protected:
  ForceSensorTest() {
    engine.trace.AddListener([this](const nlohmann::ordered_json& e) {
      if (e["event"] == "log") lines.push_back(e["text"]);
    });
  }
  /// A body of `mass` that nothing pushes (no gravity), carrying a sensor.
  ForceSensor* Sensor(float mass) {
    GameObject* o = Box("Crate", {0, 0}, {1, 1});
    Body(o).SetGravityScale(0);
    Body(o).SetMass(mass);
    return o->AddComponent<ForceSensor>();
  }
  std::vector<std::string> lines;
};

TEST_F(ForceSensorTest, LogsMassTimesTheChangeOfSpeedOverTheTimeSinceTheLastRecording) {
  struct Case {
    const char* what;
    Vec2 before, after;
    float mass;
    const char* line;
  } cases[] = {
      {"slowed from 10 to 4", {10, 0}, {4, 0}, 1, "Cratecrushed w/ -100 within 0.06"},
      {"the same, twice the mass", {0, -10}, {0, -4}, 2, "Cratecrushed w/ -200 within 0.06"},
      {"rebounding at the same speed", {6, 8}, {-6, -8}, 3, "Cratecrushed w/ 0 within 0.06"},
      {"sped up", {0, 0}, {0, 3}, 0.5f, "Cratecrushed w/ 25 within 0.06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    ForceSensor* sensor = Sensor(c.mass);
    sensor->rb2d->SetVelocity(c.before);
    Steps(1);  // recorded at 0.02 s of its own physics time
    EXPECT_FLOAT_EQ(sensor->lastRecordedTime, 0.02f);
    sensor->OnCollisionEnter2D(Collision2D{});
    sensor->rb2d->SetVelocity(c.after);
    Steps(2);
    EXPECT_TRUE(lines.empty()) << "measured after the third step";
    EXPECT_EQ(sensor->recordedVelocity, c.before) << "no recording while it waits";
    Steps(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.line);
    EXPECT_EQ(sensor->velocityAfterImpact, c.after);
    EXPECT_FLOAT_EQ(sensor->impactTime, 0.08f);
    Steps(1);
    EXPECT_EQ(sensor->recordedVelocity, c.after) << "recording resumes";
    Destroy(&sensor->gameObject());
    Steps(1);
  }
}

// The second measurement comes after recording has resumed (in the same step), so its
// time span is 0 and the force is not a number; that is only written, never used.
TEST_F(ForceSensorTest, ASecondContactWhileMeasuringWritesASecondLine) {
  ForceSensor* sensor = Sensor(1);
  sensor->rb2d->SetVelocity({10, 0});
  Steps(1);
  sensor->OnCollisionEnter2D(Collision2D{});
  sensor->rb2d->SetVelocity({4, 0});
  Steps(1);
  sensor->OnCollisionEnter2D(Collision2D{});
  Steps(4);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cratecrushed w/ -100 within 0.06", "Cratecrushed w/ NaN within 0"}));
}

TEST_F(ForceSensorTest, ARealLandingLogsASlowingForce) {
  Ground();
  GameObject* ball = Ball("Ball", {0, 3}, 0.25f);
  ball->AddComponent<ForceSensor>();
  Body(ball).SetMass(2);
  Run(2);
  ASSERT_GE(lines.size(), 1u);
  const std::string prefix = "Ballcrushed w/ -";
  EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0] << ": the landing slows the ball";
  // "-<force> within <span>", both plain decimal numbers.
  const size_t within = lines[0].find(" within ");
  ASSERT_NE(within, std::string::npos);
  EXPECT_GT(std::stof(lines[0].substr(prefix.size(), within - prefix.size())), 0);
  EXPECT_GT(std::stof(lines[0].substr(within + 8)), 0);
}

TEST(ForceSensorNumbers, ShortestRoundTripText) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{-100, "-100"},      {0.06f, "0.06"},         {0, "0"},           {1.0f / 3, "0.33333334"},
               {100000, "100000"},   {1234567, "1234567"},    {1e7f, "1E+07"},    {-1.5e12f, "-1.5E+12"},
               {1e-5f, "0.00001"},   {2.5e-7f, "2.5E-07"},    {1e-30f, "1E-30"},  {INFINITY, "Infinity"},
               {-INFINITY, "-Infinity"}, {NAN, "NaN"}};
  for (const Case& c : cases) EXPECT_EQ(ForceSensor::NumberText(c.value), c.text);
}

}  // namespace
}  // namespace vornik::testing
