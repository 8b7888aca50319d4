// Sprite definitions (loading, bases, errors), the painting of generated sprites, and
// sprite fields in scenes.
#include <gtest/gtest.h>

#include "engine/render/presentation_fixture.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_raster.h"
#include "engine/render/sprite_renderer.h"

namespace vornik {
namespace {

using testing::PresentationFixture;
using testing::TempDir;

// The plank covers 2 by 0.5 units at 32 pixels per unit, so it paints as 64 by 16 pixels; the ball
// comes out as 32 by 32 and the pane as 16 by 64. The cracked plank gives only its base and its
// cracks, so whatever else it shows must have come from the plank.
constexpr const char* kSprites = R"({"sprites": {
  "plank": {"size": [2, 0.5], "pixelsPerUnit": 32, "layers": [
    {"shape": "Rect", "fill": {"kind": "Wood", "colors": ["#9c6a35", "#6b4420"]}, "outline": "#301800", "outlineWidth": 0.05}]},
  "plank_cracked": {"base": "plank", "cracks": {"count": 4, "seed": 2}},
  "ball": {"size": [1, 1], "pixelsPerUnit": 32, "layers": [{"shape": "Ellipse", "fill": {"colors": ["#ff0000"]}}]},
  "pane": {"size": [0.5, 2], "pixelsPerUnit": 32, "layers": [{"shape": "Rect", "fill": {"kind": "Glass"}}]}
}})";

