/*
 * Fades a group of graphics by one shared factor, computed from accumulated GamePlay time and
 * applied to the alphas recorded in OnStart.
 */
#include "game/gameplay/level_title_card.h"

#include <algorithm>

#include "game/core/global_variables.h"
#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"

namespace game {

void LevelTitleCard::OnStart() {
  full_alpha_.clear();
  for (const sw::Ref<sw::Graphic>& part : _Parts)
    full_alpha_.push_back(part.Get() ? part.Get()->Alpha() : 1.0f);
}

void LevelTitleCard::OnUpdate() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  driven_s_ += Time().DeltaTime();
  const float fade_s = std::max(mf_FadeSeconds, 1e-3f);
  // With a hold of 4 s and a fade of 1 s, 4.25 s gives 0.75. The clamp keeps full alpha during the
  // hold and stops at zero after the fade.
  const float share = std::clamp(1.0f - (driven_s_ - mf_HoldSeconds) / fade_s, 0.0f, 1.0f);
  for (size_t i = 0; i < _Parts.size() && i < full_alpha_.size(); ++i) {
    if (sw::Graphic* part = _Parts[i].Get()) part->SetAlpha(full_alpha_[i] * share);
  }
  if (share == 0.0f) Object().SetActive(false);
}

}  // namespace game
