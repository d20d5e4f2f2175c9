#pragma once
// A signal, on its alert volume. Created, it shows its starting aspect (the indicator turned
// about its local x to that aspect's angle) with both light effects hidden. The train's trigger
// handler calls SetSignaltoRed when the engine reaches the alert volume: the indicator turns to
// 0 degrees, the red effect shows and a countdown on game time starts. When more than
// mf_TargetTime seconds have passed the signal turns green: the exit volume is switched off (so
// passing costs nothing any more), the indicator turns to 90 degrees and the green effect shows
// for 5 seconds. Nothing turns a signal red twice: the alert volume fires once.

#include <array>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Collider;
class SceneObject;
}  // namespace sw

namespace game {

class TrainSignalController : public sw::Behaviour<TrainSignalController> {
 public:
  static constexpr float kTurn_s = 0.5f;
  static constexpr float kGreenEffect_s = 5.0f;

  sw::Ref<sw::SceneObject> mg_signalIndicator;
  e_TRAIN_SIGNAL mCurrentSignal = e_TRAIN_SIGNAL::Red;
  float mf_Timer = 0.0f;
  float mf_TargetTime = 100.0f;
  bool mb_IsEnableUpdate = false;
  std::array<sw::Ref<sw::SceneObject>, 2> SignalEffect;  // [0] red light, [1] green light
  float f_AngelRed = 0.0f;
  float f_AngleGreen = 90.0f;
  float f_AngleYellow = 45.0f;
  sw::Ref<sw::Collider> _trainAlertExitCollider;

  static void BindMethods(sw::MethodTable<TrainSignalController>& t);

  void OnCreate() override;
  void OnUpdate() override;

  void SetSignaltoRed();
  void UpdateNewSignal();
  void disableEffect();

 private:
  void TurnIndicator(float angle_deg);
  void ShowEffects(bool red, bool green);
};

}  // namespace game
