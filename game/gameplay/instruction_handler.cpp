/*
 * Shows one tutorial step at a time by moving and animating a hand picture on its own object,
 * filling a text box and switching the parts around it. ChangeInstructionState reads the shared
 * state in GlobalVariables and works in a fixed order: old tweens stopped, background shown, hand
 * placed, text set, new animation started. The animation helpers take the hand's current position
 * as their rest position, so they must run after ShowHand. They also set animating_, which
 * DeleteAllTweens tests at the next change.
 */
#include "game/gameplay/instruction_handler.h"

#include "game/core/enums.h"
#include "game/core/global_variables.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr char kInstructionText[] = "InstructionText";
constexpr char kInsBG[] = "InsBG";
constexpr char kInsOkButton[] = "InsOkButton";
constexpr char kHalt[] = "Halt";

constexpr int kTapHand = 0;
constexpr int kHoldHand = 1;
constexpr int kKeepPicture = -1;
constexpr float kPressedScale = 0.8f;
constexpr float kPulse_s = 0.25f;
// The bobs are measured in hand heights: a reach of k lifts the hand k tenths of its height.
constexpr float kBobPerReach = 0.1f;
constexpr float kDragUp = 200.0f;  // reference units up the throttle slider
constexpr float kSlide_s = 1.0f;

// A missing object and an object without the component end the same way: one warning and an empty
// Ref, which later uses test for.
template <class T>
sw::Ref<T> FromObject(const sw::Scene& scene, const char* name) {
  sw::SceneObject* object = scene.Find(name);
  T* found = object ? object->GetComponent<T>() : nullptr;
  if (!found) sw::LogWarning(std::string("InstructionHandler: no hint part \"") + name + "\"");
  return found;
}

sw::TweenOptions Looping(float duration_s, float delay_s, sw::LoopType loop,
                         bool ignore_time_scale) {
  return {.duration_s = duration_s,
          .delay_s = delay_s,
          .ease = sw::EaseType::kLinear,
          .loop = loop,
          .ignore_time_scale = ignore_time_scale};
}

}  // namespace

void InstructionHandler::OnCreate() {
  Instance = this;
  const sw::Scene& scene = Object().GetScene();
  // References that are already set are kept; the scene is searched only for empty ones.
  // _transpTexture has no lookup here, and SetShown skips it while it is empty.
  if (!_insText) _insText = FromObject<sw::Text>(scene, kInstructionText);
  if (!_insTexture) _insTexture = FromObject<sw::Image>(scene, kInsBG);
  if (!_insOkButton) _insOkButton = FromObject<sw::Image>(scene, kInsOkButton);
  if (!_haltButton) _haltButton = FromObject<sw::Image>(scene, kHalt);
  if (!_insHandTexture) _insHandTexture = Object().GetComponent<sw::Image>();
  SetShown(_haltButton.Get(), false);
}

void InstructionHandler::OnLateUpdate() {
  // Drawn before the freeze, the hint does not know when it comes: the state tells, once the
  // frame's timed calls have run.
  SetShown(_haltButton.Get(), GlobalVariables::mGameState == eGAME_STATE::Instruction);
}

