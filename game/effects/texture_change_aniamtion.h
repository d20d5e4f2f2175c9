#pragma once
// A picture that steps through `_textures`, one every `mf_TargetTime` seconds of frame time
// (the first change shows the second texture; past the last it shows the first again). The
// picture is the object's own, found at start; without one it does nothing.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Image;
}

namespace game {

class TextureChangeAniamtion : public sw::Behaviour<TextureChangeAniamtion> {
 public:
  sw::Ref<sw::Image> _textureObj;
  std::vector<std::string> _textures;
  float mf_TargetTime = 1.0f;
  float mf_Timer = 0.0f;
  int currentIndex = 0;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
