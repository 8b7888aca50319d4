// The title screen: the music player follows the stored mute choice and stores the
// toggle's changes; the creature and its three companions walk back and forth, each walk
// from fixed start places at one shared speed of 2, 3 or 4 units per second.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/game_data_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/toggle.h"
#include "menu_fixture.h"
#include "ui/landing_music_box.h"

namespace vornik {
namespace {

using testing::CatalogueLevel;
using testing::MenuFixture;

/// The music player with its toggle, wired as in the menu, and the four walkers, placed
/// away from their start places so that the first placement shows.
const std::string kTitle = R"(
  {"name": "Music", "components": [{"type": "AudioSource", "loop": true},
     {"type": "LandingMusicBox", "muteMusictg": {"ref": "MusicToggle"}}]},
  {"name": "MusicToggle", "components": [{"type": "Toggle", "onValueChanged": {"target": {"ref": "Music"},
     "component": "LandingMusicBox", "handler": "MuteMusic", "arg": "self"}}]},
  {"name": "Creature", "transform": {"position": [1, 1]}, "components": [{"type": "SpriteRenderer"},
     {"type": "Rigidbody2D", "bodyType": "Kinematic"},
     {"type": "LandingBGCuties", "cutieG": {"ref": "G"}, "cutieY": {"ref": "Y"}, "cutieP": {"ref": "P"},
      "sr": {"ref": "Creature"}}]},
  {"name": "G", "transform": {"position": [2, 1]}, "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]},
  {"name": "Y", "transform": {"position": [3, 1]}, "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]},
  {"name": "P", "transform": {"position": [4, 1]}, "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]})";

class TitleScreenTest : public ::testing::Test {
 protected:
  void Launch() {
    f.LaunchMenu(std::vector<CatalogueLevel>(1), 0, 0, kTitle);
    f.Frames(1);
  }
  void Relaunch() {
    f.Launch();
    f.Frames(1);
  }
  GameDataManager& data() const { return *GameManager::Instance()->GameDataManager; }
  size_t PrefsWrites() const { return f.EventsNamed("prefs").size(); }

  MenuFixture f;
};

TEST_F(TitleScreenTest, TheMusicStartsMutedWithTheToggleOnExactlyWhenTheStoredChoiceIsOne) {
  for (int stored : {0, 1, 2, -1}) {
    SCOPED_TRACE(stored);
    Launch();
    data().muteMusic = stored;
    data().SavePrefs();
    f.events.clear();
    Relaunch();
    EXPECT_EQ(f.Get<AudioSource>("Music")->mute, stored == 1);
    EXPECT_EQ(f.Get<Toggle>("MusicToggle")->isOn, stored == 1);
    EXPECT_EQ(PrefsWrites(), 0u);  // showing the stored choice changes nothing
    EXPECT_EQ(data().muteMusic, stored);
  }
}

TEST_F(TitleScreenTest, TheToggleMutesAndUnmutesAndStoresEachChoice) {
  Launch();
  Toggle& toggle = *f.Get<Toggle>("MusicToggle");
  AudioSource& player = *f.Get<AudioSource>("Music");
  ASSERT_FALSE(toggle.isOn);
  f.events.clear();
  toggle.OnClick();
  EXPECT_EQ(data().muteMusic, 1);
  EXPECT_TRUE(player.mute);
  EXPECT_EQ(PrefsWrites(), 1u);
  Relaunch();  // stored on disk, not only in memory
  EXPECT_EQ(data().muteMusic, 1);
  EXPECT_TRUE(f.Get<AudioSource>("Music")->mute);

  Toggle& again = *f.Get<Toggle>("MusicToggle");
  ASSERT_TRUE(again.isOn);
  f.events.clear();
  again.OnClick();
  EXPECT_EQ(data().muteMusic, 0);
  EXPECT_FALSE(f.Get<AudioSource>("Music")->mute);
  EXPECT_EQ(PrefsWrites(), 1u);
  Relaunch();
  EXPECT_EQ(data().muteMusic, 0);
}

/// What one frame showed of the four walkers.
struct Frame {
  Vec2 pos[4];
  Vec2 vel[4];
  bool mirrored;
};

TEST_F(TitleScreenTest, WalksAlternateFromFixedPlacesAtOneSharedSpeedOfTwoToFour) {
  Launch();
  const char* names[4] = {"Creature", "G", "Y", "P"};
  std::vector<Frame> frames;
  auto record = [&] {
    Frame fr{};
    for (int i = 0; i < 4; ++i) {
      Vec3 p = f.Find(names[i])->transform().position();
      fr.pos[i] = {p.x, p.y};
      fr.vel[i] = f.Get<Rigidbody2D>(names[i])->velocity();
    }
    fr.mirrored = f.Get<SpriteRenderer>("Creature")->flipX;
    frames.push_back(fr);
  };
  record();  // the frame in which the first walk began
  for (int i = 0; i < 60 * 200; ++i) {  // long enough for four walks at the slowest speed
    f.Frames(1);
    record();
  }

  // A walk begins where the creature jumps to a start place (a frame moves it by 4/60 at most).
  std::vector<size_t> starts = {0};
  for (size_t i = 1; i < frames.size(); ++i)
    if (std::abs(frames[i].pos[0].x - frames[i - 1].pos[0].x) > 0.5f) starts.push_back(i);
  ASSERT_GE(starts.size(), 5u);  // at least two walks each way, and the start of one more

  const Vec2 right[4] = {{-10.62f, -2.08f}, {0.4099998f, -3.25f}, {-2.6f, -3.25f}, {-5.32f, -3.25f}};
  const Vec2 left[4] = {{46.24f, -2.08f}, {35.48539f, -3.25f}, {38.20541f, -3.25f}, {41.21543f, -3.25f}};
  std::set<float> speeds;
  for (size_t w = 0; w + 1 < starts.size(); ++w) {
    SCOPED_TRACE("walk " + std::to_string(w));
    const bool toRight = w % 2 == 0;
    const Frame& first = frames[starts[w]];
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(first.pos[i].x, (toRight ? right : left)[i].x, 1e-4) << names[i];
      EXPECT_NEAR(first.pos[i].y, (toRight ? right : left)[i].y, 1e-4) << names[i];
    }
    // From the walk's second frame on, every body moves at the walk's one speed, also
    // through the wait after the mark.
    const float vx = frames[starts[w] + 2].vel[0].x;
    EXPECT_TRUE(vx == (toRight ? 1.f : -1.f) * std::abs(vx)) << vx;
    speeds.insert(std::abs(vx));
    for (size_t k = starts[w] + 2; k < starts[w + 1]; ++k) {
      const Frame& fr = frames[k];
      ASSERT_EQ(fr.mirrored, !toRight) << "frame " << k;
      for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(fr.vel[i].x, vx) << names[i] << " frame " << k;
        ASSERT_EQ(fr.vel[i].y, 0) << names[i] << " frame " << k;
      }
    }
    // The next walk starts 5 s after the creature passed the mark.
    size_t passed = starts[w];
    while (passed < starts[w + 1] && (toRight ? frames[passed].pos[0].x <= 27 : frames[passed].pos[0].x >= -5))
      ++passed;
    ASSERT_LT(passed, starts[w + 1]);
    EXPECT_NEAR((starts[w + 1] - passed) / 60.0, 5.0, 3.0 / 60);
  }
  for (float s : speeds) EXPECT_TRUE(s == 2 || s == 3 || s == 4) << s;
}

}  // namespace
}  // namespace vornik
