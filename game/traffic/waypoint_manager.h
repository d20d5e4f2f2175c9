#pragma once
// The scene's registry of paths by name. At creation it registers each of its child objects;
// destroyed, it empties the registry. Movers reference their path directly, so nothing in play
// depends on the registry; it serves lookups by name.

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}  // namespace sw

namespace game {

class PathManager;

class WaypointManager : public sw::Behaviour<WaypointManager> {
 public:
  static inline std::map<std::string, sw::Ref<PathManager>> Paths;

  void OnCreate() override;
  void OnDestroy() override;

  // Registers the PathManager on `path` or its children under the object's name, first taking
  // "(Clone)" out of a copied object's name. A name already taken, or no PathManager, logs a
  // warning and registers nothing.
  static void AddPath(sw::SceneObject& path);
};

}  // namespace game
