#pragma once
// GLSL sources of the renderer's programs, written once for GLSL 3.30 and GLSL ES 3.00
// (GlProgram adds the version line): instanced meshes lit per vertex, the sky dome, and the UI
// shapes and glyphs (one program per shape). Attribute locations are bound by name when the
// renderer builds them.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/gl/ui_batch.h"

namespace sw::shaders {

// Mesh programs: with a texture or without (no texture coordinates to pass on), lit by point
// lights or not.
struct MeshVariant {
  bool textured = false;
  bool point_lights = false;
  size_t Index() const { return (textured ? 2u : 0u) + (point_lights ? 1u : 0u); }
  static MeshVariant Of(size_t index) { return {(index & 2u) != 0, (index & 1u) != 0}; }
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
// 1 glyphs, one each icon after that, and last every icon (the shape in params.w, as for
// panels). A pixel of that one pays for every icon, but a frame drawing many icons whose own
// programs are not built yet builds one program for them all, not one each.
inline constexpr int kUiFirstIconProgram = 2;
inline constexpr int kUiIconsProgram =
    kUiShapeCount - static_cast<int>(UiShape::kGlyph) + kUiFirstIconProgram - 1;
inline constexpr int kUiProgramCount = kUiIconsProgram + 1;
int UiProgramOf(UiShape shape);
// The fragment shader of a UI program: the shape constants (UiShapeGlslConstants()) and its
// kShape prepended.
std::string UiFragment(int program);

// Every program the renderer draws with has a slot: the mesh variants (by MeshVariant::Index()),
// the sky, then the UI programs (by UiProgramOf).
inline constexpr int kSkySlot = static_cast<int>(kMeshVariantCount);
inline constexpr int kUiSlot = kSkySlot + 1;
inline constexpr int kProgramCount = kUiSlot + kUiProgramCount;
inline int MeshSlot(MeshVariant variant) {
  return static_cast<int>(variant.Index());
}
struct ProgramSource {
  std::string name;
  std::string vertex;
  std::string fragment;
  std::vector<const char*> attributes;  // attribute i gets location i
  const char* sampler = nullptr;        // on texture unit 0; none without
};
ProgramSource SourceOf(int slot);

}  // namespace sw::shaders
