#pragma once
// What the 3D pass draws this frame, worked out on the CPU without GL: the main camera's
// matrices, the sun, the nearest point lights, the environment, and every enabled MeshRenderer
// that survives culling (by its layer's cull distance, by the view frustum and by its size on
// screen, on the mesh's bounding sphere, then on each of its clusters: MeshLibrary; beyond its
// far distance the renderer's far mesh stands in) as per-instance data grouped into
// draw batches. Opaque batches hold every instance of one mesh and texture (one instanced draw
// each), or one run of neighbouring clusters of one instance, those of small meshes and
// clusters first so that big ones (the ground) lose their hidden pixels to the depth test;
// blended ones (colour alpha < 1) follow, far to near, merged only where neighbours share mesh,
// texture and clusters.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_library.h"
#include "platform/render/texture_library.h"

namespace sw {

class Camera;
class MeshRenderer;
class RenderWorld;

// One instance as the vertex shader reads it: 88 bytes.
struct InstanceData {
  Vec4 model_rows[3];  // the world matrix's top three rows
  Vec4 color;
  Vec4 emissive;  // rgb; a unused
  Vec2 uv_offset;
};

struct DrawBatch {
  MeshId mesh = kNoMesh;
  TextureId texture = kNoTexture;
  bool blended = false;
  uint32_t first_instance = 0;
  uint32_t instance_count = 0;
  // The mesh's indices drawn; a count of 0 draws them all.
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  // Bit i: SceneList::point_lights[i] reaches one of the instances (the others are left out of
  // its lighting, which every vertex pays for).
  uint8_t lights = 0;
};

struct PointLightData {
  Vec3 position{0.0f};
  float range_m = 0.0f;
  Vec3 color{0.0f};  // times the intensity
};

struct SceneStats {
  int renderers = 0;  // enabled, in a square of the culling grid in view, with a registered mesh
  int drawn = 0;
  int culled_by_distance = 0;
  int culled_by_frustum = 0;
  int culled_by_size = 0;   // smaller than SceneCollector::kMinRadius_px
  int clusters_culled = 0;  // of drawn renderers' meshes, by distance or frustum
  size_t vertices = 0;      // submitted: instances times the vertices of what they draw
  size_t triangles = 0;
};

struct SceneList {
  static constexpr int kMaxPointLights = 8;  // fits DrawBatch::lights

  bool has_camera = false;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 eye{0.0f};
  // The camera's rotation and a perspective (its own, or a 60 degree one for an orthographic
  // camera), for the sky's directions.
  Mat4 sky_view_projection{1.0f};

  Vec3 sun_direction{0.0f, 1.0f, 0.0f};  // towards the sun
  Vec3 sun_color{0.0f};                  // times the intensity; black without a sun
  Vec3 ambient{0.0f};
  Vec3 sky_top{0.0f};
  Vec3 sky_horizon{0.0f};
  Vec3 fog_color{0.0f};
  float fog_start_m = 0.0f;
  float fog_end_m = 0.0f;  // 0: no fog
  std::vector<PointLightData> point_lights;

  std::vector<InstanceData> instances;
  std::vector<DrawBatch> batches;
  SceneStats stats;
};

class SceneCollector {
 public:
  SceneCollector(const MeshLibrary& meshes, const TextureLibrary& textures)
      : meshes_(&meshes), textures_(&textures) {}

  // Objects smaller than this on screen (the radius of their bounding sphere, in pixels) are
  // not drawn: they would cover a pixel now and then, and cost their vertices every frame.
  static constexpr float kMinRadius_px = 0.5f;

  // What `camera` (else the world's main camera) sees of `world` on a viewport `viewport_px` in
  // size; without a camera only the environment is filled in.
  void Collect(RenderWorld& world, glm::ivec2 viewport_px, SceneList& out);
  void Collect(RenderWorld& world, const Camera* camera, glm::ivec2 viewport_px, SceneList& out);

 private:
  struct Visible {
    uint64_t key;  // mesh and texture, the sort order of opaque instances
    uint32_t first_index;
    uint32_t index_count;  // 0: the whole mesh
    uint32_t vertex_count;
    float depth_m;   // blended instances sort by it
    float radius_m;  // opaque batches draw smallest first
    bool blended;
    uint8_t lights;
    InstanceData instance;
  };
  // Logs once per name that no `what` is named so; `drawn_as` says what its renderers draw.
  void Warn(std::unordered_set<std::string>& logged, const std::string& name, const char* what,
            const char* drawn_as);

  const MeshLibrary* meshes_;
  const TextureLibrary* textures_;
  std::vector<const MeshRenderer*> near_;  // these two kept between frames to save allocations
  std::vector<Visible> visible_;
  std::unordered_set<std::string> missing_meshes_;
  std::unordered_set<std::string> missing_textures_;
};

}  // namespace sw
