/*
 * Chooses a sign's material once, at creation, so a later change of SpeedLimit is not followed. An
 * object without a SpeedLimiter trigger record is left alone.
 */
#include "game/train/trigger_texture_changes.h"

#include <algorithm>
#include <iterator>

#include "game/train/trigger_properties_for_train.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {
namespace {

constexpr int kFaceLimits[] = {25, 30, 50, 60, 80, 100, 130, 150, 180};

}  // namespace

void TriggerTextureChanges::OnCreate() {
  const TriggerPropertiesForTrain* trigger =
      _scr ? _scr.Get() : Object().GetComponent<TriggerPropertiesForTrain>();
  if (!trigger || trigger->mTriggerState != eTRIGGER_STATE::SpeedLimiter) return;
  const auto* face = std::find(std::begin(kFaceLimits), std::end(kFaceLimits), trigger->SpeedLimit);
  // The position found is also the material's index: limit 60 gives _textueres[3]. Both lists must
  // keep the same order and length.
  if (face != std::end(kFaceLimits)) _tex = _textueres[face - std::begin(kFaceLimits)];
  sw::MeshRenderer* renderer = Object().GetComponent<sw::MeshRenderer>();
  if (!renderer) {
    sw::LogWarning("TriggerTextureChanges on \"" + Object().Name() + "\": no renderer");
    return;
  }
  renderer->SetMaterial(_tex);
}

}  // namespace game
