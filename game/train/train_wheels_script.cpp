/*
 * Picks one drag per frame by precedence: no manager first, then a halted state, then the brake,
 * then free running. The body itself holds the eased value between frames, so braking continues
 * from whatever drag was last set.
 */
#include "game/train/train_wheels_script.h"

#include <algorithm>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"

namespace game {
namespace {

constexpr float kMaxAngularVelocity_rad_s = 50.0f;
constexpr float kShowroomDrag = 0.1f;
constexpr float kHoldingDrag = 50.0f;
constexpr float kBrakingDrag = 3.0f;

}  // namespace

void TrainWheelsScript::OnStart() {
  if (sw::Body* wheel = Object().GetComponent<sw::Body>()) {
    wheel->SetMaxAngularVelocity(kMaxAngularVelocity_rad_s);
  }
}

void TrainWheelsScript::OnUpdate() {
  sw::Body* wheel = Object().GetComponent<sw::Body>();
  if (!wheel) return;
  const GamePlayManager* manager = GamePlayManager::Instance.Get();
  if (!manager) {
    wheel->SetDrag(kShowroomDrag);
    return;
  }
  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::InitialDelay:
    case eGAME_STATE::Station:
    case eGAME_STATE::LevelComplete:
    case eGAME_STATE::LevelFailed:
      wheel->SetDrag(kHoldingDrag);
      return;
    default:
      break;
  }
  if (manager->mb_IsBreak) {
    // At 0.02 s a frame and the default 0.5, t is 0.01: drag goes from 0 to 0.03 in the first
    // braking frame, or from 50 to 49.53 after a halt.
    const float t = std::clamp(Time().DeltaTime() * f_DragSpeed, 0.0f, 1.0f);
    wheel->SetDrag(wheel->Drag() + (kBrakingDrag - wheel->Drag()) * t);
  } else {
    wheel->SetDrag(0.0f);
  }
}

}  // namespace game
