#pragma once
// A card that flips: its y scale shrinks to 0 over 0.5 s, 0.6 s later grows back to 1 over 0.5 s,
// and so on, alternating every 0.6 s.

#include "platform/core/component.h"

namespace game {

class type2script : public sw::Behaviour<type2script> {
 public:
  float flipSpeed = 0.0f;  // set to 0.6 at start

  static void BindMethods(sw::MethodTable<type2script>& table);

  void OnStart() override;
  void scaleIn();
  void scaleOut();

 private:
  void ScaleY(float y);
};

}  // namespace game
