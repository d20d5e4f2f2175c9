#pragma once
// GLSL sources of the renderer's programs, written once for GLSL 3.30 and GLSL ES 3.00
// (GlProgram adds the version line): instanced meshes lit per vertex, the sky dome, and the UI
// shapes and glyphs (one program per shape). Attribute locations are bound by name when the
// renderer builds them.

#include <cstddef>
#include <string>

#include "platform/render/gl/ui_batch.h"

namespace sw::shaders {

// Mesh programs: with a texture or without (no texture coordinates to pass on), lit by point
// lights or not.
struct MeshVariant {
  bool textured = false;
  bool point_lights = false;
  size_t Index() const { return (textured ? 2u : 0u) + (point_lights ? 1u : 0u); }
};
inline constexpr size_t kMeshVariantCount = 4;
std::string MeshVertex(MeshVariant variant);
const char* MeshFragment(bool textured);
inline constexpr int kMeshMaxPointLights = 8;

// The sky is the fog colour this far below the horizon (the sine of the angle) and further.
inline constexpr float kSkyFadeBelowHorizon = 0.1f;
std::string SkyVertex();
extern const char* const kSkyFragment;

extern const char* const kUiVertex;
// UI programs: 0 draws every panel shape (kRect to kHandle, the shape in the vertices' params.w),
// 1 glyphs, and one each icon after that.
inline constexpr int kUiProgramCount = kUiShapeCount - static_cast<int>(UiShape::kGlyph) + 1;
int UiProgramOf(UiShape shape);
// The fragment shader of a UI program: the shape constants (UiShapeGlslConstants()) and its
// kShape prepended.
std::string UiFragment(int program);

}  // namespace sw::shaders
