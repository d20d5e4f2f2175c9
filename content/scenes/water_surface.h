#pragma once
// Open water that moves: a surface drawn with a rippled texture whose offset drifts (UVMapping),
// tinted with the water's colour. Used by the menu's pond and the theme scenes' lakes and sea.

#include <string>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace sw {

class Scene;
class SceneObject;

inline constexpr char kWaterTexture[] = "water_ripples";
// One ripple tile spans this much water.
inline constexpr float kWaterTile_m = 6.0f;

// Uvs from each vertex's x and z, one texture tile every kWaterTile_m of the mesh's own frame.
void SetWaterUvs(MeshData& mesh);
inline MeshData WaterMesh(MeshData mesh) {
  SetWaterUvs(mesh);
  return mesh;
}

// An object `name` under `parent` (none: at the scene's top) drawing the registered `mesh` as
// water of `color`, its ripples drifting at `drift` uv units a second; the texture is registered
// on first use.
SceneObject& AddWaterSurface(Scene& scene, SceneObject* parent, const std::string& name,
                             const std::string& mesh, Vec4 color, Vec2 drift);

}  // namespace sw
