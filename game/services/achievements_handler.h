#pragma once
// Achievement milestones, created on first use as a persistent object. The checks against the
// saved progress are not written yet: each check only tells OnCheck which milestone was asked
// about, so runs and tests can see the order of the checks.

#include <functional>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Engine;
}

namespace game {

class AchievementsHandler : public sw::Behaviour<AchievementsHandler> {
 public:
  static inline sw::Ref<AchievementsHandler> mInstance;
  static inline std::function<void(eACHIEVEMENTSTAG tag)> OnCheck;

  // The handler; the first call makes the persistent object "AchievementsHandler".
  static AchievementsHandler& Instance(sw::Engine& engine);

  void CheckForAchievements(eACHIEVEMENTSTAG tag);
};

}  // namespace game
