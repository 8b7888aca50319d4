// Audio: clip definitions and their synthesis, and what audio sources play, mix, mute
// and stop, with and without a sound device.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/limiter.h"
#include "engine/audio/synth.h"
#include "engine/render/presentation_fixture.h"

namespace vornik {
namespace {

using testing::PresentationFixture;

constexpr const char* kClips = R"({"clips": {
  "knock": {"synth": "Knock", "length": 0.2, "frequency": 200},
  "boom": {"synth": "Explosion", "length": 1.0},
  "tick": {"synth": "Click", "length": 0.5, "frequency": 1500, "maxVoices": 2},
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

/// Largest sample magnitude over [from, to) of a clip's samples.
float PeakOf(const std::vector<float>& s, size_t from, size_t to) {
  float m = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::fabs(s[i]));
  return m;
}

// Each sound kind is a real sound at its clip's level: loud enough to hear, below full
// scale, and without a click where it starts or stops (the first and last millisecond
// stay near silence).
TEST(AudioLibraryTest, EverySynthesisedKindIsCleanAtBothEnds) {
  for (size_t k = 0; k < EnumNamesOf(SynthKind{}).size(); ++k) {
    const auto kind = static_cast<SynthKind>(k);
    if (kind == SynthKind::Music) continue;
    SCOPED_TRACE(EnumName(kind));
    AudioClipDef clip;
    clip.synth = kind;
    clip.length = 0.4f;
    clip.volume = 0.7f;
    clip.frequency = 400;
    auto s = Synthesize(clip);
    const size_t ms = kSynthSampleRate / 1000;
    const float peak = PeakOf(s, 0, s.size());
    EXPECT_LE(peak, 0.9f * 0.7f + 1e-4f) << "normalised to the clip's volume";
    EXPECT_GT(peak, 0.4f) << "a fade-in takes the edge off a hard start, no more";
    EXPECT_LT(PeakOf(s, 0, 3), 0.02f);
    EXPECT_LT(PeakOf(s, s.size() - ms / 4, s.size()), 0.02f);
  }
}

// A loop carries the notes that ring past its end over to its start, so that it joins
// without a seam; a sting (loops false) starts from silence and fades out at its end.
TEST(AudioLibraryTest, StingsEndCleanlyWhereLoopsWrapAround) {
  AudioClipDef loop;
  loop.synth = SynthKind::Music;
  loop.tempo = 120;
  loop.stepsPerBeat = 2;
  loop.tracks = {{Instrument::Bell, 0.5f, "C5 E5 G5 C6"}, {Instrument::Horn, 0.3f, "C4 - G3 -"}};
  loop.length = 1;
  AudioClipDef sting = loop;
  sting.loops = false;
  auto l = Synthesize(loop), s = Synthesize(sting);
  ASSERT_EQ(l.size(), s.size());
  EXPECT_GT(PeakOf(l, 0, 1), 0.01f) << "the last notes' tails sound at the loop's start";
  EXPECT_NEAR(l.front(), l.back(), 0.05f) << "the loop joins";
  EXPECT_LT(PeakOf(s, 0, 1), 1e-4f);
  EXPECT_LT(PeakOf(s, s.size() - 20, s.size()), 1e-3f);
  EXPECT_GT(PeakOf(s, s.size() / 2, s.size() * 3 / 4), 0.1f) << "a fade at the end only";
}

TEST(AudioLibraryTest, BadClipsNameFileAndPlace) {
  struct Case {
    const char* file;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"clips": {"a": {"synth": "Hum"}}})", "/audio/bad.json: /clips/a/synth: unknown value \"Hum\""},
      {R"({"clips": {"a": {"synth": "Music", "tracks": [{"notes": "C4 X9"}]}}})",
       "/clips/a/tracks/0/notes: step 2 \"X9\" is not a note"},
      {R"({"clips": {"a": {"file": "gone.wav"}}})", "/clips/a/file: no sound file \"gone.wav\""},
      {R"({"clips": {"a": {"length": 0}}})", "/clips/a/length: a clip needs a positive length"},
      {R"({"clips": {"a": {"maxVoices": 0}}})", "/clips/a/maxVoices: at least one voice is needed"},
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

