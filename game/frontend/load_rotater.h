#pragma once
// The loading screen's motion: the object it sits on (the spinner) turns -3 degrees about its own
// z axis every frame, whatever the frame's length; the caption reads "Loading." and from 1 s on
// gains a dot every 0.5 s, back to one dot after three; the background fades in from clear over
// 2 s, starting at 1 s, each graphic on it and under it to its own opacity (a card fades in with
// its text, whose glyphs are therefore not needed before then). The caption and the background
// are optional.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
class Text;
}  // namespace sw

namespace game {

class loadRotater : public sw::Behaviour<loadRotater> {
 public:
  static constexpr float kTurnPerFrame_deg = -3.0f;
  static constexpr float kCaptionStart_s = 1.0f;
  static constexpr float kCaptionStep_s = 0.5f;
  static constexpr size_t kCaptionMaxLength = 10;
  static constexpr float kFadeDelay_s = 1.0f;
  static constexpr float kFadeDuration_s = 2.0f;

  // Scene settings.
  sw::Ref<sw::SceneObject> bg;
  sw::Ref<sw::Text> loadingTxt;

  static void BindMethods(sw::MethodTable<loadRotater>& table);

  void OnCreate() override;
  void OnUpdate() override;

  // One step of the caption's dots.
  void AddDot();

 private:
  void FadeIn(sw::SceneObject& object);
};

}  // namespace game
