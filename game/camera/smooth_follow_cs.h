#pragma once
// Long-view follow camera on the gameplay camera's object (Islongview 0 = idle, 1..6 = preset);
// its operations do not move the camera yet.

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
  // Kept for the whole process: the next level's long views start where the last one left it.
  static inline float angle = 20.0f;

  static void BindMethods(sw::MethodTable<SmoothFollowCs>& table);

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

  void Takeplayer();
};

}  // namespace game
