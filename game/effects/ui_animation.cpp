/*
 * Plays the sprites in a coroutine whose handle is kept in running_, so that a new start can end
 * the run before it.
 */
#include "game/effects/ui_animation.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace game {

void UIAnimation::BindMethods(sw::MethodTable<UIAnimation>& table) {
  table.Add("AnimateTexture", &UIAnimation::AnimateTexture);
}

void UIAnimation::OnStart() {
  if (fromStart) AnimateTexture();
}

void UIAnimation::AnimateTexture() {
  // Comes before the picture check, so a call that finds no picture still ends the earlier run.
  StopRoutine(running_);
  if (!Picture()) {
    sw::LogWarning("UIAnimation on \"" + Object().Name() + "\": no picture to animate");
    return;
  }
  running_ = StartRoutine(Frames());
}

sw::Image* UIAnimation::Picture() const {
  if (sprites) return _spriteTarget.Get();
  const sw::SceneObject* target = _target.Get() ? _target.Get() : &Object();
  return target->GetComponent<sw::Image>();
}

sw::Routine UIAnimation::Frames() {
  // An empty list never reaches the co_await, so without the test at the end a looping run would
  // spin here forever.
  do {
    for (const std::string& sprite : _loading) {
      // Looked up again after each wait, as the target may have changed or gone.
      sw::Image* picture = Picture();
      if (!picture) co_return;
      picture->SetSprite(sprite);
      co_await sw::Wait(delay);
    }
  } while (loop && !_loading.empty());
}

}  // namespace game
