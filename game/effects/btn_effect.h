#pragma once
// A button that calls for attention: switched on, its colour swings to _color and back, or its
// x and y scale to mf_size and back, mf_SpeedOfAnimation seconds each way, for ever. Switched
// off, every tween of the object stops where it is.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class BtnEffect : public sw::Behaviour<BtnEffect> {
 public:
  float mf_size = 0.0025f;
  bool mb_colorEffect = false;
  bool mb_IsStartOnAwake = false;
  float mf_SpeedOfAnimation = 1.0f;
  sw::Vec4 _color{0.0f, 1.0f, 1.0f, 1.0f};
  float mf_delay = 0.0f;

  static void BindMethods(sw::MethodTable<BtnEffect>& table);

  void OnStart() override;
  void BtnEffectOn();
  void BtnEffectOff();
};

}  // namespace game
