#pragma once
// A scrolling texture: water and clouds drift by moving the texture offset of a material (the
// renderer in _Material, or the object's own when none is set) at mf_XSpeed and mf_YSpeed uv
// units a second of game time, on the axes switched on.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"

namespace game {

class UVMapping : public sw::Behaviour<UVMapping> {
 public:
  sw::Ref<sw::MeshRenderer> _Material;
  float mf_XSpeed = 0.0f;
  float mf_YSpeed = 0.0f;
  bool mb_IsXMovement = false;
  bool mb_IsYMovement = false;
  sw::Vec2 Val{0.0f};

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
