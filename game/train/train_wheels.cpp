#include "game/train/train_wheels.h"

#include <algorithm>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace game {
namespace {

// The part of `rotation` about the local x axis (the twist of a swing-twist split). Taken as
// a rotation rather than an Euler angle, it keeps turning past 90 degrees without flipping.
sw::Quat TwistAboutX(sw::Quat rotation) {
  const sw::Quat twist(rotation.w, rotation.x, 0.0f, 0.0f);
  const float length = glm::length(twist);
  return length > 1e-6f ? twist / length : sw::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

void TrainWheels::OnEnable() {
  WakeHook(kStepHook);
}

void TrainWheels::OnDisable() {
  Watch(false);
}

void TrainWheels::Moved(sw::SceneObject&) {
  WakeHook(kStepHook);
}

void TrainWheels::Watch(bool watch) {
  for (const auto* list : {&_WheelColliders, &_Wheels}) {
    for (const sw::Ref<sw::SceneObject>& ref : *list) {
      sw::SceneObject* object = ref.Get();
      if (!object) continue;
      if (!watch) {
        object->StopWatchingMoves(this);
        continue;
      }
      (void)object->WorldVersion();  // a fresh pose hears of its parents' moves too
      object->WatchMoves(this);
    }
  }
}

void TrainWheels::OnStep() {
  const size_t count = std::min(_WheelColliders.size(), _Wheels.size());
  turned_.resize(count);
  bool turned_any = false;
  for (size_t i = 0; i < count; ++i) {
    const sw::SceneObject* physics = _WheelColliders[i].Get();
    sw::SceneObject* visible = _Wheels[i].Get();
    if (!physics || !visible) continue;
    Turned& turned = turned_[i];
    const sw::Quat spin = physics->LocalRotation();
    const sw::Quat own = visible->LocalRotation();
    if (spin == turned.physics && own == turned.visible) continue;
    const sw::Quat own_turns = own * glm::inverse(TwistAboutX(own));
    visible->SetLocalRotation(own_turns * TwistAboutX(spin));
    turned = {spin, visible->LocalRotation()};
    turned_any = true;
  }
  if (turned_any) return;
  Watch(true);
  SleepHook(kStepHook);
}

}  // namespace game
