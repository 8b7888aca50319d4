#pragma once
// JSON text read with its faults named where a person can find them: a syntax error by
// line and column, a value the parser refuses (a number beyond any type's range, such
// as 1e400) or a key given twice in one object by its JSON path. A key given twice is
// refused because the parser would silently keep only the last of the two. A text
// nested too deeply is refused before any of it is built.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vornik {

/// How deeply objects and arrays may nest in a JSON text: far beyond any content or save,
/// and shallow enough that nothing reading the document runs out of stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

/// Why ParseJsonText refused a text.
class JsonTextError : public std::runtime_error {
 public:
  enum class Kind {
    Syntax,  ///< not JSON: line and column say where
    Value,   ///< JSON, but a value or key that cannot be taken: path says where
  };
  JsonTextError(Kind kind, std::string reason, std::size_t line, std::size_t column, std::string path)
      : std::runtime_error(reason), kind(kind), line(line), column(column), path(std::move(path)) {}

  Kind kind;
  std::size_t line;    ///< Syntax: 1-based line of the fault
  std::size_t column;  ///< Syntax: 1-based column of the fault
  std::string path;    ///< Value: JSON pointer of the value or key at fault ("/" for the root)
  /// what() is the reason: "parse error at line 2, column 12: syntax error ...",
  /// "number overflow parsing '1e400'", "the key \"size\" is given twice".
};

/// Parses text (with comments when ignoreComments) in time linear in its length. Throws
/// JsonTextError, also for a text nested deeper than kMaxJsonDepth.
nlohmann::json ParseJsonText(std::string_view text, bool ignoreComments);

}  // namespace vornik
