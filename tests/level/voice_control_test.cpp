// Playing by voice: a hum lifts the head and silence lets it sink, a clap fires once,
// room noise does nothing, the sensitivity slider makes a quieter voice count, capture
// stops while paused, and with voice control off nothing differs from touch play.
#include <gtest/gtest.h>

#include "core/game_data_manager.h"
#include "engine/audio/microphone.h"
#include "level/vornik.h"
#include "support/level_fixture.h"
#include "support/voice_sounds.h"

namespace vornik {
namespace {

using testing::Clap;
using testing::Hum;
using testing::RoomNoise;
using testing::Silence;

/// A microphone that plays what the test gives it next, in game time; silence after.
class TestMic : public MicrophoneFeed {
 public:
  bool present = true;
  bool open = false;
  bool Open() override { return open = present; }
  void Close() override { open = false; }
  void Read(double seconds, std::vector<float>& out) override {
    clock_ += seconds;
    const auto until = static_cast<size_t>(clock_ * testing::kVoiceRate);
    for (; taken_ < until; ++taken_) out.push_back(next_ < sound_.size() ? sound_[next_++] : 0.0f);
  }
  int sampleRate() const override { return testing::kVoiceRate; }
  void Play(std::vector<float> sound) {
    sound_ = std::move(sound);
    next_ = 0;
  }

 private:
  std::vector<float> sound_;
  size_t next_ = 0;
  double clock_ = 0;
  size_t taken_ = 0;
};

class VoiceControlTest : public ::testing::Test, public testing::LevelFixture {
 protected:
  /// Enters a one-enemy level with voice control; `forced` plays by voice whatever the
  /// setting (as --mic does), otherwise the stored setting decides.
  LevelManager& EnterWithVoice(bool forced = true, float micSens = 60, int voicePref = 1, int autoAim = 0) {
    testing::LevelPlan plan;
    plan.markers = 4;
    plan.pieces = {{"Enemy", "Enemies", 6, 0.5f, 50}};
    plan.extraObjects = R"({"name": "Voice", "components": [{"type": "VoiceControl", "vornik": {"ref": "Creature"}}]})";
    Build(plan);
    Launch();
    auto owned = std::make_unique<TestMic>();
    mic = owned.get();
    Microphone::Of(*engine).SetFeed(std::move(owned), forced);
    data().micSensPref = micSens;
    data().voiceControl = voicePref;
    data().autoAim = autoAim;
    engine->scenes.LoadSceneNow(1);
    LevelManager& level = *FindWithTag("LevelManager")->GetComponent<LevelManager>();
    EXPECT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
    return level;
  }
  GameDataManager& data() { return *GameManager::Instance()->GameDataManager; }
  Vornik& Creature() { return *engine->world.Find("Creature")->GetComponent<Vornik>(); }
  int VoiceFires() const {
    int n = 0;
    for (auto& e : events)
      if (e["event"] == "voice" && e.contains("action")) ++n;
    return n;
  }

