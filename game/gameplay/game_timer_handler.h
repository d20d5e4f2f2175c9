#pragma once
// Counts the current driving segment's time down on the HUD text of its own object ("mm:ss",
// whole seconds rounded up) while driving, blinks it in the last five seconds and fails the level
// when the time runs out. Instance is the timer of the running scene.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {
class Text;
}

namespace game {

class GameTimerHandler : public sw::Behaviour<GameTimerHandler> {
 public:
  static inline sw::Ref<GameTimerHandler> Instance;

  float mf_LevelCompleteTimer = 0.0f;
  bool isStartUpdate = false;
  bool isColorChange = false;
  int32_t colorVal = 0;
  float _fColorChnageTime = 1.0f;
  float _fColorChnageTimeCu = 1.0f;
  sw::Vec4 BaseColor{1.0f, 1.0f, 1.0f, 1.0f};
  sw::Vec4 AlertColor{1.0f, 0.15f, 0.1f, 1.0f};
  int32_t min = 0;
  int32_t sec = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void UpdateTime(int32_t seconds);

 private:
  void RefreshDigits();
  void ShowTime();

  sw::Ref<sw::Text> timer_text_;
};

}  // namespace game
