#include "platform/tween/tween_system.h"

namespace sw {

void TweenSystem::Advance(float /*delta_s*/, float /*unscaled_delta_s*/) {}

}  // namespace sw
