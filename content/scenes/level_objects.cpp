/*
 * Places objects at route poses under a given parent and fits them with box colliders. MakeVolume
 * builds on MakeTriggerBox, which builds on MakeAt, so position and heading are worked out in one
 * place.
 */
#include "content/scenes/level_objects.h"

#include "game/train/trigger_properties_for_train.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

namespace sw {

SceneObject& MakeAt(SceneObject& parent, std::string name, const RoutePose& pose, float side_m,
                    float up_m) {
  SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
  object.SetPosition(pose.position + pose.right * side_m + kUp * up_m);
  // Only the heading is applied, so on a gradient the object still stands upright.
  object.SetRotation(EulerDegrees({0.0f, pose.heading_deg, 0.0f}));
  return object;
}

SceneObject& MakeTriggerBox(SceneObject& parent, std::string name, const RoutePose& pose,
                            float depth_m) {
  SceneObject& volume = MakeAt(parent, std::move(name), pose);
  // The centre is lifted 0.5 * 6 - 1 = 2 m, so the box runs from 1 m below the object's origin to
  // 5 m above it.
  volume.AddComponent<Collider>(Vec3(kVolumeWidth_m, kVolumeHeight_m, depth_m),
                                Vec3(0.0f, 0.5f * kVolumeHeight_m - kVolumeBelowRails_m, 0.0f),
                                true);
  return volume;
}

game::TriggerPropertiesForTrain& MakeVolume(SceneObject& parent, std::string name,
                                            const RoutePose& pose, float depth_m,
                                            game::eTRIGGER_STATE kind) {
  SceneObject& volume = MakeTriggerBox(parent, std::move(name), pose, depth_m);
  auto& properties = volume.AddComponent<game::TriggerPropertiesForTrain>();
  properties.mTriggerState = kind;
  return properties;
}

// Lifting the centre by half the height keeps the base at the origin whatever the size.
Collider& AddSolidBox(SceneObject& object, Vec3 size_m) {
  return object.AddComponent<Collider>(size_m, Vec3(0.0f, 0.5f * size_m.y, 0.0f), false);
}

}  // namespace sw
