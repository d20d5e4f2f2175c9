/*
 * Advances a texture offset by speed times frame time and writes it to the renderer's material on
 * each update.
 */
#include "game/effects/uv_mapping.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {

void UVMapping::OnStart() {
  if (!_Material) _Material = Object().GetComponent<sw::MeshRenderer>();
  if (!_Material) {
    sw::LogWarning("UVMapping on \"" + Object().Name() + "\": no material to scroll");
    SetEnabled(false);
    return;
  }
  // Scrolling goes on from the material's own offset, so the texture does not jump at the first
  // update.
  Val = _Material->GetMaterial().texture_offset;
}

void UVMapping::OnUpdate() {
  sw::MeshRenderer* renderer = _Material.Get();
  if (!renderer) return;
  const float dt = Time().DeltaTime();
  if (mb_IsXMovement) Val.x += mf_XSpeed * dt;
  // Speeds may be negative: the wrap below turns -0.25 into 0.75.
  if (mb_IsYMovement) Val.y += mf_YSpeed * dt;
  // Whole turns change nothing on a repeating texture; dropping them keeps float precision.
  Val -= glm::floor(Val);
  renderer->MutableMaterial().texture_offset = Val;
}

}  // namespace game
