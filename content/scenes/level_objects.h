#pragma once
// Placing a level's objects along its route: an object at a route pose (moved sideways and up,
// facing along the track in plan), a trigger volume across the track carrying a
// TriggerPropertiesForTrain, and a solid box standing on its object's origin. Every trigger
// volume is a box across the track, kVolumeWidth_m wide and kVolumeHeight_m high from
// kVolumeBelowRails_m under the rails.

#include <string>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"
#include "game/core/enums.h"

namespace game {
class TriggerPropertiesForTrain;
}  // namespace game

namespace sw {

class Collider;
class SceneObject;

inline constexpr float kVolumeWidth_m = 8.0f;
inline constexpr float kVolumeHeight_m = 6.0f;
inline constexpr float kVolumeBelowRails_m = 1.0f;
inline constexpr float kVolumeDepth_m = 1.0f;  // along the track, for a volume at one place
inline constexpr char kObstacleTag[] = "Obstacle";

// +1 to the right of travel, -1 to the left.
inline float SideSign(Side side) {
  return side == Side::kRight ? 1.0f : -1.0f;
}

SceneObject& MakeAt(SceneObject& parent, std::string name, const RoutePose& pose,
                    float side_m = 0.0f, float up_m = 0.0f);
// A trigger volume across the track, `depth_m` long, centred at `pose`, with no record yet.
SceneObject& MakeTriggerBox(SceneObject& parent, std::string name, const RoutePose& pose,
                            float depth_m);
// The same, carrying a track trigger of `kind`.
game::TriggerPropertiesForTrain& MakeVolume(SceneObject& parent, std::string name,
                                            const RoutePose& pose, float depth_m,
                                            game::eTRIGGER_STATE kind);
// A solid box resting on the object's origin: `size_m` is width, height, length along it.
Collider& AddSolidBox(SceneObject& object, Vec3 size_m);

}  // namespace sw
