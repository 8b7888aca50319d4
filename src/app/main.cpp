// vornik: the game, its headless runner, its save tool and its level solver.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app/command_line.h"
#include "app/options.h"
#include "app/run_game.h"
#include "tools/save/save_tool.h"
#include "tools/solver/solve_command.h"

namespace fs = std::filesystem;

namespace vornik {

std::string DefaultContentDir(const char* argv0) {
  std::error_code ec;
  // Resolves the running binary through symlinks, whatever the launch directory; the error_code
  // overload reports failure without throwing, and only then is argv0 taken, relative to the
  // current directory.
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0);
  fs::path installed = (exe.parent_path() / VORNIK_INSTALLED_CONTENT).lexically_normal();
  // The folder counts as content only if it holds build.json; otherwise the compiled-in path is
  // returned unchecked.
  if (fs::is_regular_file(installed / "build.json")) return installed.string();
  return VORNIK_SOURCE_CONTENT;
}

}  // namespace vornik

int main(int argc, char** argv) {
  using namespace vornik;
  Options o;
  CommandLine commandLine(o);
  // Must precede Parse, so that the parser already knows the solver's subcommand.
  SolveCommand solve(commandLine.app());
  ParsedCommandLine parsed = commandLine.Parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.command) {
    case Command::Exit: return parsed.status;
    case Command::SaveDump: return RunSaveDump(o.saveFile, std::cout, std::cerr);
    case Command::SaveWrite: return RunSaveWrite(o.saveJson, o.saveFile, std::cerr);
    case Command::Game: break;
  }
  if (o.contentDir.empty()) o.contentDir = DefaultContentDir(argv[0]);
  // A chosen solver subcommand also arrives as Command::Game, so it is tested before the game
  // starts.
  if (solve.chosen()) return solve.Run(o.contentDir, std::cout, std::cerr);
  return RunGame(o);
}
