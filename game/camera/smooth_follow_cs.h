#pragma once
// Long-view follow camera, on the gameplay camera's object. While Islongview is 1..6 (set by the
// gameplay controller, which disables the gameplay camera meanwhile) it swings the camera behind
// and above the player's train after each frame, then moves its distance, height and yaw offset
// towards the preset of that number; at 0 it does nothing. The player is the engine car (the
// first object with a body at or above the gameplay camera's driver anchor), taken 2 s after
// start. The yaw offset `angle` is process
// wide: each level's long views start where the last one left it. Angles are in degrees.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}

namespace game {

class SmoothFollowCs : public sw::Behaviour<SmoothFollowCs> {
 public:
  sw::Ref<sw::SceneObject> player;
  float distance = 1.0f;
  float height = 2.0f;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;
  sw::Ref<sw::SceneObject> wantedBike;
  static inline sw::Ref<SmoothFollowCs> mee;
  float Fardistance = 0.0f;
  float Normaldistance = 0.0f;
  int32_t Islongview = 0;
  float bba = 0.65f;
  static inline float angle = 20.0f;

  static void BindMethods(sw::MethodTable<SmoothFollowCs>& table);

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

  void Takeplayer();

 private:
  void PositionStep(float dt_s);
  void PresetStep(float dt_s);
};

}  // namespace game
