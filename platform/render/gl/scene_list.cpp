/*
 * Turns the render world, as one camera sees it, into a list of instanced draws. Collect first
 * fills in environment, sun and camera, then picks the point lights, then gathers and culls
 * renderers into visible_, and last sorts these and merges equal neighbours into batches. The
 * lights must be chosen before the renderers are visited, because each entry's light mask holds
 * indices into out.point_lights. near_ and visible_ are scratch lists that are refilled on each
 * call, so one collector cannot serve two calls at once.
 */
#include "platform/render/gl/scene_list.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_world.h"

namespace sw {
namespace {

using Planes = std::array<Vec4, 6>;

// The six planes of the view volume, facing inwards and normalised (Gribb and Hartmann).
Planes FrustumPlanes(const Mat4& view_projection) {
  const Mat4 m = glm::transpose(view_projection);  // rows of the matrix as columns
  // A point is in view when -w <= x <= w in clip space, and likewise for y and z. The left side
  // reads (row 3 + row 0) * p >= 0, which is the first plane.
  Planes planes{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  // Dividing all four components by the normal's length makes plane distances comparable with a
  // sphere's radius.
  for (Vec4& p : planes)
    p /= glm::length(Vec3(p));
  return planes;
}

// Keeps a sphere that touches the volume: at 3 outside a plane, radius 2 is rejected and radius 5
// kept. Near the corners a sphere outside can still pass, which costs a draw but loses nothing
// visible.
bool SphereInFrustum(const Planes& planes, Vec3 centre, float radius) {
  for (const Vec4& p : planes) {
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

// The point lights whose range reaches into the sphere, as DrawBatch::lights.
uint8_t LightsReaching(const std::vector<PointLightData>& lights, Vec3 centre, float radius) {
  // Bit i stands for lights[i], so the mask has room for eight lights. Comparing squares saves the
  // root: range 10 and radius 2 reach centres closer than 12, tested as 144.
  uint8_t mask = 0;
  for (size_t i = 0; i < lights.size(); ++i) {
    const float reach = lights[i].range_m + radius;
    const Vec3 d = lights[i].position - centre;
    if (glm::dot(d, d) < reach * reach) mask = static_cast<uint8_t>(mask | (1u << i));
  }
  return mask;
}

bool BoxInFrustum(const Planes& planes, Vec3 lo, Vec3 hi) {
  for (const Vec4& p : planes) {
    // The corner farthest along the plane's normal; if even that one is outside, the whole box is.
    const Vec3 farthest(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y,
                        p.z >= 0.0f ? hi.z : lo.z);
    if (glm::dot(Vec3(p), farthest) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace

void SceneCollector::Collect(RenderWorld& render_world, glm::ivec2 viewport_px, SceneList& out) {
  Collect(render_world, render_world.MainCamera(), viewport_px, out);
}

void SceneCollector::Collect(RenderWorld& render_world, const Camera* camera,
                             glm::ivec2 viewport_px, SceneList& out) {
  out.instances.clear();
  out.batches.clear();
  out.point_lights.clear();
  out.stats = {};

  const RenderEnvironment* environment = render_world.Environment();
  const EnvironmentSettings settings =
      environment ? environment->Settings() : EnvironmentSettings{};
  out.sky_top = settings.sky_top;
  out.sky_horizon = settings.sky_horizon;
  out.fog_color = settings.fog_color;
  out.fog_start_m = settings.fog_start_m;
  out.fog_end_m = settings.fog_end_m;
  out.ambient = settings.ambient;
  if (const Light* sun = render_world.Sun()) {
    // The shader takes the dot product of the normal with the direction towards the sun, the
    // opposite of the way the light points.
    out.sun_direction = -sun->Object().Forward();
    out.sun_color = sun->Color() * sun->Intensity();
  } else {
    out.sun_direction = kUp;
    out.sun_color = Vec3(0.0f);
  }

  // Checking the viewport also keeps the aspect from dividing by 0. Without a camera the list
  // still carries the sky, fog and sun set above.
  out.has_camera = camera != nullptr && viewport_px.x > 0 && viewport_px.y > 0;
  if (!out.has_camera) return;
  const float aspect = static_cast<float>(viewport_px.x) / static_cast<float>(viewport_px.y);
  // A sphere of radius r at distance d covers r / d times this many pixels (perspective; no
  // culling by size for an orthographic camera).
  const float px_per_radian = camera->GetProjection() == Projection::kPerspective
                                  ? 0.5f * static_cast<float>(viewport_px.y) /
                                        std::tan(0.5f * glm::radians(camera->FieldOfView()))
                                  : 0.0f;
  out.view = camera->ViewMatrix();
  out.projection = camera->ProjectionMatrix(aspect);
  out.eye = camera->Object().Position();
  // Dropping the translation keeps the sky dome centred on the eye.
  Mat4 rotation = out.view;
  rotation[3] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  const Mat4 sky_projection = camera->GetProjection() == Projection::kPerspective
                                  ? out.projection
                                  : glm::perspective(glm::radians(60.0f), aspect, 0.1f, 10.0f);
  out.sky_view_projection = sky_projection * rotation;
  const Vec3 forward = camera->Object().Forward();
  const Planes planes = FrustumPlanes(out.projection * out.view);

  std::vector<std::pair<float, PointLightData>> lights;
  for (const Light* light : render_world.PointLights()) {
    const Vec3 position = light->Object().Position();
    // A range of 0 must not get through, as the mesh shader divides by it.
    if (light->Range() <= 0.0f || !SphereInFrustum(planes, position, light->Range())) continue;
    lights.emplace_back(
        glm::distance(position, out.eye),
        PointLightData{position, light->Range(), light->Color() * light->Intensity()});
  }
  // The nearest lights win the limited places; the stable sort keeps equally distant ones in the
  // world's order.
  std::stable_sort(lights.begin(), lights.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < lights.size() && i < SceneList::kMaxPointLights; ++i)
    out.point_lights.push_back(lights[i].second);

  // Gather takes a single reach, so it gets the largest of all layers; each renderer is tested
  // against its own layer's below.
  float farthest_reach_m = 0.0f;
  for (int layer = 0; layer < Camera::kLayerCount; ++layer)
    farthest_reach_m = std::max(farthest_reach_m, camera->CullDistance(layer));
  near_.clear();
  render_world.Gather(
      *meshes_, out.eye, farthest_reach_m,
      [&planes](Vec3 lo, Vec3 hi) { return BoxInFrustum(planes, lo, hi); }, near_);

  visible_.clear();
  for (const MeshRenderer* renderer : near_) {
    const MeshId mesh = renderer->ResolveMesh(*meshes_);
    if (mesh == kNoMesh) {
      Warn(missing_meshes_, renderer->Mesh(), "mesh", "nothing");
      continue;
    }
    if (meshes_->Empty(mesh)) continue;
    // From here each renderer ends in exactly one count: drawn, or culled by distance, frustum or
    // size.
    ++out.stats.renderers;
    const SceneObject& object = renderer->Object();
    const Mat4& world = object.WorldMatrix();
    const Vec4 sphere = WorldSphere(world, meshes_->BoundingSphere(mesh));
    const Vec3 centre(sphere);
    const float radius = sphere.w;
    const float reach = camera->CullDistance(object.Layer());
    const float distance_m = glm::distance(centre, out.eye) - radius;  // to its nearest point
    if (distance_m > reach) {
      ++out.stats.culled_by_distance;
      continue;
    }
    if (!SphereInFrustum(planes, centre, radius)) {
      ++out.stats.culled_by_frustum;
      continue;
    }
    // Multiplied out, so a distance of 0 needs no division. At 1080 pixels and 60 degrees
    // px_per_radian is about 935, and a radius of 0.5 m at 100 m covers 4.7 pixels. An
    // orthographic camera has 0 here, which the second test keeps from culling everything.
    if (radius * px_per_radian < kMinRadius_px * glm::distance(centre, out.eye) &&
        px_per_radian > 0.0f) {
      ++out.stats.culled_by_size;
      continue;
    }
    MeshId drawn = mesh;
    if (!renderer->FarMesh().empty() && distance_m > renderer->FarDistance()) {
      drawn = renderer->ResolveFarMesh(*meshes_);
      if (drawn == kNoMesh) {
        Warn(missing_meshes_, renderer->FarMesh(), "far mesh", "their mesh at every distance");
        drawn = mesh;
      }
    }
    const Material& material = renderer->GetMaterial();
    TextureId texture = kNoTexture;
    if (!material.texture.empty()) {
      texture = textures_->Find(material.texture);
      if (texture == kNoTexture) Warn(missing_textures_, material.texture, "texture", "untextured");
    }
    // Mesh in the high half of the key and texture in the low half, so sorting by key groups by
    // mesh and then texture. An index_count of 0 means the whole mesh.
    Visible v{(static_cast<uint64_t>(drawn) << 32) | texture,
              0,
              0,
              static_cast<uint32_t>(meshes_->Packed(drawn).VertexCount()),
              glm::dot(centre - out.eye, forward),
              radius,
              material.color.a < 1.0f,
              0,
              {}};
    for (int row = 0; row < 3; ++row)
      v.instance.model_rows[row] = glm::row(world, row);
    v.instance.color = material.color;
    v.instance.emissive = material.emissive;
    v.instance.uv_offset = material.texture_offset;
    const std::vector<MeshCluster>& clusters = meshes_->Clusters(drawn);
    if (clusters.empty()) {
      ++out.stats.drawn;
      v.lights = LightsReaching(out.point_lights, centre, radius);
      visible_.push_back(v);
      continue;
    }
    // One entry per run of neighbouring clusters in view and in reach.
    Visible run = v;
    run.index_count = 0;
    size_t runs = 0;
    int beyond_reach = 0;
    const auto flush = [&] {
      if (run.index_count > 0) {
        visible_.push_back(run);
        ++runs;
      }
      run.index_count = 0;
    };
    // A run stores a first index and a summed count, so neighbouring clusters have to follow each
    // other in the index buffer. With four clusters of 300 indices and the third culled, the runs
    // are 0 to 599 and 900 to 1199.
    for (const MeshCluster& cluster : clusters) {
      const Vec4 cluster_sphere = WorldSphere(world, cluster.sphere);
      const Vec3 cluster_centre(cluster_sphere);
      const float cluster_radius = cluster_sphere.w;
      const bool too_far = glm::distance(cluster_centre, out.eye) - cluster_radius > reach;
      if (too_far || !SphereInFrustum(planes, cluster_centre, cluster_radius)) {
        ++out.stats.clusters_culled;
        beyond_reach += too_far ? 1 : 0;
        flush();
        continue;
      }
      if (run.index_count == 0) {
        run.first_index = cluster.first_index;
        run.vertex_count = 0;
        run.radius_m = 0.0f;
        run.lights = 0;
      }
      run.lights |= LightsReaching(out.point_lights, cluster_centre, cluster_radius);
      run.index_count += cluster.index_count;
      run.vertex_count += cluster.vertex_count;
      run.radius_m = std::max(run.radius_m, cluster_radius);
    }
    flush();
    if (runs > 0) {
      ++out.stats.drawn;
    } else if (beyond_reach == static_cast<int>(clusters.size())) {
      ++out.stats.culled_by_distance;
    } else {
      ++out.stats.culled_by_frustum;
    }
  }

  // Blended entries come last, from far to near, so that they mix over what lies behind them. For
  // opaque ones, first_index brings equal runs of different instances together for the merge
  // below.
  std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
    if (a.blended != b.blended) return !a.blended;
    if (a.blended) return a.depth_m > b.depth_m;
    return a.key != b.key ? a.key < b.key : a.first_index < b.first_index;
  });
  out.instances.reserve(visible_.size());
  std::vector<float> batch_radius;
  for (const Visible& v : visible_) {
    const auto mesh = static_cast<MeshId>(v.key >> 32);
    const auto texture = static_cast<TextureId>(v.key & 0xffffffffu);
    DrawBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
    // Only neighbours merge, so blended instances keep their depth order and each batch covers a
    // contiguous range of out.instances.
    if (!last || last->mesh != mesh || last->texture != texture || last->blended != v.blended ||
        last->first_index != v.first_index || last->index_count != v.index_count) {
      out.batches.push_back({mesh, texture, v.blended, static_cast<uint32_t>(out.instances.size()),
                             0, v.first_index, v.index_count});
      batch_radius.push_back(0.0f);
      last = &out.batches.back();
    }
    ++last->instance_count;
    last->lights |= v.lights;
    batch_radius.back() = std::max(batch_radius.back(), v.radius_m);
    out.instances.push_back(v.instance);
    out.stats.vertices += v.vertex_count;
    out.stats.triangles +=
        v.index_count > 0 ? v.index_count / 3 : meshes_->Packed(mesh).IndexCount() / 3;
  }
  // Small things first and the ground last: pixels they cover then fail the depth test before
  // they are shaded.
  std::vector<size_t> order(out.batches.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // The opaque batches already come first, as partition_point requires. The blended ones after
  // them are left out of the sort by size, which would break their depth order.
  const auto opaque_end = std::partition_point(order.begin(), order.end(),
                                               [&](size_t i) { return !out.batches[i].blended; });
  std::stable_sort(order.begin(), opaque_end,
                   [&](size_t a, size_t b) { return batch_radius[a] < batch_radius[b]; });
  std::vector<DrawBatch> sorted;
  sorted.reserve(order.size());
  for (const size_t i : order)
    sorted.push_back(out.batches[i]);
  out.batches = std::move(sorted);
}

void SceneCollector::Warn(std::unordered_set<std::string>& logged, const std::string& name,
                          const char* what, const char* drawn_as) {
  // insert reports true for a new name only, so a missing asset is logged once and not on every
  // call.
  if (logged.insert(name).second) {
    LogWarning(std::string("Renderer: no ") + what + " named \"" + name +
               "\"; its renderers draw " + drawn_as);
  }
}

}  // namespace sw
