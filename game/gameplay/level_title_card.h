#pragma once
// The level's title and objective on a card at the start of the level: shown through the opening
// tour, held for `mf_HoldSeconds` of driving, then faded out over `mf_FadeSeconds` and switched
// off. Only driving time counts, so a pause or a tutorial card right at the start keeps it up.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Graphic;
}

namespace game {

class LevelTitleCard : public sw::Behaviour<LevelTitleCard> {
 public:
  std::vector<sw::Ref<sw::Graphic>> _Parts;  // faded together, each from its own alpha
  float mf_HoldSeconds = 4.0f;
  float mf_FadeSeconds = 1.0f;

  void OnStart() override;
  void OnUpdate() override;

 private:
  std::vector<float> full_alpha_;
  float driven_s_ = 0.0f;
};

}  // namespace game
