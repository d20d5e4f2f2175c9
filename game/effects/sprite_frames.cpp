/*
 * Shows one sprite from a list on the owner's picture and advances the counter the caller holds.
 */
#include "game/effects/sprite_frames.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace game {

bool ShowNextFrame(sw::Component& owner, const std::vector<std::string>& sprites, int& count,
                   int last) {
  sw::Image* picture = owner.Object().GetComponent<sw::Image>();
  if (!picture || count < 0 || count >= static_cast<int>(sprites.size())) {
    sw::LogWarning(std::string(owner.ClassName()) + " on \"" + owner.Object().Name() +
                   "\": no picture or no sprite " + std::to_string(count));
    return false;
  }
  picture->SetSprite(sprites[static_cast<size_t>(count)]);
  // With last 3 the counter runs 1, 2, 3, 0. A list too short to reach last fails the range check
  // above.
  count = count >= last ? 0 : count + 1;
  return true;
}

}  // namespace game
