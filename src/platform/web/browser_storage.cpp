#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include "engine/io/files.h"

namespace vornik {

void StoreDataFolderAfterWrites() {
  // The page's vornikStore() starts a store, or queues one behind the store under way.
  SetFileChangeObserver([] { emscripten_run_script("vornikStore()"); });
}

}  // namespace vornik
