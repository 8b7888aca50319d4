// Baked sprites and sounds: the bake makes each definition's file once and clears out
// what no definition names; the front-end draws a baked picture exactly as it would
// paint the sprite, paints it when the baked file is missing, damaged or not its own,
// and makes only the textures a scene draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/launch.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/baked_sound.h"
#include "engine/render/baked_sprite.h"
#include "engine/render/content_cache.h"
#include "engine/render/presentation_fixture.h"
#include "engine/render/sprite_library.h"
#include "platform/offscreen.h"
#include "platform/sdl/asset_bake.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/mixer_device.h"
#include "platform/sdl/png_image.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;
using testing::Offscreen;
using testing::PresentationFixture;
using testing::Rgb;
using testing::TempDir;

// A disc with soft edges (partly transparent pixels) and a ring drawn over it; a
// synthesised click.
std::string Sprites(const std::string& discColour) {
  return R"({"sprites": {
    "disc": {"size": [2, 2], "pixelsPerUnit": 24, "layers": [{"shape": "Ellipse", "at": [1, 1], "size": [1.8, 1.8],
             "fill": {"kind": "Radial", "colors": [")" + discColour + R"(", "#203080"]}, "outline": "#101010"}]},
    "ringed": {"base": "disc", "layers": [{"shape": "Ring", "at": [1, 1], "radius": 0.6, "inner": 0.4,
               "fill": {"colors": ["#ffffff"]}, "opacity": 0.5}]}}})";
}
constexpr const char* kSounds = R"({"clips": {"tick": {"synth": "Click", "length": 0.05}}})";

TEST(Bake, EachDefinitionIsBakedOnceAndWhatNoneNamesIsRemoved) {
  TempDir content, baked;
  content.Write("sprites/art.json", Sprites("#e04040"));
  content.Write("audio/sfx.json", kSounds);
  baked.Write("sprites/stale.png", "an old picture");
  baked.Write("notes.txt", "not the baker's");

  BakeReport first = BakeContent(content.str(), baked.path());
  EXPECT_EQ(first.problems, "");
  EXPECT_EQ(first.made, 3);
  EXPECT_EQ(first.removed, 1) << "sprites/stale.png";
  auto sprites = SpriteLibrary::Load(content.str());
  auto clips = AudioLibrary::Load(content.str());
  for (const char* name : {"disc", "ringed"})
    EXPECT_TRUE(fs::is_regular_file(baked.path() / BakedSpriteFile(*sprites->Find(name)))) << name;
  EXPECT_TRUE(fs::is_regular_file(baked.path() / BakedSoundFile(*clips->Find("tick"))));
  EXPECT_FALSE(fs::exists(baked.path() / "sprites/stale.png"));
  EXPECT_TRUE(fs::exists(baked.path() / "notes.txt")) << "only the baker's folders are cleared";

  BakeReport again = BakeContent(content.str(), baked.path());
  EXPECT_EQ(again.made, 0);
  EXPECT_EQ(again.kept, 3);
  EXPECT_EQ(again.removed, 0);

  // The base's colour changes both sprites' pictures; the sound stays.
  content.Write("sprites/art.json", Sprites("#40e040"));
  BakeReport changed = BakeContent(content.str(), baked.path());
  EXPECT_EQ(changed.problems, "");
  EXPECT_EQ(changed.made, 2);
  EXPECT_EQ(changed.kept, 1);
  EXPECT_EQ(changed.removed, 2);
}

