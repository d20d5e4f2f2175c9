/*
 * Keeps a HUD text telling how far the engine is from the current station's marker. Each update
 * picks the zone by the manager's station number, measures a signed distance and has Describe word
 * it. Outside driving, or without a zone or engine body, the text is emptied.
 */
#include "content/hud/stop_distance.h"

#include <cmath>

#include "content/hud/gameplay_hud.h"
#include "content/hud/hud_style.h"
#include "content/hud/ui_elements.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/train/train_collision_handler.h"
#include "game/train/train_movement_script.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"

namespace sw {
namespace {

// Far off, the distance in steps of ten metres; near, to the metre.
constexpr float kMetreSteps_m = 100.0f;
constexpr float kCoarseStep_m = 10.0f;

}  // namespace

// The order of the tests matters: a zone switched off counts as missed whatever the distance, and
// inside the zone "STOP HERE" also covers a train already past the marker.
std::string StopDistanceReadout::Describe(float ahead_m, bool zone_on, bool in_zone) {
  if (!zone_on) return "STOP MISSED";
  if (in_zone && std::abs(ahead_m) <= kHere_m) return "STOP HERE";
  if (ahead_m <= 0.0f || ahead_m > kNear_m) return in_zone ? "STOP HERE" : "";
  const float step = ahead_m > kMetreSteps_m ? kCoarseStep_m : 1.0f;
  // 127 m becomes 130, as 12.7 rounds to 13 steps of ten, while 96.4 m becomes 96.
  const int shown = static_cast<int>(std::round(ahead_m / step) * step);
  return "STOP " + std::to_string(shown) + " m";
}

void StopDistanceReadout::OnUpdate() {
  Text* text = Object().GetComponent<Text>();
  if (!text) return;
  std::string shown;
  const game::GamePlayManager* manager = game::GamePlayManager::Instance.Get();
  const game::TrainMovementScript* train = game::TrainMovementScript::Instance.Get();
  // A negative station number turns into a huge one here, so the size check below rejects it too.
  const auto station = manager ? static_cast<size_t>(manager->_iStationNo) : 0;
  // Only while driving: at a station the stop is made, and the next zone is shown once it goes.
  if (manager && train && station < manager->_StationTrigger.size() &&
      game::GlobalVariables::mGameState == game::eGAME_STATE::GamePlay) {
    const Collider* zone = manager->_StationTrigger[station].Get();
    const Body* engine = train->_EngineRigidBody.Get();
    const game::TrainCollisionHandler* handler = train->_scrEngineColliderScript.Get();
    if (zone && engine) {
      const Vec3 to_marker = zone->Object().Position() - engine->Object().Position();
      // The length gives the distance and the zone's forward direction the sign: 30 m short of the
      // marker is 30, 5 m beyond it is -5.
      const float ahead =
          std::copysign(glm::length(to_marker), glm::dot(to_marker, zone->Object().Forward()));
      shown = Describe(ahead, zone->Enabled(), handler && handler->mb_IsStationTriggered);
    }
  }
  // Written only on a change, so an unchanged read-out leaves the text element alone.
  if (text->String() != shown) text->SetString(std::move(shown));
}

void AddStopDistanceReadout(Scene& scene, SceneObject& hud) {
  using namespace hud_style;
  Text& text = AddText(scene, kStopDistanceText, hud, DistanceReadOutPlace(), "",
                       {kLabelSize, kWhite, TextAlignment::kMiddleRight});
  // Floats over the scene like the warnings, so it is outlined the same way.
  text.SetOutlineColor(kOutline);
  text.Object().AddComponent<StopDistanceReadout>();
}

}  // namespace sw
