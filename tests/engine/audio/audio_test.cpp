// Audio: clip definitions and their synthesis, and what audio sources play, mix, mute
// and stop, with and without a sound device.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/render/presentation_fixture.h"

namespace vornik {
namespace {

using testing::PresentationFixture;

constexpr const char* kClips = R"({"clips": {
  "knock": {"synth": "Knock", "length": 0.2, "frequency": 200},
  "boom": {"synth": "Explosion", "length": 1.0},
  "tune": {"synth": "Music", "tempo": 120, "stepsPerBeat": 2, "tracks": [
    {"instrument": "Lead", "notes": "C5 - E5 G5"}, {"instrument": "Drums", "notes": "k . s . h h k ."}]}
}})";

/// Records what the game asks of the sound device.
class FakeDevice : public AudioDevice {
 public:
  int Start(const AudioClipDef& clip, float volume, bool loop) override {
    voices[next] = {clip.name, volume, loop, true};
    return next++;
  }
  void Stop(int h) override { voices[h].playing = false; }
  void SetVolume(int h, float v) override { voices[h].volume = v; }
  bool IsPlaying(int h) const override { return voices.at(h).playing; }
  void PauseAll(bool) override {}
  struct V {
    std::string clip;
    float volume;
    bool loop, playing;
  };
  std::map<int, V> voices;
  int next = 0;
};

TEST(AudioLibraryTest, ClipsLoadAndSynthesiseTheSameSamplesEveryTime) {
  testing::TempDir dir;
  dir.Write("audio/sfx.json", kClips);
  auto lib = AudioLibrary::Load(dir.str());
  const AudioClipDef* tune = lib->Find("tune");
  ASSERT_NE(tune, nullptr);
  EXPECT_NEAR(tune->length, 8 * 0.25f, 1e-5f) << "music lasts as long as its longest track";
  auto a = Synthesize(*lib->Find("knock"));
  EXPECT_EQ(a.size(), static_cast<size_t>(0.2f * kSynthSampleRate));
  EXPECT_EQ(a, Synthesize(*lib->Find("knock")));
  float peak = 0;
  for (float v : Synthesize(*lib->Find("boom"))) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.5f);
  EXPECT_LE(peak, 1.0f);
  EXPECT_NEAR(NoteFrequency("A4"), 440, 1e-3f);
  EXPECT_NEAR(NoteFrequency("C#5"), 554.365f, 1e-2f);
  EXPECT_EQ(NoteFrequency("H2"), 0);
}

TEST(AudioLibraryTest, BadClipsNameFileAndPlace) {
  struct Case {
    const char* file;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"clips": {"a": {"synth": "Hum"}}})", "content/audio/bad.json: /clips/a/synth: unknown value \"Hum\""},
      {R"({"clips": {"a": {"synth": "Music", "tracks": [{"notes": "C4 X9"}]}}})",
       "/clips/a/tracks/0/notes: step 2 \"X9\" is not a note"},
      {R"({"clips": {"a": {"file": "gone.wav"}}})", "/clips/a/file: no sound file \"gone.wav\""},
      {R"({"clips": {"a": {"length": 0}}})", "/clips/a/length: a clip needs a positive length"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    dir.Write("audio/bad.json", c.file);
    std::string err;
    try {
      AudioLibrary::Load(dir.str());
    } catch (const ContentError& e) {
      err = e.what();
    }
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
  }
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.content.Write("audio/sfx.json", kClips);
    ASSERT_EQ(f.LoadScene(R"([{"name": "Music", "components": [{"type": "AudioSource", "clip": "tune", "loop": true,
                                 "playOnAwake": true, "volume": 0.5}]},
                              {"name": "Sfx", "components": [{"type": "AudioSource", "clip": "knock"}]}])"), "");
    audio = &AudioSystem::Of(f.engine);
    audio->AddPlayListener([this](const AudioSystem::PlayEvent& e) { heard.push_back(e.clip->name); });
    music = f.Get<AudioSource>("Music");
    sfx = f.Get<AudioSource>("Sfx");
  }
  AudioClipRef Clip(const std::string& name) { return {AudioLibrary::For(f.content.str()).Find(name)}; }

  PresentationFixture f;
  AudioSystem* audio = nullptr;
  AudioSource* music = nullptr;
  AudioSource* sfx = nullptr;
  std::vector<std::string> heard;
};

TEST_F(AudioSourceTest, OneShotsMixOverWhatPlaysAndEndOnTheRealClock) {
  f.Frames(1);
  EXPECT_TRUE(music->isPlaying());
  music->PlayOneShot(Clip("knock"));
  music->PlayOneShot(Clip("boom"));
  EXPECT_TRUE(music->isPlaying()) << "a one-shot stops nothing";
  EXPECT_EQ(audio->playingCount(), 3);
  sfx->Play();
  f.engine.time.SetTimeScale(0);  // paused game: sounds still run out
  f.Frames(15);
  EXPECT_FALSE(sfx->isPlaying());
  EXPECT_EQ(audio->playingCount(), 2);
  f.Frames(50);
  EXPECT_EQ(audio->playingCount(), 1) << "only the looping music is left";
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(heard, (std::vector<std::string>{"tune", "knock", "boom", "knock"}));
}

TEST_F(AudioSourceTest, MuteSilencesEverythingTheSourcePlaysAndDestroyingStopsIt) {
  FakeDevice device;
  audio->SetDevice(&device);
  f.Frames(1);
  ASSERT_EQ(device.voices.size(), 1u);
  EXPECT_FLOAT_EQ(device.voices[0].volume, 0.5f);
  EXPECT_TRUE(device.voices[0].loop);
  music->PlayOneShot(Clip("boom"), 0.8f);
  EXPECT_FLOAT_EQ(device.voices[1].volume, 0.4f);
  music->mute = true;  // set directly, as game code may
  f.Frames(1);
  EXPECT_EQ(device.voices[0].volume, 0);
  EXPECT_EQ(device.voices[1].volume, 0);
  music->PlayOneShot(Clip("knock"));
  EXPECT_EQ(device.voices[2].volume, 0) << "a muted source starts silent";
  music->SetMute(false);
  EXPECT_FLOAT_EQ(device.voices[0].volume, 0.5f);
  music->Play();  // restarts: the old main voice stops, the one-shots go on
  EXPECT_FALSE(device.voices[0].playing);
  EXPECT_TRUE(device.voices[1].playing);
  Destroy(f.Find("Music"));
  f.Frames(1);
  for (auto& [h, v] : device.voices) EXPECT_FALSE(v.playing) << v.clip;
  audio->SetDevice(nullptr);
}

}  // namespace
}  // namespace vornik
