#include "content/scenes/ground_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {
namespace {

constexpr float kSampleStep_m = 10.0f;

float SmoothStep(float from, float to, float x) {
  const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

GroundGrid::GroundGrid(const RouteGeometry& route, float flat_height_m)
    : flat_height_m_(flat_height_m) {
  const std::vector<RoutePose> samples = route.Sample(kSampleStep_m);
  Vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (const RoutePose& pose : samples) {
    lo = glm::min(lo, Vec2(pose.position.x, pose.position.z));
    hi = glm::max(hi, Vec2(pose.position.x, pose.position.z));
  }
  lo -= Vec2(kGroundReach_m);
  hi += Vec2(kGroundReach_m);
  min_ = glm::floor(lo / kGroundCell_m) * kGroundCell_m;
  columns_ = static_cast<int>(std::ceil((hi.x - min_.x) / kGroundCell_m)) + 1;
  rows_ = static_cast<int>(std::ceil((hi.y - min_.y) / kGroundCell_m)) + 1;

  // Each sample claims the grid points within reach that it is the nearest sample to.
  std::vector<float> nearest(static_cast<size_t>(columns_ * rows_),
                             std::numeric_limits<float>::infinity());
  heights_.assign(nearest.size(), flat_height_m_);
  const int reach = static_cast<int>(std::ceil(kGroundReach_m / kGroundCell_m));
  for (const RoutePose& pose : samples) {
    const int cx = static_cast<int>(std::round((pose.position.x - min_.x) / kGroundCell_m));
    const int cz = static_cast<int>(std::round((pose.position.z - min_.y) / kGroundCell_m));
    for (int iz = std::max(0, cz - reach); iz <= std::min(rows_ - 1, cz + reach); ++iz) {
      for (int ix = std::max(0, cx - reach); ix <= std::min(columns_ - 1, cx + reach); ++ix) {
        const float dx = min_.x + ix * kGroundCell_m - pose.position.x;
        const float dz = min_.y + iz * kGroundCell_m - pose.position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        const auto i = static_cast<size_t>(iz * columns_ + ix);
        if (distance >= nearest[i] || distance > kGroundReach_m) continue;
        nearest[i] = distance;
        const float beside = pose.position.y - kGroundUnderRails_m;
        const float t = SmoothStep(kGroundFollow_m, kGroundReach_m, distance);
        heights_[i] = beside + (flat_height_m_ - beside) * t;
      }
    }
  }
}

float GroundGrid::HeightAt(float x, float z) const {
  const float fx = (x - min_.x) / kGroundCell_m, fz = (z - min_.y) / kGroundCell_m;
  if (fx < 0.0f || fz < 0.0f || fx > columns_ - 1 || fz > rows_ - 1) return flat_height_m_;
  const int ix = std::min(static_cast<int>(fx), columns_ - 2);
  const int iz = std::min(static_cast<int>(fz), rows_ - 2);
  const float tx = fx - ix, tz = fz - iz;
  const float near_row = At(ix, iz) + (At(ix + 1, iz) - At(ix, iz)) * tx;
  const float far_row = At(ix, iz + 1) + (At(ix + 1, iz + 1) - At(ix, iz + 1)) * tx;
  return near_row + (far_row - near_row) * tz;
}

MeshData GroundGrid::Mesh(Vec3 origin) const {
  MeshData mesh;
  for (int iz = 0; iz < rows_; ++iz) {
    for (int ix = 0; ix < columns_; ++ix) {
      mesh.positions.push_back(
          Vec3(min_.x + ix * kGroundCell_m, At(ix, iz), min_.y + iz * kGroundCell_m) - origin);
      mesh.normals.push_back(kUp);
    }
  }
  for (int iz = 0; iz + 1 < rows_; ++iz) {
    for (int ix = 0; ix + 1 < columns_; ++ix) {
      const auto a = static_cast<uint32_t>(iz * columns_ + ix);
      const auto b = a + 1;
      const auto c = a + static_cast<uint32_t>(columns_);
      const auto d = c + 1;
      // Both triangles of the cell face +y.
      mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
  }
  SmoothNormals(mesh);
  return mesh;
}

}  // namespace sw
