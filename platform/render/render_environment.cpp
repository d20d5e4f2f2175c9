/*
 * Enters the environment in its scene's render registry when enabled and takes it out when
 * disabled.
 */
#include "platform/render/render_environment.h"

#include "platform/core/scene_context.h"
#include "platform/render/render_world.h"

namespace sw {

void RenderEnvironment::OnEnable() {
  Context().Render().Add(*this);
}

void RenderEnvironment::OnDisable() {
  Context().Render().Remove(*this);
}

}  // namespace sw
