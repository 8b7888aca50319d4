// vornik in a web page: the page's address is the command line (see PageQueryToArguments);
// the content and the fonts are the page's preloaded data, saves and preferences live in
// the browser's storage. Everything the desktop prints goes to the browser's console,
// trace lines prefixed "trace ".
#include <emscripten.h>

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/command_line.h"
#include "app/run_game.h"
#include "platform/web/browser_storage.h"
#include "platform/web/page_query.h"

namespace {

/// Writes each complete line to standard output with a prefix.
class PrefixedLines : public std::streambuf {
 public:
  explicit PrefixedLines(std::string prefix) : prefix_(std::move(prefix)) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    if (c == '\n') {
      std::cout << prefix_ << line_ << std::endl;
      line_.clear();
    } else {
      line_ += static_cast<char>(c);
    }
    return c;
  }

 private:
  std::string prefix_;
  std::string line_;
};

}  // namespace

int main() {
  using namespace vornik;
  const std::string query = emscripten_run_script_string("location.search");
  // The page fetches a named play from the site's plays/ folder into /plays; the
  // content's own plays are in the preloaded data.
  PageArguments page = PageQueryToArguments(query, {"/plays", "/content/plays"});
  if (!page.error.empty()) {
    std::cout << "vornik: " << page.error << std::endl;
    return 2;
  }
  Options o;
  CommandLine commandLine(o);
  ParsedCommandLine parsed = commandLine.Parse(page.arguments);
  if (parsed.command != Command::Game) return parsed.status;
  o.contentDir = "/content";
  o.bakedDir = "/baked";
  o.dataDir = kBrowserDataFolder;
  static PrefixedLines traceLines("trace ");
  static std::ostream traceStream(&traceLines);
  o.traceStream = &traceStream;
  StoreDataFolderAfterWrites();
  return RunGame(o);
}
