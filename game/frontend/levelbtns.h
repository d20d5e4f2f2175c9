#pragma once
// Two paging arrows for the board named "Levels": each press slides the board's local x one page
// of 20 units over 0.5 s, between the pages 0 and -80. A press at an end page, or while the board
// is between pages, does nothing.

#include "platform/core/component.h"

namespace game {

class Levelbtns : public sw::Behaviour<Levelbtns> {
 public:
  static constexpr float kPage = 20.0f;
  static constexpr float kPageMove_s = 0.5f;

  static void BindMethods(sw::MethodTable<Levelbtns>& table);

  void RightArrow();
  void LeftArrow();

 private:
  // Moves the board one page by `direction` (-1 right arrow, +1 left arrow) when it rests on a
  // page from which that is allowed.
  void Page(float direction);
};

}  // namespace game
