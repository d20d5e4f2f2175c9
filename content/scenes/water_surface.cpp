/*
 * Makes water out of a registered mesh, a painted ripple texture and a UVMapping that shifts the
 * texture over time. The mesh needs uvs from SetWaterUvs to show the ripples at their intended
 * size. The texture lives in the shared library and is reused by later surfaces.
 */
#include "content/scenes/water_surface.h"

#include <cmath>

#include "game/effects/uv_mapping.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_library.h"

namespace sw {
namespace {

constexpr int kTexture_px = 64;
constexpr float kTwoPi = 6.2831853f;

// Near-white, so the material's colour gives the hue: soft crossing swells with thin bright
// crests. Every wave fits a whole number of times across, so the tile repeats without a seam.
RgbaImage PaintRipples() {
  RgbaImage image(kTexture_px, kTexture_px);
  for (int y = 0; y < kTexture_px; ++y) {
    for (int x = 0; x < kTexture_px; ++x) {
      const float u = static_cast<float>(x) / kTexture_px * kTwoPi;
      const float v = static_cast<float>(y) / kTexture_px * kTwoPi;
      const float swell = 0.5f * std::sin(2.0f * u + std::sin(v)) + 0.5f * std::sin(3.0f * v - u);
      // Only the positive half of the swell makes crests, and the sixth power keeps them narrow: a
      // swell of 0.5 adds almost nothing, 1 adds the full 0.35. The sum can reach 1.25, hence the
      // clamp below.
      const float crest = std::pow(std::max(0.0f, swell), 6.0f);
      const float shade = 0.82f + 0.08f * swell + 0.35f * crest;
      image.Set(x, y, Vec4(Vec3(std::min(shade, 1.0f)), 1.0f));
    }
  }
  return image;
}

}  // namespace

void SetWaterUvs(MeshData& mesh) {
  mesh.uvs.resize(mesh.positions.size());
  // A vertex at x 9, z 3 gets (1.5, 0.5); values beyond 1 rely on the texture repeating.
  for (size_t i = 0; i < mesh.positions.size(); ++i)
    mesh.uvs[i] = Vec2(mesh.positions[i].x, mesh.positions[i].z) / kWaterTile_m;
}

SceneObject& AddWaterSurface(Scene& scene, SceneObject* parent, const std::string& name,
                             const std::string& mesh, Vec4 color, Vec2 drift) {
  TextureLibrary& textures = TextureLibrary::Shared();
  if (textures.Find(kWaterTexture) == kNoTexture) textures.Register(kWaterTexture, PaintRipples);
  SceneObject& water = scene.CreateObject(name, parent);
  water.AddComponent<MeshRenderer>(mesh, Material{color, kWaterTexture});
  auto& scroll = water.AddComponent<game::UVMapping>();
  scroll.mf_XSpeed = drift.x;
  scroll.mf_YSpeed = drift.y;
  // A drift of zero turns the movement off on that axis.
  scroll.mb_IsXMovement = drift.x != 0.0f;
  scroll.mb_IsYMovement = drift.y != 0.0f;
  return water;
}

}  // namespace sw
