#pragma once
// One path laid out in a level: the waypoint objects in travel order. Movers read the world
// positions of the waypoints when they start; a usable path has two waypoints or more.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}  // namespace sw

namespace game {

class PathManager : public sw::Behaviour<PathManager> {
 public:
  std::vector<sw::Ref<sw::SceneObject>> waypoints;
};

}  // namespace game
