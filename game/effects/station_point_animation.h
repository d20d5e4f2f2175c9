#pragma once
// A station marker's pulse: from creation its colour fades to _ToColor over _Time seconds and
// back, endlessly. It drives the object's mesh material colour, or else its UI graphic.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class StationPointAnimation : public sw::Behaviour<StationPointAnimation> {
 public:
  sw::Vec4 _ToColor{1.0f, 1.0f, 1.0f, 1.0f};
  float _Time = 1.0f;

  void OnCreate() override;
};

}  // namespace game
