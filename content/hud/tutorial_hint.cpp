#include "content/hud/tutorial_hint.h"

#include "content/hud/gameplay_bindings.h"
#include "content/hud/hud_style.h"
#include "content/hud/ui_elements.h"
#include "game/gameplay/instruction_handler.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sw {
namespace {

using namespace hud_style;

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kHandSize{96.0f, 96.0f};
// The hand's pivot is its fingertip, at the top of its picture.
constexpr Vec2 kFingertip{0.5f, 1.0f};
constexpr Vec4 kOverlay{0.0f, 0.0f, 0.0f, 0.25f};
constexpr Vec4 kHand{1.0f, 0.93f, 0.82f, 1.0f};

UiPlace HandPlace() {
  return {kMiddle, kMiddle, kFingertip, Vec2(0.0f), kHandSize};
}

void PlaceHand(game::InstructionHandler& hint) {
  // Just under the read-outs along the top, on the thumb controls at the bottom.
  hint.CameraPos = {-476.0f, 246.0f, 0.0f};
  hint.TimePos = {-195.0f, 262.0f, 0.0f};
  hint.SpeedIndicatorPos = {0.0f, 246.0f, 0.0f};
  hint.SpeedLimitPos = {160.0f, 250.0f, 0.0f};
  hint.XPPointsPos = {470.0f, 238.0f, 0.0f};
  hint.AcclerationPos = {550.0f, -240.0f, 0.0f};
  hint.BreakPos = {385.0f, -240.0f, 0.0f};
  hint.HornPos = {-535.0f, -240.0f, 0.0f};
  hint.ChangeDirectionPos = {0.0f, -280.0f, 0.0f};
  hint.NoInstructionPos = {0.0f, -1000.0f, 0.0f};
}

}  // namespace

Image& BuildTutorialOverlay(Scene& scene, SceneObject& hud) {
  Image& overlay = AddImage(scene, "InsTransparentBG", hud, Filling(), "", kOverlay, false);
  overlay.Object().SetActive(false);
  return overlay;
}

void BuildTutorialHint(Scene& scene, SceneObject& hud, Image& overlay) {
  Image& box =
      AddImage(scene, "InsBG", hud, {kMiddle, kMiddle, kMiddle, {0.0f, 40.0f}, {820.0f, 170.0f}},
               "rounded_panel", kPopUpPanel, false);
  Text& text = AddText(scene, "InstructionText", box.Object(),
                       PinnedAt({0.5f, 1.0f}, {0.0f, -16.0f}, {780.0f, 96.0f}), "",
                       {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  Button& ok =
      AddButton(scene, "InsOkButton", box.Object(),
                PinnedAt({0.5f, 0.0f}, {0.0f, 12.0f}, {150.0f, 48.0f}), "rounded_button", kGo);
  AddText(scene, "InsOkButtonLabel", ok.Object(), Filling(), "OK",
          {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  BindToGameplayDispatcher(ok);

  Button& halt =
      AddButton(scene, "Halt", hud, {kMiddle, kMiddle, kMiddle, {0.0f, -90.0f}, {170.0f, 56.0f}},
                "rounded_button", kStop);
  AddText(scene, "HaltLabel", halt.Object(), Filling(), "Halt",
          {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  BindToGameplayDispatcher(halt);

  Image& hand = AddImage(scene, "InstructionHand", hud, HandPlace(), "icon_hand_tap", kHand, false);
  auto& hint = hand.Object().AddComponent<game::InstructionHandler>();
  // Bound here, as a scene binds them: a scene loaded in the background creates its
  // components only once the hidden parts can no longer be found by name.
  hint._insText = &text;
  hint._insTexture = &box;
  hint._insOkButton = ok.Object().GetComponent<Image>();
  hint._haltButton = halt.Object().GetComponent<Image>();
  hint._insHandTexture = &hand;
  hint._transpTexture = &overlay;
  PlaceHand(hint);
  hand.Object().GetComponent<RectTransform>()->SetAnchoredPosition(
      {hint.NoInstructionPos.x, hint.NoInstructionPos.y});
  hand.SetEnabled(false);
  box.Object().SetActive(false);
}

}  // namespace sw