TEST(Bake, AContentErrorIsNamedAndNothingIsWrittenOrRemoved) {
  TempDir content, baked;
  content.Write("sprites/art.json", Sprites("#e04040"));
  content.Write("sprites/broken.json", R"({"sprites": {"odd": {"size": [0, 1], "layers": []}}})");
  baked.Write("sprites/old.png", "kept until a good bake");
  BakeReport r = BakeContent(content.str(), baked.path());
  EXPECT_NE(r.problems.find("sprites/broken.json"), std::string::npos) << r.problems;
  EXPECT_NE(r.problems.find("/sprites/odd/size"), std::string::npos) << r.problems;
  EXPECT_EQ(r.made, 0);
  EXPECT_TRUE(fs::exists(baked.path() / "sprites/old.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(baked.path() / "sprites"), fs::directory_iterator()), 1);
}

// The pixels of the two sprites drawn side by side, with the textures made from
// `bakedDir` (empty: painted), and what the presenter says of them.
struct Drawn {
  std::vector<Uint32> pixels;
  int baked = 0;
  int painted = 0;
  std::string problems;
};

Drawn DrawBoth(PresentationFixture& f, const std::string& bakedDir) {
  Offscreen out(480, 270);
  FramePresenter presenter(out.renderer, f.engine, bakedDir);
  EXPECT_EQ(presenter.Prepare(), "");
  presenter.Draw(out.Full());
  return {out.Pixels(), presenter.sprites().baked(), presenter.sprites().painted(), presenter.TakeProblems()};
}

TEST(BakedSprites, ABakedPictureDrawsAsThePaintedSpriteAndABadOneIsPaintedAndNamed) {
  PresentationFixture f;
  f.content.Write("sprites/art.json", Sprites("#e04040"));
  ASSERT_EQ(f.LoadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "A", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [400, 400]},
         {"type": "Image", "sprite": "disc"}]},
      {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [400, 400]},
         {"type": "Image", "sprite": "ringed"}]}]}])"),
            "");
  f.Frames(1);
  const Drawn painted = DrawBoth(f, "");
  ASSERT_EQ(painted.painted, 2);

  TempDir good;
  ASSERT_EQ(BakeContent(f.content.str(), good.path()).problems, "");
  const Drawn baked = DrawBoth(f, good.str());
  EXPECT_EQ(baked.baked, 2);
  EXPECT_EQ(baked.painted, 0);
  EXPECT_EQ(baked.problems, "");
  EXPECT_EQ(baked.pixels, painted.pixels) << "the baked pictures are the painted pixels";

  const SpriteLibrary& lib = SpriteLibrary::For(f.content.str());
  const std::string discFile = BakedSpriteFile(*lib.Find("disc"));
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> spoil;  // done to a good bake of both
    int baked;
    const char* problem;  // in the message, with the file's path; "" for none
  };
  const std::vector<Case> cases{
      {"the disc's picture missing", [&](const TempDir& d) { fs::remove(d.path() / discFile); }, 1, ""},
      {"the disc's picture damaged", [&](const TempDir& d) { d.Write(discFile, "\x89PNG not really"); }, 1,
       "painting sprite \"disc\" instead"},
      {"a picture of another size in the disc's place",
       [&](const TempDir& d) {
         RgbaImage small;
         small.width = small.height = 3;
         small.pixels.assign(3 * 3 * 4, 200);
         Result<Bytes> png = EncodePng(small);
         ASSERT_TRUE(png) << png.ErrorMessage();
         ASSERT_TRUE(WriteFileAtomic(d.path() / discFile, *png));
       },
       1, "a picture of 3x3, not the 48x48 of sprite \"disc\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(BakeContent(f.content.str(), dir.path()).problems, "");
    c.spoil(dir);
    const Drawn d = DrawBoth(f, dir.str());
    EXPECT_EQ(d.baked, c.baked);
    EXPECT_EQ(d.painted, 2 - c.baked);
    EXPECT_EQ(d.pixels, painted.pixels);
    if (*c.problem) {
      EXPECT_NE(d.problems.find(c.problem), std::string::npos) << d.problems;
      EXPECT_NE(d.problems.find(dir.str() + "/sprites/"), std::string::npos) << d.problems;
    } else {
      EXPECT_EQ(d.problems, "");
    }
  }
}

