#pragma once
// The build indexes that code relies on. Everything else (which scene plays which
// level) is the catalogue's business; these three are fixed because buttons and the
// intro name them directly.
namespace vornik {

/// The menu scene, where the game starts and where "back to the menu" leads.
inline constexpr int kMenuScene = 0;
/// The intro cutscene; the catalogue sends the first level of season 1 here.
inline constexpr int kIntroScene = 1;
/// The scene the intro hands over to, also when it is skipped: that first level.
inline constexpr int kSceneAfterIntro = 2;

/// Whether a level listed in the catalogue under `catalogueBuildIndex` is played in the
/// scene `sceneBuildIndex`: its own scene, or for a level entered through the intro the
/// scene the intro hands over to.
constexpr bool LevelPlaysIn(int catalogueBuildIndex, int sceneBuildIndex) {
  return catalogueBuildIndex == sceneBuildIndex ||
         (catalogueBuildIndex == kIntroScene && sceneBuildIndex == kSceneAfterIntro);
}

/// The scene in which a level listed under `catalogueBuildIndex` is played.
constexpr int LevelScene(int catalogueBuildIndex) {
  return catalogueBuildIndex == kIntroScene ? kSceneAfterIntro : catalogueBuildIndex;
}

}  // namespace vornik