void InstructionHandler::ChangeInstructionState() {
  // This comes first because a tween still running would overwrite the position that ShowHand is
  // about to set.
  DeleteAllTweens();
  SetBGVisibility(true);
  const e_INSTRUCTION_STATE step = GlobalVariables::mInsState;
  const bool tapped_on =
      step == e_INSTRUCTION_STATE::Accelration || step == e_INSTRUCTION_STATE::CameraButton ||
      (step == e_INSTRUCTION_STATE::Break && GlobalVariables::mGameState == eGAME_STATE::GamePlay);
  // SetBGVisibility(true) has just shown the OK button, so this must come after it. A Break step
  // outside GamePlay keeps the button.
  if (tapped_on) SetShown(_insOkButton.Get(), false);

  switch (step) {
    case e_INSTRUCTION_STATE::NoInstruction:
      ShowHand(kTapHand, NoInstructionPos);
      SetHint(NoIns);
      SetBGVisibility(false);
      break;
    case e_INSTRUCTION_STATE::Accelration:
      ShowHand(kTapHand, AcclerationPos);
      SetHint(AccelrationText);
      DragUp();
      break;
    case e_INSTRUCTION_STATE::Break:
      ShowHand(kHoldHand, BreakPos);
      SetHint(BreakText);
      Pulse();
      break;
    case e_INSTRUCTION_STATE::CameraButton:
      ShowHand(kTapHand, CameraPos);
      SetHint(GlobalVariables::mInsSubState == e_INSTRUCTION_STATE::CameraFreeHandMode
                  ? CameraText_freeHandView
                  : CameraText_DriverView);
      Pulse();
      break;
    case e_INSTRUCTION_STATE::Horn:
      ShowHand(kTapHand, HornPos);
      SetHint(HornText);
      Pulse();
      break;
    case e_INSTRUCTION_STATE::Speed:
      ShowHand(kTapHand, SpeedIndicatorPos);
      SetHint(SpeedText);
      // A reach of 3.5 is 0.35 of the hand's height: a hand 100 units tall rises 35 units in 0.5
      // s, then comes back.
      Bob(3.5f, 0.5f);
      break;
    case e_INSTRUCTION_STATE::XpPoints:
      ShowHand(kTapHand, XPPointsPos);
      SetHint(XPText);
      Bob(3.5f, 1.0f);
      break;
    case e_INSTRUCTION_STATE::TimeForLevels:
      ShowHand(kTapHand, TimePos);
      SetHint(TimerText);
      Bob(5.0f, 0.5f);
      break;
    case e_INSTRUCTION_STATE::SpeedLimit:
      ShowHand(kTapHand, SpeedLimitPos);
      SetHint(GlobalVariables::mInsTrigger == e_INSTRUCTION_TRIGGER::SpeedTrigger
                  ? SpeedLimiterTriggerText
                  : SpeedLimiterText);
      Bob(3.5f, 1.0f);
      break;
    case e_INSTRUCTION_STATE::ChangeDirection:
      ShowHand(kHoldHand, ChangeDirectionPos);
      SetHint(GlobalVariables::mInsSubState == e_INSTRUCTION_STATE::ChangeDirection_Left
                  ? DirectionLeftText
                  : DirectionRightText);
      SlideSideways();
      break;
    case e_INSTRUCTION_STATE::Signals:
      // The place equals NoInstructionPos, so the hand is disabled while the text, its background
      // and the OK button stay.
      ShowHand(kKeepPicture, NoInstructionPos);
      SetHint(SignalBreakText);
      break;
    // As steps of their own, these leave the hand's place and the text as they were.
    case e_INSTRUCTION_STATE::CameraFreeHandMode:
    case e_INSTRUCTION_STATE::CameraDriverMode:
    case e_INSTRUCTION_STATE::ChangeDirection_Left:
    case e_INSTRUCTION_STATE::ChangeDirection_Right:
      break;
  }
}

void InstructionHandler::SetBGVisibility(bool visible) {
  SetShown(_insOkButton.Get(), visible);
  SetShown(_insTexture.Get(), visible);
  SetShown(_transpTexture.Get(), visible);
}

// The tweens are all registered on this object, so one kill covers scaling and moving alike. A tap
// cut short leaves the scale between 0.8 and 1, hence the reset; the position is left for ShowHand
// to set.
void InstructionHandler::DeleteAllTweens() {
  if (!animating_) return;
  GetEngine().Tweens().KillTweens(Object());
  Object().SetLocalScale(sw::Vec3(1.0f));
  animating_ = false;
}

