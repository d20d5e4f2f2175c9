#pragma once
// GLSL sources of the renderer's programs, written once for GLSL 3.30 and GLSL ES 3.00
// (GlProgram adds the version line): instanced meshes lit per vertex, the sky dome, and the UI
// shapes and glyphs (one program per shape, or one for several). Attribute locations are bound by
// name when the renderer builds them.

#include <array>
#include <cstddef>
#include <cstdint>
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
// 1 glyphs, one each icon after that. A program for several of them (UiSource of their bits)
// reads its shape from params.w as the panels' does: a pixel of it pays for every shape it holds,
// but a frame drawing several whose own programs are not built yet builds one program, not one
// each.
inline constexpr int kUiGlyphProgram = 1;
inline constexpr int kUiFirstIconProgram = 2;
inline constexpr int kUiProgramCount =
    kUiShapeCount - static_cast<int>(UiShape::kGlyph) + kUiFirstIconProgram - 1;
static_assert(kUiProgramCount <= 32, "UI programs are sets of bits in a uint32_t");
int UiProgramOf(UiShape shape);
inline uint32_t UiProgramBit(int program) {
  return 1u << static_cast<unsigned>(program);
}
// The fragment shader drawing the UI programs of `programs`: the shape constants
// (UiShapeGlslConstants()), kShape, and the glyphs and icons it draws.
std::string UiFragment(uint32_t programs);

// Every program the renderer draws with has a slot: the mesh variants (by MeshVariant::Index()),
// the sky, the UI programs (by UiProgramOf), and one mesh program for every variant (lit by point
// lights, textured when the uniform u_textured is not 0) for the first frames, drawing each
// variant's pixels as its own program does.
inline constexpr int kSkySlot = static_cast<int>(kMeshVariantCount);
inline constexpr int kUiSlot = kSkySlot + 1;
inline constexpr int kMeshAnySlot = kUiSlot + kUiProgramCount;
inline constexpr int kProgramCount = kMeshAnySlot + 1;
inline constexpr std::array<int, kMeshVariantCount + 1> kMeshSlots = {0, 1, 2, 3, kMeshAnySlot};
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
// The program drawing the UI programs of `programs` (bits by UiProgramBit).
ProgramSource UiSource(uint32_t programs);

}  // namespace sw::shaders
