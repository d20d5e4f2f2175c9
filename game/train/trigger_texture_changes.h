#pragma once
// On a speed-limit sign: when created, shows the face of the sign's limit on its renderer. The
// faces are given for the limits 25, 30, 50, 60, 80, 100, 130, 150 and 180, in that order; any
// other limit keeps the face set in the scene.

#include <array>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"

namespace game {

class TriggerPropertiesForTrain;

class TriggerTextureChanges : public sw::Behaviour<TriggerTextureChanges> {
 public:
  std::array<sw::Material, 9> _textueres;
  sw::Ref<TriggerPropertiesForTrain> _scr;  // empty: the one on this object
  sw::Material _tex;                        // the face in use

  void OnCreate() override;
};

}  // namespace game
