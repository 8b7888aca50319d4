/*
 * Adds the bake subcommand to the command line and turns the report of a bake into console text
 * and an exit status. Parsing fills in the output folder, so Run belongs after it.
 */
#include "tools/bake/bake_command.h"

#include <CLI/CLI.hpp>

#include "platform/sdl/asset_bake.h"

namespace vornik {

BakeCommand::BakeCommand(CLI::App& app) {
  command_ = app.add_subcommand("bake", "Paint the sprites and synthesise the sounds into files the game loads at start");
  // The option writes into out_ by reference, so this object must stay in place until parsing is
  // done.
  command_->add_option("--out", out_, "The baked folder (made when missing)")->required();
}

bool BakeCommand::chosen() const { return command_->parsed(); }

int BakeCommand::Run(const std::string& contentDir, std::ostream& out, std::ostream& err) {
  BakeReport report = BakeContent(contentDir, out_);
  if (!report.problems.empty()) {
    size_t at = 0;
    while (at < report.problems.size()) {
      size_t end = report.problems.find('\n', at);
      if (end == std::string::npos) end = report.problems.size();
      err << "vornik: " << report.problems.substr(at, end - at) << '\n';
      at = end + 1;
    }
    return 2;
  }
  out << "baked: " << report.made << " made, " << report.kept << " kept, " << report.removed << " removed into "
      << out_ << '\n';
  return 0;
}

}  // namespace vornik
