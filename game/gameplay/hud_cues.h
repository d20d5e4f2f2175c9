#pragma once
// HUD cues for what to do next, each told by motion as well as by colour, read every frame from
// the gameplay controller. HornZoneCue (on the horn button): while a horn zone waits for the horn
// (GamePlayManager::mb_HornEnabled), its icon pulses and turns gold. JunctionCue (on the junction
// slider): while a junction is armed (a junction object and an expected direction), the arrow of
// the branch that switches it pulses and turns gold, and the slider's handle brightens; at rest
// both arrows and the handle are dim. Both do nothing without a gameplay controller.

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class HornZoneCue : public sw::Behaviour<HornZoneCue> {
 public:
  sw::Ref<sw::SceneObject> _icon;

  void OnUpdate() override;

 private:
  bool shown_ = false;
};

class JunctionCue : public sw::Behaviour<JunctionCue> {
 public:
  sw::Ref<sw::SceneObject> _leftArrow;
  sw::Ref<sw::SceneObject> _rightArrow;
  sw::Ref<sw::SceneObject> _handle;

  void OnUpdate() override;

 private:
  eDIRECTION_TO_CHANGE shown_ = eDIRECTION_TO_CHANGE::None;
};

}  // namespace game
