#pragma once
// Achievement milestones, created on first use as a persistent object. A screen asks for one
// milestone at a time; it is tested against the saved progress (unlocked levels, unlocked
// trains, star total) and, when reached, submitted through the service gateway, every time it is
// asked for. The game also keeps the milestones reached in the save store and shows a toast
// ("AchievementToast", when the start-up scene made one) the first time each is reached.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Engine;
class SaveStore;
}  // namespace sw

namespace game {

struct Milestone {
  enum class Measure { kUnlockedLevels, kUnlockedTrains, kStars };
  eACHIEVEMENTSTAG tag;
  eACHIEVEMENTS_STATE slot;
  Measure measure;
  int32_t threshold;  // for kUnlockedTrains: every train, whatever this says
  const char* title;
  const char* goal;
};

// The ten milestones, in tag order.
std::span<const Milestone> Milestones();

class AchievementsHandler : public sw::Behaviour<AchievementsHandler> {
 public:
  static constexpr float kToastShown_s = 2.5f;  // unscaled, per toast

  static inline sw::Ref<AchievementsHandler> mInstance;
  // Report hooks: each milestone asked about; each one reached (`first`: never before).
  static inline std::function<void(eACHIEVEMENTSTAG tag)> OnCheck;
  static inline std::function<void(eACHIEVEMENTSTAG tag, eACHIEVEMENTS_STATE slot, bool first)>
      OnReached;

  // The handler; the first call makes the persistent object "AchievementsHandler".
  static AchievementsHandler& Instance(sw::Engine& engine);

  // Whether `milestone` holds for the saved progress, and whether it was reached before.
  static bool IsReached(const Milestone& milestone, const sw::SaveStore& store);
  static bool WasReached(const Milestone& milestone, const sw::SaveStore& store);

  void CheckForAchievements(eACHIEVEMENTSTAG tag);

 private:
  void Toast(const Milestone& milestone);
  sw::Routine ShowToasts();

  std::vector<std::string> toasts_;
  sw::RoutineHandle toasting_;
};

}  // namespace game
