#pragma once
// The lamps of a junction, on its DirectionChangeEnable volume next to that volume's
// TriggerPropertiesForTrain. Created, every lamp (a MeshRenderer on each _PathIndicator object:
// straight on 0, left 1, right 2) gets its red face; on an enable volume the lamp of mDirection
// gets its green face instead and moves out to local x = -0.2. That lamp then blinks for the
// whole level: every f_Targettimer seconds of game time its renderer's colour flips between
// _color1 and _color2 (_color2 first). The lamp shows mDirection even when the junction expects
// mFakeDirection.

#include <array>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
class SceneObject;
}  // namespace sw

namespace game {

class TriggerPropertiesForTrain;

class TrackChangerIndicator : public sw::Behaviour<TrackChangerIndicator> {
 public:
  static constexpr float kLitLampX_m = -0.2f;

  sw::Ref<TriggerPropertiesForTrain> _script;  // the one on this object, taken when created
  std::array<sw::Ref<sw::SceneObject>, 3> _PathIndicator;
  std::array<sw::Material, 3> _RedMaterial;
  std::array<sw::Material, 3> _GreenMaterial;
  // The lit lamp's renderer, whose own copy of the green face blinks; empty when none is lit.
  sw::Ref<sw::MeshRenderer> _MaterialForEnabled;
  sw::Vec4 _color1{1.0f};
  sw::Vec4 _color2{1.0f};
  int32_t colorTag = 0;
  float f_timer = 0.0f;
  float f_Targettimer = 0.5f;

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace game