  TestMic* mic = nullptr;
};

TEST_F(VoiceControlTest, AHumRaisesTheHeadAndSilenceLetsItSinkToMinZ) {
  LevelManager& level = EnterWithVoice();
  Frames(30);  // silence first: the head rests at the bottom instead of sweeping
  const float resting = Creature().angle;
  EXPECT_LE(resting, 1.0f);  // minZ 0, less one frame's turn
  mic->Play(Hum(1.0));
  Frames(60);
  const float raised = Creature().angle;
  EXPECT_GT(raised, resting + 20) << "30°/s for a second of humming";
  mic->Play(Silence(1.0));
  Frames(60);
  EXPECT_LT(Creature().angle, raised - 20);
  EXPECT_EQ(level.gameState(), GameState::Charged) << "a hum aims, it does not fire";
  EXPECT_EQ(VoiceFires(), 0);
  // The trace tells the level and the angle four times a second.
  auto voice = EventsNamed("voice");
  ASSERT_GE(voice.size(), 8u);
  EXPECT_TRUE(voice.back().contains("level_db") && voice.back().contains("angle"));
}

TEST_F(VoiceControlTest, AClapFiresOnceAsAReleasedTouchWould) {
  LevelManager& level = EnterWithVoice();
  const int markersBefore = Shots();
  mic->Play(testing::Join({Clap(), Silence(0.03), Clap(), Silence(1.0)}));  // a double clap: one shot
  Frames(20);
  EXPECT_EQ(VoiceFires(), 1);
  EXPECT_EQ(EventsNamed("fire").size(), 1u);
  EXPECT_EQ(level.gameState(), GameState::Aired);
  EXPECT_EQ(Shots(), markersBefore) << "the charge used the marker, the clap only releases";
  Frames(40);
  EXPECT_EQ(EventsNamed("spawn").size(), 1u);
}

TEST_F(VoiceControlTest, TheAutoAimSwitchDecidesWhetherTheVoiceLiftsTheHeadOrOnlyFires) {
  struct Case {
    int autoAim;
    bool sweepsInSilence, humLifts;
  };
  for (const Case& c : {Case{0, false, true}, Case{1, true, false}}) {
    SCOPED_TRACE("autoAim " + std::to_string(c.autoAim));
    events.clear();
    LevelManager& level = EnterWithVoice(true, 60, 1, c.autoAim);
    // Silence: auto aim keeps the automatic sweep (30°/s up from the charge's kick);
    // without it the head rests at minZ.
    Frames(60);
    EXPECT_EQ(Creature().angle > 15, c.sweepsInSilence) << Creature().angle;
    // A hum held while the head sweeps back down: it lifts the head only without auto aim.
    Frames(100);  // auto aim: past maxZ 60 and on the way down
    const float before = Creature().angle;
    mic->Play(Hum(0.5));
    Frames(30);
    EXPECT_EQ(Creature().angle > before, c.humLifts) << before << " -> " << Creature().angle;
    // A clap fires either way.
    mic->Play(testing::Join({Silence(0.3), Clap(), Silence(1.0)}));
    Frames(40);
    EXPECT_EQ(VoiceFires(), 1);
    EXPECT_EQ(level.gameState(), GameState::Aired);
  }
}

TEST_F(VoiceControlTest, RoomNoiseNeitherAimsNorFires) {
  LevelManager& level = EnterWithVoice();
  Frames(30);
  const float resting = Creature().angle;
  mic->Play(RoomNoise(3.0));
  Frames(180);
  EXPECT_LE(Creature().angle, resting + 0.01f);
  EXPECT_EQ(level.gameState(), GameState::Charged);
  EXPECT_LT(EventsNamed("voice").back()["level_db"].get<float>(), -42);
}

TEST_F(VoiceControlTest, AHigherSensitivityMakesAQuieterVoiceAim) {
  for (auto [sensitivity, rises] : {std::pair{60.0f, false}, {100.0f, true}}) {
    events.clear();
    EnterWithVoice(true, sensitivity);
    Frames(30);
    const float resting = Creature().angle;
    mic->Play(Hum(1.0, 0.004f));  // about -51 dB: a quiet voice far from the microphone
    Frames(60);
    EXPECT_EQ(Creature().angle > resting + 20, rises) << "sensitivity " << sensitivity;
  }
}

TEST_F(VoiceControlTest, CaptureStopsWhilePausedAndResumesAfter) {
  EnterWithVoice();
  EXPECT_TRUE(mic->open);
  engine->time.SetTimeScale(0);
  Frames(2);
  EXPECT_FALSE(mic->open);
  engine->time.SetTimeScale(1);
  Frames(2);
  EXPECT_TRUE(mic->open);
  engine->SetApplicationPaused(true);
  Frames(2);
  EXPECT_FALSE(mic->open);
}

TEST_F(VoiceControlTest, WithVoiceControlOffTheLevelPlaysExactlyAsWithoutAMicrophone) {
  auto play = [this](bool withMic) {
    events.clear();
    testing::LevelPlan plan;
    plan.pieces = {{"Enemy", "Enemies", 6, 0.5f, 50}};
    plan.extraObjects = R"({"name": "Voice", "components": [{"type": "VoiceControl", "vornik": {"ref": "Creature"}}]})";
    Build(plan);
    Launch();
    if (withMic) {
      auto owned = std::make_unique<TestMic>();
      owned->Play(testing::Join({Hum(2.0), Clap(), Hum(2.0)}));
      Microphone::Of(*engine).SetFeed(std::move(owned), false);  // present, but the player left voice off
    }
    engine->scenes.LoadSceneNow(1);
    LevelManager& level = *FindWithTag("LevelManager")->GetComponent<LevelManager>();
    TapWhenCharged(level);
    Frames(400);
    std::vector<std::string> lines;
    for (auto& e : events) lines.push_back(e.dump());
    return lines;
  };
  const auto plain = play(false);
  EXPECT_EQ(play(true), plain);
  for (const auto& line : plain) EXPECT_EQ(line.find("\"voice\""), std::string::npos) << line;
}

}  // namespace
}  // namespace vornik
