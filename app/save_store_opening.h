#pragma once
// Opens the player's save store for a run so that no state of the disk stops the game. Anything
// unusable at the store's path is moved aside by the store; the player then gets a notice of
// where the old file was kept. Where nothing can be written (a read-only directory, a full
// disk), the run plays on an in-memory store, with an error in the log naming the path, the
// cause and what to do, and a notice that progress will not be saved.

#include <filesystem>
#include <memory>

namespace sw {
class SaveStore;
class Services;
}  // namespace sw

namespace app {

std::unique_ptr<sw::SaveStore> OpenSaveStore(const std::filesystem::path& directory,
                                             sw::Services& services);

}  // namespace app