// The browser opens its sound only at the player's first touch: the music that started
// before then plays on the device when it arrives, at its source's volume; the short
// sounds of before are not replayed late.
TEST_F(AudioSourceTest, ADeviceThatArrivesLateTakesOnTheMusicButNotThePastSounds) {
  f.Frames(1);  // the music starts with no device
  sfx->Play();
  music->PlayOneShot(Clip("boom"));
  FakeDevice device;
  audio->SetDevice(&device);
  ASSERT_EQ(device.voices.size(), 1u) << "only the looping music starts on the device";
  EXPECT_EQ(device.voices[0].clip, "tune");
  EXPECT_TRUE(device.voices[0].loop);
  EXPECT_FLOAT_EQ(device.voices[0].volume, 0.5f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(sfx->isPlaying());
  music->SetMute(true);
  EXPECT_EQ(device.voices[0].volume, 0) << "the carried-on voice still follows its source";
  audio->SetDevice(nullptr);
  EXPECT_FALSE(device.voices[0].playing);
}

// However many pieces break at once, a clip sounds on at most maxVoices voices: each new
// voice beyond that fades out the clip's oldest, while every request is still heard
// (and traced) and other clips are left alone.
TEST_F(AudioSourceTest, AClipSoundsOnAtMostItsVoicesAndANewOneEndsTheOldest) {
  FakeDevice device;
  audio->SetDevice(&device);
  f.Frames(1);  // the music starts: voice 0
  for (int i = 0; i < 4; ++i) (i % 2 ? sfx : music)->PlayOneShot(Clip("tick"));
  EXPECT_EQ(audio->playingCount(*Clip("tick").def), 2);
  EXPECT_FALSE(device.voices[1].playing);
  EXPECT_FALSE(device.voices[2].playing);
  EXPECT_TRUE(device.voices[3].playing);
  EXPECT_TRUE(device.voices[4].playing);
  EXPECT_TRUE(music->isPlaying()) << "the music is another clip";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "tick"), 4);
  audio->SetDevice(nullptr);
  // Without a device the limit holds alike.
  for (int i = 0; i < 5; ++i) sfx->PlayOneShot(Clip("tick"));
  EXPECT_EQ(audio->playingCount(*Clip("tick").def), 2);
}

// Sounds piled up past full scale come out below the ceiling, both channels alike; what
// is quiet enough passes untouched, and the gain comes back once the pile-up is over.
TEST(LimiterTest, APileUpStaysUnderTheCeilingAndTheGainRecovers) {
  const int rate = 1000;
  Limiter limiter(rate, 0.9f, 0.1f);
  std::vector<float> stereo;
  auto add = [&](float seconds, float level) {
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
      float v = level * std::sin(static_cast<float>(stereo.size()) * 0.7f);
      stereo.push_back(v);
      stereo.push_back(-0.5f * v);
    }
  };
  add(0.2f, 0.5f);  // quiet
  add(0.3f, 3.0f);  // three loud sounds at once
  add(1.0f, 0.5f);
  std::vector<float> in = stereo;
  limiter.Process(stereo.data(), stereo.size() / 2, 2);
  for (size_t i = 0; i < stereo.size(); ++i) ASSERT_LE(std::fabs(stereo[i]), 0.9f + 1e-6f) << i;
  for (size_t i = 0; i < 400; ++i) EXPECT_EQ(stereo[i], in[i]) << "quiet: untouched";
  for (size_t f = 400; f < stereo.size() / 2; ++f)
    if (std::fabs(in[2 * f]) > 0.1f) {
      ASSERT_NEAR(stereo[2 * f + 1] / stereo[2 * f], -0.5f, 1e-4f) << "one gain for both";
    }
  EXPECT_GT(limiter.gain(), 0.98f) << "recovered within a second";
}

}  // namespace
}  // namespace vornik
