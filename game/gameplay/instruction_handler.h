#pragma once
// The tutorial hint on the gameplay HUD, reached through Instance: ChangeInstructionState redraws
// the hint for GlobalVariables::mInsState: the hand moves to the step's place with its picture
// and animation, the text box shows the step's text, and the OK button, the text background and
// the overlay show or hide. The Halt button shows while the game stands frozen on a hint, the one
// state in which it dismisses one.
//
// The hand's places are anchored positions in its parent's rect. Its animations move it from
// there: the tapping pulse, the sideways slide of the junction step and the drag of the throttle
// step ignore the time scale where the frozen hint needs them to; the bobs run on game time.
// Missing parts of the hint log once at creation and are skipped.

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {
class Image;
class SceneObject;
class Text;
}  // namespace sw

namespace game {

class InstructionHandler : public sw::Behaviour<InstructionHandler> {
 public:
  static inline sw::Ref<InstructionHandler> Instance;

  sw::Vec3 AcclerationPos{0.0f};
  sw::Vec3 BreakPos{0.0f};
  sw::Vec3 CameraPos{0.0f};
  sw::Vec3 HornPos{0.0f};
  sw::Vec3 NoInstructionPos{0.0f};
  sw::Vec3 SpeedIndicatorPos{0.0f};
  sw::Vec3 XPPointsPos{0.0f};
  sw::Vec3 TimePos{0.0f};
  sw::Vec3 SpeedLimitPos{0.0f};
  sw::Vec3 ChangeDirectionPos{0.0f};

  sw::Ref<sw::Text> _insText;
  sw::Ref<sw::Image> _insTexture;
  sw::Ref<sw::Image> _insOkButton;
  sw::Ref<sw::Image> _insHandTexture;
  sw::Ref<sw::Image> _transpTexture;
  sw::Ref<sw::Image> _haltButton;
  // Element 0 taps; element 1 holds or swipes (the brake and junction steps).
  std::array<std::string, 2> _handTexture{"icon_hand_tap", "icon_hand_hold"};

  std::string AccelrationText = "Drag this slider up to accelerate the train.";
  std::string BreakText = "Touch and hold this button to stop the train.";
  std::string CameraText_freeHandView =
      "Tap this icon to change the Camera View.\n Touch and drag to change the angle.";
  std::string CameraText_DriverView = "Tap again to change the camera view.";
  std::string HornText = "Use this to blow the Air Horn at the crossing and \n earn 250XP.";
  std::string NoIns;
  std::string SpeedLimiterText = "Watch out for the speed limit and drive \n responsibly.";
  std::string SpeedLimiterTriggerText = "Keep an eye on the speed always!";
  std::string SpeedText =
      "Monitor the speed of the train and stay \n within the speed limit to earn 3 stars.";
  std::string XPText = "Track your XP here!";
  std::string TimerText = "Reach the destination before you run out \n of time.";
  std::string DirectionLeftText = "Swipe Left to direct train to left direction";
  std::string DirectionRightText = "Swipe Right to direct train to Right direction";
  std::string SignalBreakText =
      "Watch out signals carefully and apply break to \n avoid crashing with other trains";

  sw::Vec3 movePos{0.0f};

  void OnCreate() override;
  void OnLateUpdate() override;

  void ChangeInstructionState();
  void SetBGVisibility(bool visible);
  void DeleteAllTweens();

 private:
  void ShowHand(int picture, sw::Vec3 place);
  void Pulse();
  void Bob(float reach, float duration_s);
  void DragUp();
  void SlideSideways();
  void MoveHandUp(float height, float duration_s, float delay_s);  // and back, endlessly
  void SetShown(sw::Image* image, bool shown);
  void SetHint(const std::string& text);
  float HandHeight() const;

  bool animating_ = false;
};

}  // namespace game
