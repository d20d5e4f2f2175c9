/*
 * Turns the spinner each frame, steps the loading caption and fades the background in. OnCreate
 * starts the caption's repeating call and the fades; after that OnUpdate and AddDot need no
 * further calls from outside.
 */
#include "game/frontend/load_rotater.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace game {
namespace {
constexpr char kCaption[] = "Loading.";
}  // namespace

void loadRotater::BindMethods(sw::MethodTable<loadRotater>& table) {
  table.Add("AddDot", &loadRotater::AddDot);
}

void loadRotater::OnCreate() {
  if (sw::Text* text = loadingTxt.Get()) {
    text->SetString(kCaption);
    CallRepeating("AddDot", kCaptionStart_s, kCaptionStep_s);
  }
  if (sw::SceneObject* backdrop = bg.Get()) FadeIn(*backdrop);
}

void loadRotater::FadeIn(sw::SceneObject& object) {
  for (sw::Graphic* graphic : object.GetComponents<sw::Graphic>()) {
    // The placed opacity is read before the graphic is cleared, since it is the fade's target;
    // clearing at once keeps the graphic hidden through the fade's delay.
    const float alpha = graphic->Alpha();
    graphic->SetAlpha(0.0f);
    GetEngine().Tweens().FadeTo(
        *graphic, alpha,
        {.duration_s = kFadeDuration_s, .delay_s = kFadeDelay_s, .ease = sw::EaseType::kLinear});
  }
  for (sw::SceneObject* child : object.Children())
    FadeIn(*child);
}

void loadRotater::OnUpdate() {
  sw::SceneObject& spinner = Object();
  spinner.SetLocalRotation(spinner.LocalRotation() *
                           sw::EulerDegrees(sw::Vec3(0.0f, 0.0f, kTurnPerFrame_deg)));
}

void loadRotater::AddDot() {
  sw::Text* text = loadingTxt.Get();
  if (!text) return;
  std::string caption = text->String() + ".";
  // "Loading..." is 10 characters and stays; an eleventh starts again from "Loading."
  if (caption.size() > kCaptionMaxLength) caption = kCaption;
  text->SetString(std::move(caption));
}

}  // namespace game
