#pragma once
// A sprite-frame animation by a resumable routine: each sprite of `_loading` shows for `delay`
// seconds in turn, on `_spriteTarget` when `sprites` is set, else on the picture of `_target`
// (the object itself when not set); at the end it starts again when `loop` is set. It plays from
// the start with `fromStart`, or when AnimateTexture is called; disabling the component stops it
// where it stands. Game time: it waits while the game is paused.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sw {
class Image;
}

namespace game {

class UIAnimation : public sw::Behaviour<UIAnimation> {
 public:
  sw::Ref<sw::SceneObject> _target;
  std::vector<std::string> _loading;
  float delay = 0.1f;
  bool sprites = false;
  bool loop = false;
  bool fromStart = false;
  sw::Ref<sw::Image> _spriteTarget;

  static void BindMethods(sw::MethodTable<UIAnimation>& table);

  void OnStart() override;

  // Starts the frames from the first, ending a run already going.
  void AnimateTexture();

 private:
  sw::Routine Frames();
  sw::Image* Picture() const;

  sw::RoutineHandle running_;
};

}  // namespace game
