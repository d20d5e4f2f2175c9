/*
 * Tries the on-disk store first and answers a StorageError with an in-memory one, so the caller
 * gets a store on either path and the player is told what became of the saves.
 */
#include "app/save_store_opening.h"

#include "platform/core/log.h"
#include "platform/services/services.h"
#include "platform/storage/memory_store.h"
#include "platform/storage/sqlite_store.h"

namespace app {

std::unique_ptr<sw::SaveStore> OpenSaveStore(const std::filesystem::path& directory,
                                             sw::Services& services) {
  try {
    std::unique_ptr<sw::SqliteStore> store = sw::SqliteStore::Open(directory);
    if (const auto& aside = store->MovedAsidePath()) {
      services.PostNotice(
          "Your saved progress could not be read, so a fresh save was started. "
          "The old save was kept at " +
          aside->string());
    }
    // Only StorageError leads to the fallback below; an exception of another type passes on to the
    // caller.
    return store;
  } catch (const sw::StorageError& error) {
    sw::LogError(std::string(error.what()) + ". Progress will not be saved in this run.");
    services.PostNotice("Progress will not be saved: " + std::string(error.what()) + ".");
    return std::make_unique<sw::MemoryStore>();
  }
}

}  // namespace app
