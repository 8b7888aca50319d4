#pragma once
// `vornik bake --out DIR`: bakes the content folder's sprites and sounds into DIR (see
// asset_bake.h) and prints "baked: N made, N kept, N removed into DIR". The build runs
// it; the game then loads what it finds there.
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace vornik {

class BakeCommand {
 public:
  /// Adds the subcommand to `app`.
  explicit BakeCommand(CLI::App& app);
  bool chosen() const;
  /// Returns the exit status: 0, or 2 when the content has errors or a file could not
  /// be written (each problem is printed on `err`).
  int Run(const std::string& contentDir, std::ostream& out, std::ostream& err);

 private:
  CLI::App* command_ = nullptr;
  std::string out_;
};

}  // namespace vornik
