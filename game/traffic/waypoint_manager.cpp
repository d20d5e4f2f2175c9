#include "game/traffic/waypoint_manager.h"

#include "game/traffic/path_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {

namespace {
constexpr char kCloneSuffix[] = "(Clone)";
}  // namespace

// The engine's tween system is made with the engine and already lets a newer tween of a
// property replace an older one, so only the paths need registering here.
void WaypointManager::OnCreate() {
  const auto children = Object().Children();  // AddPath may rename, never re-parent
  for (sw::SceneObject* child : children)
    AddPath(*child);
}

void WaypointManager::OnDestroy() {
  Paths.clear();
}

void WaypointManager::AddPath(sw::SceneObject& path) {
  if (path.Name().find("Clone") != std::string::npos) {
    std::string name = path.Name();
    for (size_t at = name.find(kCloneSuffix); at != std::string::npos;
         at = name.find(kCloneSuffix, at)) {
      name.erase(at, sizeof(kCloneSuffix) - 1);
    }
    path.SetName(std::move(name));
  }
  if (Paths.contains(path.Name())) {
    sw::LogWarning("WaypointManager: a path named \"" + path.Name() + "\" is already registered");
    return;
  }
  PathManager* manager = path.GetComponentInChildren<PathManager>(true);
  if (!manager) {
    sw::LogWarning("WaypointManager: \"" + path.Name() + "\" has no PathManager");
    return;
  }
  Paths[path.Name()] = manager;
}

}  // namespace game
