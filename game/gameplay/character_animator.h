#pragma once
// The animation requests of a simple character (a driver, a bystander): on the frame after
// changeState is set, the first request set in the order walk, run, sit, drive, idle becomes the
// one true parameter of "Idle", "Walk", "Run", "Sit", "Drive" on its animator (its own or a
// child's, found at creation); none set makes all five false. The requests and changeState are
// then cleared. _characterAnim is the instance enabled last while it was empty.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Animator;
}

namespace game {

class CharacterAnimator : public sw::Behaviour<CharacterAnimator> {
 public:
  static inline sw::Ref<CharacterAnimator> _characterAnim;

  bool walk = false;
  bool idle = false;
  bool run = false;
  bool sit = false;
  bool drive = false;
  bool changeState = false;
  sw::Ref<sw::Animator> _self;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
};

}  // namespace game
