#include "game/services/achievements_handler.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace game {

namespace {
constexpr char kAchievementsObject[] = "AchievementsHandler";
}  // namespace

AchievementsHandler& AchievementsHandler::Instance(sw::Engine& engine) {
  if (!mInstance) {
    sw::SceneObject& object = engine.PersistentScene().CreateObject(kAchievementsObject);
    mInstance = &object.AddComponent<AchievementsHandler>();
  }
  return *mInstance;
}

void AchievementsHandler::CheckForAchievements(eACHIEVEMENTSTAG tag) {
  if (OnCheck) OnCheck(tag);
}

}  // namespace game
