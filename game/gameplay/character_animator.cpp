/*
 * Reduces competing request flags to at most one winner, writes all five parameters so that the
 * previous winner drops, and then forgets the requests. Enabling and disabling maintain a static
 * reference shared by all instances.
 */
#include "game/gameplay/character_animator.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {

void CharacterAnimator::OnCreate() {
  _self = Object().GetComponentInChildren<sw::Animator>(true);
  if (!_self) sw::LogWarning("CharacterAnimator on \"" + Object().Name() + "\": no animator");
}

void CharacterAnimator::OnEnable() {
  if (!_characterAnim) _characterAnim = this;
}

void CharacterAnimator::OnDisable() {
  if (_characterAnim) _characterAnim.Reset();
}

void CharacterAnimator::OnUpdate() {
  if (!changeState) return;
  // Highest priority first; the others are cleared.
  const bool to_walk = walk;
  // Each line excludes the winners before it: with run and sit both set, to_run is true and to_sit
  // false.
  const bool to_run = !to_walk && run;
  const bool to_sit = !to_walk && !to_run && sit;
  const bool to_drive = !to_walk && !to_run && !to_sit && drive;
  const bool to_idle = !to_walk && !to_run && !to_sit && !to_drive && idle;
  if (sw::Animator* animator = _self.Get()) {
    animator->SetBool("Idle", to_idle);
    animator->SetBool("Walk", to_walk);
    animator->SetBool("Run", to_run);
    animator->SetBool("Sit", to_sit);
    animator->SetBool("Drive", to_drive);
  }
  // Done even when there is no animator, so such requests are dropped, not kept for later.
  walk = idle = run = sit = drive = false;
  changeState = false;
}

}  // namespace game
