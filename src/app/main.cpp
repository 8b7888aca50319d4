// vornik: the game, its headless runner, its save tool, its level solver and its baker.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app/command_line.h"
#include "app/options.h"
#include "app/run_game.h"
#include "tools/bake/bake_command.h"
#include "tools/save/save_tool.h"
#include "tools/solver/solve_command.h"

namespace fs = std::filesystem;

namespace vornik {

namespace {

// argv0 matters only when /proc/self/exe cannot be resolved; the error_code overload makes that a
// fallback instead of an exception.
fs::path ProgramFolder(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0);
  return exe.parent_path();
}

}  // namespace

std::string DefaultContentDir(const char* argv0) {
  fs::path installed = (ProgramFolder(argv0) / VORNIK_INSTALLED_CONTENT).lexically_normal();
  // build.json marks a real installation. Without it, as when running from a build tree, the path
  // compiled in for the source content is used.
  if (fs::is_regular_file(installed / "build.json")) return installed.string();
  return VORNIK_SOURCE_CONTENT;
}

std::string DefaultBakedDir(const char* argv0) {
  // Installed content comes with its baked assets; the build's go with the source's.
  fs::path installed = (ProgramFolder(argv0) / VORNIK_INSTALLED_CONTENT).lexically_normal();
  // Tests the content's marker, not the baked folder itself, so both defaults switch together.
  if (fs::is_regular_file(installed / "build.json"))
    return (ProgramFolder(argv0) / VORNIK_INSTALLED_BAKED).lexically_normal().string();
  return VORNIK_BUILT_BAKED;
}

}  // namespace vornik

int main(int argc, char** argv) {
  using namespace vornik;
  Options o;
  CommandLine commandLine(o);
  // Both tools register on the parser in their constructors, so they must be created before Parse.
  SolveCommand solve(commandLine.app());
  BakeCommand bake(commandLine.app());
  ParsedCommandLine parsed = commandLine.Parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.command) {
    case Command::Exit: return parsed.status;
    case Command::SaveDump: return RunSaveDump(o.saveFile, std::cout, std::cerr);
    case Command::SaveWrite: return RunSaveWrite(o.saveJson, o.saveFile, std::cerr);
    case Command::Game: break;
  }
  // Filled in after the save commands have returned, since those need no content, and before the
  // tools, which take the content folder.
  if (o.contentDir.empty()) o.contentDir = DefaultContentDir(argv[0]);
  if (o.bakedDir.empty()) o.bakedDir = DefaultBakedDir(argv[0]);
  // Parse reports a chosen tool as Command::Game, so the tools are asked here before the game
  // starts.
  if (bake.chosen()) return bake.Run(o.contentDir, std::cout, std::cerr);
  if (solve.chosen()) return solve.Run(o.contentDir, std::cout, std::cerr);
  return RunGame(o);
}
