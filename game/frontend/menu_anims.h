#pragma once
// A slide-in for the menu's three buttons when this object starts: each comes in from far
// right of the screen (x = 3500 px) to where it was placed, bouncing, one after the other.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class MenuAnims : public sw::Behaviour<MenuAnims> {
 public:
  static constexpr float kStartX_px = 3500.0f;
  static constexpr float kSlide_s = 0.7f;
  static constexpr float kPlayDelay_s = 0.1f;
  static constexpr float kSoundDelay_s = 0.9f;
  static constexpr float kMoreDelay_s = 1.3f;

  sw::Ref<sw::SceneObject> PlayBtn;
  sw::Ref<sw::SceneObject> SoundBtn;
  sw::Ref<sw::SceneObject> MoreBtn;

  void OnStart() override;
};

}  // namespace game
