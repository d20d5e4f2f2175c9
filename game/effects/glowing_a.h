#pragma once
// A blinking highlight: every f_Targettimer seconds the object's picture (or, on a scenery
// object, its mesh material) switches colour, _color2 first, then _color1, and so on.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class glowingA : public sw::Behaviour<glowingA> {
 public:
  std::string colorTag;
  float f_timer = 0.0f;
  float f_Targettimer = 0.5f;
  bool _MaterialForEnabled = false;
  sw::Vec4 _color1{1.0f};
  sw::Vec4 _color2{1.0f, 0.85f, 0.3f, 1.0f};

  void OnUpdate() override;

 private:
  void Show(sw::Vec4 color);
  bool second_next_ = true;  // the next switch shows _color2
};

}  // namespace game
