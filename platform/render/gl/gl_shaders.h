#pragma once
// GLSL sources of the renderer's three programs, written once for GLSL 3.30 and GLSL ES 3.00
// (GlProgram adds the version line): instanced meshes lit per vertex, the sky dome, and the UI
// shapes and glyphs. Attribute locations are bound by name when the renderer builds them.

#include <string>

namespace sw::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
inline constexpr int kMeshMaxPointLights = 8;

extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

extern const char* const kUiVertex;
// With the shape constants prepended (UiShapeGlslConstants()).
std::string UiFragment();

}  // namespace sw::shaders
