/*
 * Adds the light to its context's RenderWorld on enable, removes it on disable.
 */
#include "platform/render/light.h"

#include "platform/core/scene_context.h"
#include "platform/render/render_world.h"

namespace sw {

void Light::OnEnable() {
  Context().Render().Add(*this);
}

void Light::OnDisable() {
  Context().Render().Remove(*this);
}

}  // namespace sw
