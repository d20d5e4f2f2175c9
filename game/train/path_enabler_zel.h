#pragma once
// On a trigger volume over the track: each time a collider of the object named "Engine" enters
// it, every object of EnablePaths is activated, then every object of DisablePaths deactivated.
// Any other collider is ignored.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Collider;
class SceneObject;
}  // namespace sw

namespace game {

class PathEnabler_zel : public sw::Behaviour<PathEnabler_zel> {
 public:
  std::vector<sw::Ref<sw::SceneObject>> EnablePaths;
  std::vector<sw::Ref<sw::SceneObject>> DisablePaths;

  void OnTriggerEnter(sw::Collider& other) override;
};

}  // namespace game
