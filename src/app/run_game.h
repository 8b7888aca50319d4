#pragma once
#include "app/options.h"

namespace vornik {

/// Starts the game as the options say; returns the process exit status (0, or 2 on
/// bad arguments or content errors, with the message on stderr).
int RunGame(const Options& options);

}  // namespace vornik
