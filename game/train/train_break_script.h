#pragma once
// A hold button on the driving HUD: the brake (isReverse false) or the forward/reverse switch
// (isReverse true). A press brakes, or flips LevelEnabler::TrainDirection; presses count only
// while driving, the switch only once the level timer runs. A release lets the brake go unless a
// change back to forward is settling: that one brakes for half a second, then "pickup" frees the
// brake and opens the throttle, whether or not the button is still held.

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class GamePlayManager;

class TrainBreakScript : public sw::Behaviour<TrainBreakScript>, public sw::PointerHandler {
 public:
  static inline bool waitForbreak = false;

  explicit TrainBreakScript(bool is_reverse = false) : isReverse(is_reverse) {}

  bool isReverse = false;
  // The switch's sprite: element 0 while reversing, element 1 while driving forward.
  std::array<std::string, 2> ReverseButtons{"icon_reverse", "icon_reverse"};
  sw::Ref<sw::SceneObject> reverseIndication;

  static void BindMethods(sw::MethodTable<TrainBreakScript>& table);

  void OnCreate() override;
  void OnPointerDown(const sw::PointerEvent& event) override;
  void OnPointerUp(const sw::PointerEvent& event) override;

  void pickup();

 private:
  void OnBreakPress(GamePlayManager& manager);
  void OnReversePress(GamePlayManager& manager);
  static void Brake(GamePlayManager& manager, float throttle);
  static void SetThrottleSlider(GamePlayManager& manager, float value);
  void ShowButtonSprite(int32_t direction);
};

}  // namespace game
