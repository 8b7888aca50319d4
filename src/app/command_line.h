#pragma once
// The program's options, parsed from its arguments: the same parser serves the desktop
// command line and the web page's address (turned into arguments).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"

namespace CLI {
class App;
}

namespace vornik {

enum class Command {
  Game,       // play, or a subcommand added through app() (options filled)
  SaveDump,   // vornik save dump FILE
  SaveWrite,  // vornik save write JSON FILE
  Exit,       // help, version or a bad argument: exit with `status`
};

struct ParsedCommandLine {
  Command command = Command::Exit;
  int status = 0;  // for Command::Exit: 0 after help or version, 2 after bad arguments
};

class CommandLine {
 public:
  /// The game's options and the save tool's subcommands, filling `options`.
  explicit CommandLine(Options& options);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  /// The parser, for tools to add their subcommands before Parse.
  CLI::App& app() { return *app_; }
  /// Parses `arguments` (without the program's name). Help, the version and errors are
  /// written to standard output and standard error, as CLI11 does.
  ParsedCommandLine Parse(const std::vector<std::string>& arguments);

 private:
  /// An option that only some run modes have: given in another, the game does not start.
  struct ModeConflict {
    std::function<bool(const Options&)> given;
    std::vector<RunMode> modes;  // where it belongs
    const char* why;             // the message
  };
  std::unique_ptr<CLI::App> app_;
  Options* options_ = nullptr;
  bool headless_ = false;  // --headless, made into Options::mode
  std::vector<ModeConflict> conflicts_;
  CLI::App* dump_ = nullptr;
  CLI::App* write_ = nullptr;
};

}  // namespace vornik
