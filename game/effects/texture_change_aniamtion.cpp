/*
 * Adds up frame time and swaps the picture's sprite when the interval is reached.
 */
#include "game/effects/texture_change_aniamtion.h"

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace game {

void TextureChangeAniamtion::OnStart() {
  _textureObj = Object().GetComponent<sw::Image>();
}

void TextureChangeAniamtion::OnUpdate() {
  sw::Image* picture = _textureObj.Get();
  if (!picture || _textures.empty()) return;
  mf_Timer += Time().DeltaTime();
  if (mf_Timer < mf_TargetTime) return;
  // Time beyond the target is dropped: at a target of 1, a timer of 1.3 still restarts from 0.
  mf_Timer = 0.0f;
  currentIndex = currentIndex + 1 < static_cast<int>(_textures.size()) ? currentIndex + 1 : 0;
  picture->SetSprite(_textures[static_cast<size_t>(currentIndex)]);
}

}  // namespace game