// Loads the text as the sole sprite file of a fresh directory and returns the message of the
// ContentError. A load that succeeds gives an empty string, in which no expected text can be
// found, so a definition wrongly accepted fails the test as well.
std::string LoadError(const std::string& file) {
  TempDir dir;
  dir.Write("sprites/bad.json", file);
  try {
    SpriteLibrary::Load(dir.str());
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(SpriteLibraryTest, DerivedSpritesTakeTheirBaseAndReplaceWhatTheyGive) {
  TempDir dir;
  dir.Write("sprites/pieces.json", kSprites);
  auto lib = SpriteLibrary::Load(dir.str());
  const SpriteDef* cracked = lib->Find("plank_cracked");
  ASSERT_NE(cracked, nullptr);
  EXPECT_EQ(cracked->size, (Vec2{2, 0.5f}));
  ASSERT_EQ(cracked->layers.size(), 1u);
  EXPECT_EQ(cracked->layers[0].fill.kind, FillKind::Wood);
  EXPECT_EQ(cracked->cracks.count, 4);
  // The derived sprite's cracks must not leak back into the base it was copied from.
  EXPECT_EQ(lib->Find("plank")->cracks.count, 0);
  EXPECT_EQ(cracked->PixelWidth(), 64);
  EXPECT_EQ(cracked->PixelHeight(), 16);
}

TEST(SpriteLibraryTest, BadDefinitionsNameFileAndPlace) {
  struct Case {
    const char* file;
    const char* expected;
  };
  // Each expected text is a part of the message. The first and last cases include the file name,
  // the others mainly the path inside the JSON, in which list entries count from 0. Each faulty
  // sprite is otherwise complete enough for the intended error to be the one reported: both
  // sprites of the cycle have layers of their own, for example.
  const Case cases[] = {
      {R"({"sprites": {"a": {"base": "nope"}}})", "/sprites/bad.json: /sprites/a/base: unknown sprite \"nope\""},
      {R"({"sprites": {"a": {"base": "b", "layers": [{}]}, "b": {"base": "a", "layers": [{}]}}})", "(a cycle)"},
      {R"({"sprites": {"a": {"layers": [{"shape": "Blob"}]}}})", "/sprites/a/layers/0/shape: unknown value \"Blob\""},
      {R"({"sprites": {"a": {"layers": [{"fill": {"colors": ["red"]}}]}}})", "/sprites/a/layers/0/fill/colors/0: expected a colour"},
      {R"({"sprites": {"a": {"layers": [{"shape": "Polygon", "points": [[0, 0], [1, 1]]}]}}})", "/sprites/a/layers/0/points: a polygon needs 3"},
      {R"({"sprites": {"a": {"size": [0, 1], "layers": [{}]}}})", "/sprites/a/size: a sprite needs a positive"},
      {R"({"sprites": {"a": {}}})", "/sprites/a: a sprite needs \"layers\" or an \"image\""},
      {R"({"sprites": {"a": {"image": "missing.png"}}})", "/sprites/a/image: no image file \"missing.png\""},
      {R"({"sprites": {"a": {"layers": [{}], "colour": 1}}})", "/sprites/a/colour: unknown field"},
      {R"({"pictures": {}})", "/sprites/bad.json: /: expected {\"sprites\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_NE(LoadError(c.file).find(c.expected), std::string::npos) << LoadError(c.file);
  }
}

TEST(SpriteLibraryTest, ANameDefinedInTwoFilesNamesBothAndEveryFileIsChecked) {
  TempDir dir;
  dir.Write("sprites/a.json", R"({"sprites": {"ball": {"layers": [{}]}}})");
  // This file has two faults, the repeated name and the extra key, and the next has a third. All
  // three must arrive in one exception, so the loader may not stop at the first fault or the first
  // faulty file.
  dir.Write("sprites/b.json", R"({"sprites": {"ball": {"layers": [{}]}}, "extra": 1})");
  dir.Write("sprites/c.json", R"({"sprites": {"odd": 3}})");
  std::string err;
  try {
    SpriteLibrary::Load(dir.str());
  } catch (const ContentError& e) {
    err = e.what();
  }
  EXPECT_NE(err.find(dir.str() + "/sprites/b.json: /sprites/ball: sprite \"ball\" is also defined in " + dir.str() +
                     "/sprites/a.json"),
            std::string::npos) << err;
  EXPECT_NE(err.find("/sprites/b.json: /extra: unknown key"), std::string::npos) << err;
  EXPECT_NE(err.find("/sprites/c.json: /sprites/odd: expected a sprite description"), std::string::npos) << err;
}

TEST(SpriteRasterTest, ShapesCoverWhatTheyDescribeAndPaintTheSameEveryTime) {
  TempDir dir;
  dir.Write("sprites/pieces.json", kSprites);
  auto lib = SpriteLibrary::Load(dir.str());

  RgbaImage ball = RasterizeSprite(*lib->Find("ball"));
  // The circle has a radius of 16 pixels. The corner lies about 22 pixels from the centre and
  // stays clear, while the pixel at (16, 0) is only partly covered where the curve touches the top
  // border.
  ASSERT_EQ(ball.width, 32);
  EXPECT_EQ(ball.At(16, 16)[3], 255);  // centre: opaque
  EXPECT_EQ(ball.At(16, 16)[0], 255);  // and red
  EXPECT_EQ(ball.At(0, 0)[3], 0);      // corner: outside the circle
  EXPECT_GT(ball.At(16, 0)[3], 64);    // the edge is anti-aliased, not cut off
  EXPECT_LT(ball.At(16, 0)[3], 255);

  RgbaImage plank = RasterizeSprite(*lib->Find("plank"));
  RgbaImage cracked = RasterizeSprite(*lib->Find("plank_cracked"));
  // Row 8 is halfway down the 16 rows and column 0 is the left border. The red part of #301800
  // must come through exactly, with no wood mixed in.
  EXPECT_EQ(plank.At(0, 8)[0], 0x30);  // the outline runs round the edge
  int darker = 0;
  for (int y = 0; y < plank.height; ++y)
    for (int x = 0; x < plank.width; ++x) {
      EXPECT_EQ(plank.At(x, y)[3], cracked.At(x, y)[3]) << "cracks never change the outline";
      // A pixel counts as cracked only if its red falls by more than 10, so slight differences in
      // shade don't add up to a pass.
      if (cracked.At(x, y)[0] + 10 < plank.At(x, y)[0]) ++darker;
    }
  EXPECT_GT(darker, 20);
  // A second painting must match byte for byte; the grain and the cracks may depend on the
  // definition alone.
  EXPECT_EQ(RasterizeSprite(*lib->Find("plank_cracked")).pixels, cracked.pixels);

  RgbaImage pane = RasterizeSprite(*lib->Find("pane"));
  EXPECT_GT(pane.At(8, 32)[3], 0);
  EXPECT_LT(pane.At(8, 32)[3], 255);  // glass lets the world show through
}

TEST(SpriteRendererTest, SceneFieldsNameSpritesOfTheContent) {
  PresentationFixture f;
  f.content.Write("sprites/pieces.json", kSprites);
  // LoadScene returns the error text, so an empty string means that the scene loaded.
  ASSERT_EQ(f.LoadScene(R"([{"name": "P", "components": [{"type": "SpriteRenderer", "sprite": "plank",
                             "flipX": true, "color": "#ff000080", "sortingOrder": 3}]}])"), "");
  auto* sr = f.Get<SpriteRenderer>("P");
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->sprite.name(), "plank");
  EXPECT_TRUE(sr->flipX);
  // The last two hex digits are the alpha: 0x80 is 128, which gives about 0.502.
  EXPECT_NEAR(sr->color.a, 128 / 255.0f, 1e-3f);
  EXPECT_TRUE(sr->SetSprite("plank_cracked"));
  EXPECT_EQ(sr->sprite.name(), "plank_cracked");
  // An unknown name is reported by the return value, and the sprite set before stays in place.
  EXPECT_FALSE(sr->SetSprite("nope"));
  EXPECT_EQ(sr->sprite.name(), "plank_cracked");

  // In a scene file the same mistake is an error of the load, not a quiet refusal. A second
  // fixture keeps it apart from the scene above.
  PresentationFixture g;
  g.content.Write("sprites/pieces.json", kSprites);
  std::string err = g.LoadScene(R"([{"name": "P", "components": [{"type": "SpriteRenderer", "sprite": "plonk"}]}])");
  EXPECT_NE(err.find("scenes/scene0.json: /objects/0/components/0/sprite: unknown sprite \"plonk\""), std::string::npos)
      << err;
}

}  // namespace
}  // namespace vornik
