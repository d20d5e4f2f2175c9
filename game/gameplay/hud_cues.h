#pragma once
// HUD cues for what to do next, each told by motion as well as by colour, read every frame from
// the gameplay controller. HornZoneCue (on the horn button): while a horn zone waits for the horn
// (GamePlayManager::mb_HornEnabled), its icon pulses and turns gold. JunctionCue (on the junction
// slider): while a junction is armed (a junction object and an expected direction), the arrow of
// the branch that switches it pulses and turns gold, and the slider's handle brightens; at rest
// both arrows and the handle are dim. The horn's cue also plays its icon's frames (`_frames`,
// the horn and the horn sounding) while the zone waits. SegmentTimeBar (beside a GUIProgressBar)
// shows the share of the driving segment's time still left as the bar's length: a segment
// starts whenever the level timer's time rises. All do nothing without their controller.

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class UIAnimation;
class GUIProgressBar;

class HornZoneCue : public sw::Behaviour<HornZoneCue> {
 public:
  sw::Ref<sw::SceneObject> _icon;
  sw::Ref<UIAnimation> _frames;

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

class SegmentTimeBar : public sw::Behaviour<SegmentTimeBar> {
 public:
  sw::Ref<GUIProgressBar> _bar;

  void OnUpdate() override;

 private:
  float segment_s_ = 0.0f;
  float last_s_ = 0.0f;
};

}  // namespace game
