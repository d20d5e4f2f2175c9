#pragma once
// The same breathing as ButtonScaleAnim, for the button that opens an advert.

#include "game/effects/button_scale_anim.h"

namespace game {

class ButtonAnimationForAds : public sw::Behaviour<ButtonAnimationForAds, ButtonScaleAnim> {};

}  // namespace game
