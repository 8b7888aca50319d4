#pragma once
// The page's address is its command line: the query `?level=1:1&input=NAME&seconds=40&
// trace=1&seed=7&stats=1` becomes the arguments `--level 1:1 --input FILE --seconds 40
// --trace --seed 7 --stats`, which then go through the program's own option parser, so
// a scripted run in the browser plays exactly as it does from the command line.
#include <string>
#include <vector>

namespace vornik {

struct PageArguments {
  std::vector<std::string> arguments;  // for the option parser, without the program name
  std::string error;                   // empty when the query was understood
};

/// Turns a query ("?a=b&c", with or without the "?") into arguments. `input` names a
/// play file: a plain file name, looked for in each folder of `playFolders` in turn
/// (the first that has it wins). Switches (`trace`, `stats`) are on for "1", "true",
/// "yes" or an empty value. Values are percent-decoded; keys the game does not know are
/// an error, as an unknown option is.
PageArguments PageQueryToArguments(const std::string& query, const std::vector<std::string>& playFolders);

/// True for a name that stays inside its folder: letters, digits, '.', '_' and '-',
/// not starting with '.'.
bool IsPlainFileName(const std::string& name);

}  // namespace vornik
