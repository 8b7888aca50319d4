// Building a scene of N pieces, each a template instance with a body, a box and a
// hinge, the hinge overridden with a reference to an object of the scene: the time per piece stays flat
// from a thousand pieces to the 20,000 a scene may hold (linear, where searching the
// pieces built so far made 50,000 take 39 s). Aim: the largest scene allowed builds in
// well under a second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/content.h"
#include "engine/scene/object_builder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

/// A content folder with one scene of `pieces` pieces and the template they use.
class PieceContent {
 public:
  explicit PieceContent(int pieces) {
    std::string pattern = (fs::temp_directory_path() / "vornik-bench-load-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data()) ? pattern : "";
    Write(root_ / "build.json", R"({"scenes": ["scenes/pieces.json"]})");
    Write(root_ / "templates" / "Piece.json",
          R"({"components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]},)"
          R"( {"type": "HingeJoint2D"}]})");
    std::string scene = R"({"name": "Pieces", "objects": [{"name": "Anchor", "components": [{"type": "Rigidbody2D"}]})";
    for (int i = 0; i < pieces; ++i)
      scene += R"(, {"template": "Piece", "name": "P)" + std::to_string(i) + R"(", "transform": {"position": [)" +
               std::to_string((i % 200) * 2) + ", " + std::to_string((i / 200) * 2) + "]}" +
               R"(, "components": [{"type": "HingeJoint2D", "connectedBody": {"ref": "Anchor"}}]})";
    Write(root_ / "scenes" / "pieces.json", scene + "]}");
    content_.Load(root_.string());
  }
  ~PieceContent() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const vornik::Content& content() const { return content_; }

 private:
  fs::path root_;
  vornik::Content content_;
};

void BM_BuildScene(benchmark::State& state) {
  PieceContent pieces(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    vornik::BuiltScene scene = pieces.content().BuildScene(0);
    benchmark::DoNotOptimize(scene.objects.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildScene)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(static_cast<int64_t>(vornik::kMaxSceneObjects) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