// A definition changed while the game runs (a live reload) is painted afresh: its old
// baked picture is not its picture any more.
TEST(BakedSprites, ASpriteRedefinedWhileRunningIsPaintedNotTakenFromTheOldBake) {
  PresentationFixture f;
  f.content.Write("sprites/art.json", Sprites("#e04040"));
  ASSERT_EQ(f.LoadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [600, 600]},
         {"type": "Image", "sprite": "disc"}]}]}])"),
            "");
  TempDir baked;
  ASSERT_EQ(BakeContent(f.content.str(), baked.path()).problems, "");
  Offscreen out(480, 270);
  FramePresenter presenter(out.renderer, f.engine, baked.str());
  presenter.Prepare();
  f.Frames(1);
  presenter.Draw(out.Full());
  EXPECT_EQ(presenter.sprites().baked(), 1);
  const Rgb before = out.At(240, 135);

  f.content.Write("sprites/art.json", Sprites("#40e040"));
  ReplaceCachedLibrary<SpriteLibrary>(f.content.str(), SpriteLibrary::Load(f.content.str()));
  f.engine.scenes.LoadSceneNow(0);
  f.Frames(1);
  presenter.Draw(out.Full());
  EXPECT_EQ(presenter.sprites().baked(), 1);
  EXPECT_EQ(presenter.sprites().painted(), 1);
  const Rgb after = out.At(240, 135);
  // The disc's red part turned green.
  EXPECT_LT(after.r, before.r - 20);
  EXPECT_GT(after.g, before.g + 20);
}

// The shipped menu draws from the build's bake alone and never makes the snow
// backdrop (the largest sprites of all), nor any sprite it does not show.
TEST(BakedSprites, TheShippedMenuDrawsOnlyItsOwnSpritesAllFromTheBuildsBake) {
  TempDir data;
  Engine engine;
  engine.logToStderr = false;
  engine.application.dataDirectoryOverride = data.str();
  LaunchGame(engine, VORNIK_SOURCE_CONTENT, LaunchPoint{});
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
  Offscreen out(480, 270);
  FramePresenter presenter(out.renderer, engine, VORNIK_BINARY_DIR "/baked");
  presenter.Prepare();
  presenter.Draw(out.Full());
  EXPECT_EQ(presenter.TakeProblems(), "");
  EXPECT_EQ(presenter.sprites().painted(), 0) << "the build baked every sprite the menu shows";
  EXPECT_GT(presenter.sprites().baked(), 0);
  const SpriteLibrary& lib = SpriteLibrary::For(VORNIK_SOURCE_CONTENT);
  EXPECT_LT(presenter.sprites().baked(), static_cast<int>(lib.all().size()) / 3);
  int snow = 0;
  for (const auto& [name, def] : lib.all()) {
    if (def.file.find("backdrop_snow") == std::string::npos) continue;
    ++snow;
    EXPECT_FALSE(presenter.sprites().Holds(&def)) << name;
  }
  EXPECT_GT(snow, 0) << "the snow backdrop's sprites are where the test looks";
}

// A clip is made ready when first played: from its baked sound when the folder has
// it, synthesised (and the damaged file named) otherwise.
TEST(BakedSounds, AClipIsLoadedWhenFirstPlayedAndABadBakedSoundIsSynthesised) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir content;
  content.Write("audio/sfx.json", kSounds);
  const AudioClipDef& tick = *AudioLibrary::For(content.str()).Find("tick");
  struct Case {
    const char* what;
    const char* bakedFile;  // written over the good bake; null: left as baked
    int baked;
    bool problem;
  };
  for (const Case& c : {Case{"baked", nullptr, 1, false}, Case{"damaged", "RIFF....", 0, true}}) {
    SCOPED_TRACE(c.what);
    TempDir baked;
    ASSERT_EQ(BakeContent(content.str(), baked.path()).problems, "");
    if (c.bakedFile) baked.Write(BakedSoundFile(tick), c.bakedFile);
    MixerDevice mixer;
    ASSERT_TRUE(mixer.ok()) << mixer.error();
    mixer.Use(content.str(), baked.path());
    EXPECT_EQ(mixer.baked() + mixer.synthesised(), 0) << "nothing is made before it is played";
    EXPECT_GE(mixer.Start(tick, 1, false), 0);
    mixer.Start(tick, 1, false);  // made once
    EXPECT_EQ(mixer.baked(), c.baked);
    EXPECT_EQ(mixer.synthesised(), 1 - c.baked);
    const std::string problems = mixer.TakeProblems();
    EXPECT_EQ(problems.find(baked.str()) != std::string::npos, c.problem) << problems;
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace vornik
