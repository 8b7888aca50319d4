// The settings dialog's voice part on the shipped menu: the switch turns voice control
// on only where a microphone exists (the no-microphone notice otherwise), the choice
// and the sensitivity are stored and shown again when the dialog next opens.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "engine/audio/microphone.h"
#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "platform/headless/headless_runner.h"
#include "support/object_path.h"
#include "support/temp_dir.h"
#include "support/widget_touch.h"

namespace vornik {
namespace {

class FakeMic : public MicrophoneFeed {
 public:
  explicit FakeMic(bool present) : present_(present) {}
  bool Open() override { return present_; }
  void Close() override {}
  void Read(double, std::vector<float>&) override {}
  int sampleRate() const override { return 16000; }

 private:
  bool present_;
};

/// A browser's microphone: each check answers Checking for `waits` calls (the
/// permission prompt, the first second of listening), then `answer` once.
class WaitingMic : public FakeMic {
 public:
  WaitingMic(int waits, MicrophoneCheck answer) : FakeMic(answer == MicrophoneCheck::Live), waits_(waits), answer_(answer) {}
  MicrophoneCheck Check() override {
    ++checks;
    if (left_ < 0) left_ = waits_;
    if (left_-- > 0) return MicrophoneCheck::Checking;
    left_ = -1;
    return answer_;
  }
  int checks = 0;

 private:
  int waits_;
  MicrophoneCheck answer_;
  int left_ = -1;
};

class VoiceSettingsTest : public ::testing::Test {
 protected:
  void Launch(bool micPresent) { Launch(std::make_unique<FakeMic>(micPresent)); }
  void Launch(std::unique_ptr<MicrophoneFeed> mic) {
    runner.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = dataDir->str();
    engine->trace.AddListener([this](const nlohmann::ordered_json& e) { prefsWrites += e["event"] == "prefs"; });
    Microphone::Of(*engine).SetFeed(std::move(mic), false);
    LaunchGame(*engine, VORNIK_SOURCE_CONTENT, {});
    runner = std::make_unique<HeadlessRunner>(*engine);
    runner->Step();
  }
  GameObject* Find(const std::string& path) { return testing::FindAnyByPath(*engine, path); }
  void OpenSettings() {
    Find("Canvas/SettingsPanel")->SetActive(true);
    runner->Step();
  }
  Toggle& VoiceToggle() { return *Find("Canvas/SettingsPanel/Box/VoiceToggle")->GetComponent<Toggle>(); }
  Slider& MicSlider() { return *Find("Canvas/SettingsPanel/Box/MicSensSlider")->GetComponent<Slider>(); }
  GameDataManager& data() { return *GameManager::Instance()->GameDataManager; }

  // Held by pointer so that a test can swap in an empty directory; declared first, so it outlives
  // the engine and runner at teardown.
  std::unique_ptr<testing::TempDir> dataDir = std::make_unique<testing::TempDir>();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
  // Runs on across launches, so tests compare it with an earlier reading, not with zero.
  int prefsWrites = 0;
};

TEST_F(VoiceSettingsTest, TheSwitchTurnsVoiceOnOnlyWhereAMicrophoneExists) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "with a microphone" : "without one");
    // The engine is dropped before its directory is replaced; the fresh one keeps the first
    // round's stored choice out of the second.
    runner.reset();
    engine.reset();
    dataDir = std::make_unique<testing::TempDir>();
    Launch(present);
    OpenSettings();
    EXPECT_FALSE(VoiceToggle().isOn) << "off unless the player turns it on";
    ASSERT_TRUE(testing::TapWidget(*engine, *runner, Find("Canvas/SettingsPanel/Box/VoiceToggle")));
    EXPECT_EQ(VoiceToggle().isOn, present);
    EXPECT_EQ(data().voiceControl, present ? 1 : 0);
    EXPECT_EQ(Find("Canvas/NoMicPopup")->activeSelf(), !present);
    // A new launch shows what was stored.
    Launch(present);
    EXPECT_EQ(data().voiceControl, present ? 1 : 0);
    OpenSettings();
    EXPECT_EQ(VoiceToggle().isOn, present);
  }
}

// In a browser the answer comes later: the switch shows on while the page asks and
// listens, voice control is stored only once sound arrives, and a refusal (or a silent
// or missing microphone) turns the switch back off with the notice. Closing the dialog
// before the answer leaves it off.
TEST_F(VoiceSettingsTest, TheSwitchWaitsForTheBrowsersAnswerBeforeVoiceControlIsOn) {
  struct Case {
    const char* what;
    MicrophoneCheck answer;
    bool closeEarly;
    bool on;
  };
  const Case cases[] = {{"sound arrives", MicrophoneCheck::Live, false, true},
                        {"refused, missing or silent", MicrophoneCheck::Missing, false, false},
                        {"the dialog closes first", MicrophoneCheck::Live, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dataDir = std::make_unique<testing::TempDir>();
    auto owned = std::make_unique<WaitingMic>(20, c.answer);
    WaitingMic* mic = owned.get();
    Launch(std::move(owned));
    OpenSettings();
    const int writesBefore = prefsWrites;
    ASSERT_TRUE(testing::TapWidget(*engine, *runner, Find("Canvas/SettingsPanel/Box/VoiceToggle")));
    EXPECT_TRUE(VoiceToggle().isOn) << "the switch shows on while the answer is awaited";
    EXPECT_EQ(data().voiceControl, 0) << "nothing is on before sound arrives";
    EXPECT_EQ(prefsWrites, writesBefore);
    if (c.closeEarly) Find("Canvas/SettingsPanel")->SetActive(false);
    for (int i = 0; i < 30; ++i) runner->Step();
    EXPECT_EQ(data().voiceControl, c.on ? 1 : 0);
    EXPECT_EQ(VoiceToggle().isOn, c.on);
    EXPECT_EQ(Find("Canvas/NoMicPopup")->activeSelf(), !c.on && !c.closeEarly);
    EXPECT_EQ(prefsWrites, writesBefore + (c.on ? 1 : 0));
    const int checks = mic->checks;
    for (int i = 0; i < 5; ++i) runner->Step();
    EXPECT_EQ(mic->checks, checks) << "the answer ends the checking";
  }
}

TEST_F(VoiceSettingsTest, TheSensitivityIsKeptAtOnceAndWrittenWhenTheDialogCloses) {
  Launch(true);
  OpenSettings();
  EXPECT_FLOAT_EQ(MicSlider().value, 60) << "the stored default";
  const int writesBefore = prefsWrites;
  // Three changes stand for one drag: memory must hold the last, 85, while the write count moves
  // only on closing, and then by one.
  for (float v : {70.0f, 80.0f, 85.0f}) MicSlider().SetValue(v);  // a drag
  EXPECT_FLOAT_EQ(data().micSensPref, 85);
  EXPECT_EQ(prefsWrites, writesBefore) << "no write per step of a drag";
  Find("Canvas/SettingsPanel")->SetActive(false);
  EXPECT_EQ(prefsWrites, writesBefore + 1);
  Launch(true);
  OpenSettings();
  EXPECT_FLOAT_EQ(MicSlider().value, 85);
}

}  // namespace
}  // namespace vornik