// A negative picture keeps the current sprite; any other value must be a valid index into
// _handTexture. Visibility is decided by comparing places, so a step whose place equals
// NoInstructionPos shows no hand.
void InstructionHandler::ShowHand(int picture, sw::Vec3 place) {
  if (sw::Image* hand = _insHandTexture.Get()) {
    if (picture >= 0) hand->SetSprite(_handTexture[static_cast<size_t>(picture)]);
    // Off to its resting place, the hand is out of sight and of the layout.
    hand->SetEnabled(place != NoInstructionPos);
  }
  if (auto* rect = Object().GetComponent<sw::RectTransform>())
    rect->SetAnchoredPosition({place.x, place.y});
}

// Ignoring the time scale lets the pulse go on while game time is frozen.
void InstructionHandler::Pulse() {
  animating_ = true;
  GetEngine().Tweens().ScaleTo(Object(), sw::Vec3(kPressedScale),
                               Looping(kPulse_s, kPulse_s, sw::LoopType::kPingPong, true));
}

void InstructionHandler::Bob(float reach, float duration_s) {
  MoveHandUp(reach * kBobPerReach * HandHeight(), duration_s, 0.0f);
}

void InstructionHandler::DragUp() {
  animating_ = true;
  sw::TweenSystem& tweens = GetEngine().Tweens();
  tweens.ScaleTo(Object(), sw::Vec3(kPressedScale),
                 Looping(0.25f, 0.15f, sw::LoopType::kPingPong, false));
  tweens.ScaleTo(Object(), sw::Vec3(1.0f), Looping(0.15f, 1.4f, sw::LoopType::kPingPong, false));
  MoveHandUp(kDragUp, 1.0f, 0.4f);
}

// The hand travels two of its own widths, then the restart loop puts it back at the middle. For a
// hand 80 wide resting at x = 0, left ends at -160 and right at 160. Any sub-state other than
// ChangeDirection_Left counts as right.
void InstructionHandler::SlideSideways() {
  auto* rect = Object().GetComponent<sw::RectTransform>();
  if (!rect) return;
  animating_ = true;
  const sw::Vec2 rest = rect->AnchoredPosition();
  const bool left = GlobalVariables::mInsSubState == e_INSTRUCTION_STATE::ChangeDirection_Left;
  const float width = rect->Size().x;
  // Across the junction slider from its middle, towards the branch.
  movePos = {rest.x + (left ? -2.0f : 2.0f) * width, rest.y, 0.0f};
  // The tween outlives this call, so it holds a Ref and checks it at each step instead of keeping
  // the raw pointer.
  const sw::Ref<sw::RectTransform> hand = rect;
  const float to = movePos.x;
  GetEngine().Tweens().ValueTo(
      Object(), rest.x, to,
      [hand, y = rest.y](float x) {
        if (sw::RectTransform* r = hand.Get()) r->SetAnchoredPosition({x, y});
      },
      Looping(kSlide_s, 0.0f, sw::LoopType::kRestart, true));
}

void InstructionHandler::MoveHandUp(float height, float duration_s, float delay_s) {
  auto* rect = Object().GetComponent<sw::RectTransform>();
  if (!rect) return;
  animating_ = true;
  const sw::Vec2 rest = rect->AnchoredPosition();
  const sw::Ref<sw::RectTransform> hand = rect;
  GetEngine().Tweens().ValueTo(
      Object(), rest.y, rest.y + height,
      [hand, x = rest.x](float y) {
        if (sw::RectTransform* r = hand.Get()) r->SetAnchoredPosition({x, y});
      },
      Looping(duration_s, delay_s, sw::LoopType::kPingPong, false));
}

// OnLateUpdate comes here every frame, so SetActive is called only when the state differs.
void InstructionHandler::SetShown(sw::Image* image, bool shown) {
  if (image && image->Object().IsActiveSelf() != shown) image->Object().SetActive(shown);
}

void InstructionHandler::SetHint(const std::string& text) {
  if (sw::Text* hint = _insText.Get()) hint->SetString(text);
}

float InstructionHandler::HandHeight() const {
  const auto* rect = Object().GetComponent<sw::RectTransform>();
  return rect ? rect->Size().y : 0.0f;
}

}  // namespace game
