#pragma once
// Shows the driving time elapsed in the scene on the text of its own object
// ("Time - mm : ss", whole seconds rounded up); it counts only while driving and never resets.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Text;
}

namespace game {

class TimerForLevels : public sw::Behaviour<TimerForLevels> {
 public:
  float mf_TimerVal = 0.0f;
  int32_t min = 0;
  int32_t sec = 0;

  void OnCreate() override;
  void OnUpdate() override;

 private:
  sw::Ref<sw::Text> text_;
};

}  // namespace game
