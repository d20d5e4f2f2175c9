/*
 * Builds the tutorial hint in two calls: the overlay comes first, and its reference is then passed
 * to the call that builds the rest. That second call makes the text box, its OK button, the Halt
 * button and the hand, puts the handler on the hand, and gives it pointers to the finished pieces.
 * The handler's positions are filled in before the hand is parked, because the parking spot is
 * read back from the handler.
 */
#include "content/hud/tutorial_hint.h"

#include "content/hud/gameplay_bindings.h"
#include "content/hud/hud_style.h"
#include "content/hud/ui_elements.h"
#include "game/gameplay/instruction_handler.h"
#include "game/gameplay/instruction_places.h"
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

// Anchored at the parent's centre with the fingertip as pivot, so an anchored position says where
// the finger points, not where the picture's middle lies. At (0, -50) the 96-unit picture spans y
// from -146 to -50.
UiPlace HandPlace() {
  return {kMiddle, kMiddle, kFingertip, Vec2(0.0f), kHandSize};
}

// Just under the read-outs along the top, on the thumb controls at the bottom.
void PlaceHand(game::InstructionHandler& hint) {
  using game::InstructionHandler;
  // Each entry ties a position member of the handler to a HUD object by name, with an offset. The
  // names are plain strings, so the compiler will not notice when a control is renamed elsewhere.
  auto& places = hint.Object().AddComponent<game::InstructionPlaces>();
  places.Add(&InstructionHandler::CameraPos, "CameraButton", {0.0f, -50.0f});
  places.Add(&InstructionHandler::TimePos, "TimerPanel", {0.0f, -42.0f});
  places.Add(&InstructionHandler::SpeedIndicatorPos, "SpeedPanel", {0.0f, -54.0f});
  places.Add(&InstructionHandler::SpeedLimitPos, "SpeedLimitSign", {0.0f, -50.0f});
  places.Add(&InstructionHandler::XPPointsPos, "XPPanel", {0.0f, -54.0f});
  places.Add(&InstructionHandler::AcclerationPos, "Accelerometer", {0.0f, -150.0f});
  places.Add(&InstructionHandler::BreakPos, "Break", {0.0f, 15.0f});
  places.Add(&InstructionHandler::HornPos, "Horn", {0.0f, 15.0f});
  places.Add(&InstructionHandler::ChangeDirectionPos, "DirectionChangeSlider", {0.0f, 16.0f});
  // The parking spot: on a 720-unit-high canvas the bottom edge is 360 below the centre, so a
  // fingertip at -1000 leaves the whole hand out of sight.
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
  // AddButton puts the image and the button on one object, so the image can be fetched from the
  // button's object.
  hint._insOkButton = ok.Object().GetComponent<Image>();
  hint._haltButton = halt.Object().GetComponent<Image>();
  hint._insHandTexture = &hand;
  hint._transpTexture = &overlay;
  PlaceHand(hint);
  hand.Object().GetComponent<RectTransform>()->SetAnchoredPosition(
      {hint.NoInstructionPos.x, hint.NoInstructionPos.y});
  // The hand's object carries the handler and its places, so it stays active and only its picture
  // is switched off. The box is deactivated as an object, the parent of its text and OK button.
  hand.SetEnabled(false);
  box.Object().SetActive(false);
}

}  // namespace sw
