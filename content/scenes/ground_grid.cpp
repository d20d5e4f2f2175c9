/*
 * Builds a height field round a route, answers height queries from it and turns it into a mesh.
 * The constructor sizes the grid, shapes the ground from the nearest route sample to each point,
 * and then lowers it along the channels; that order lets a channel cut through the ground that
 * carries the track. HeightAt and Mesh both read the finished heights, which stay unchanged after
 * construction. Mesh works in blocks, replacing full flat ones with fans or leaving them out, and
 * drawing the rest cell by cell.
 */
#include "content/scenes/ground_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {
namespace {

constexpr float kSampleStep_m = 10.0f;
// Marks a grid point that has no mesh vertex yet.
constexpr uint32_t kNoVertex = std::numeric_limits<uint32_t>::max();
// Flat ground far from the line is drawn in blocks of this many cells a side, with vertices
// only on their borders: a software renderer pays for every vertex in view.
constexpr int kFlatBlockCells = 8;

float SmoothStep(float from, float to, float x) {
  const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

GroundRect GroundCovered(const RouteGeometry& route) {
  // The rectangle starts inside out so that the first sample sets both corners. Sample returns at
  // least the start pose, so the result is finite even for a route without pieces.
  GroundRect rect{Vec2(std::numeric_limits<float>::infinity()),
                  Vec2(-std::numeric_limits<float>::infinity())};
  for (const RoutePose& pose : route.Sample(kSampleStep_m)) {
    rect.lo = glm::min(rect.lo, Vec2(pose.position.x, pose.position.z));
    rect.hi = glm::max(rect.hi, Vec2(pose.position.x, pose.position.z));
  }
  rect.lo -= Vec2(kGroundExtent_m);
  rect.hi += Vec2(kGroundExtent_m);
  return rect;
}

GroundGrid::GroundGrid(const RouteGeometry& route, float flat_height_m,
                       std::span<const GroundChannel> channels)
    : flat_height_m_(flat_height_m) {
  const std::vector<RoutePose> samples = route.Sample(kSampleStep_m);
  const auto [lo, hi] = GroundCovered(route);
  // The corner is snapped down to a multiple of the cell size, so a low edge at -713 m becomes
  // -720 m. Grid points therefore lie on world multiples of 20 m whatever the route.
  min_ = glm::floor(lo / kGroundCell_m) * kGroundCell_m;
  // The ceiling counts cells and the extra one turns that into points: from -720 m to 687 m is 71
  // cells, hence 72 columns.
  columns_ = static_cast<int>(std::ceil((hi.x - min_.x) / kGroundCell_m)) + 1;
  rows_ = static_cast<int>(std::ceil((hi.y - min_.y) / kGroundCell_m)) + 1;

  // Each sample claims the grid points within reach that it is the nearest sample to.
  std::vector<float> nearest(static_cast<size_t>(columns_ * rows_),
                             std::numeric_limits<float>::infinity());
  heights_.assign(nearest.size(), flat_height_m_);
  // 250 m over 20 m cells is 12.5, rounded up to 13 points each way; the exact distance test below
  // trims the corners of that square.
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
        // On a tie the earlier sample keeps the point. Points beyond reach of the whole route keep
        // the flat height they were given above.
        if (distance >= nearest[i] || distance > kGroundReach_m) continue;
        nearest[i] = distance;
        const float beside = pose.position.y - kGroundUnderRails_m;
        // The blend is 0 up to 60 m from the sample, 0.5 at 155 m and 1 at 250 m, where the ground
        // is flat again.
        const float t = SmoothStep(kGroundFollow_m, kGroundReach_m, distance);
        heights_[i] = beside + (flat_height_m_ - beside) * t;
      }
    }
  }
  for (const GroundChannel& channel : channels)
    Cut(channel);
}

void GroundGrid::Cut(const GroundChannel& channel) {
  // Comparing k + 1 with the size, rather than subtracting from it, keeps an empty line from
  // wrapping the unsigned count; a line of one point cuts nothing.
  for (size_t k = 0; k + 1 < channel.line.size(); ++k) {
    const Vec2 a = channel.line[k], b = channel.line[k + 1];
    const Vec2 span = b - a;
    const float length2 = glm::dot(span, span);
    // Two equal points have no direction, and the projection below would divide by zero.
    if (length2 <= 0.0f) continue;
    // Far enough out that the banks have met any ground the field holds.
    const float reach = channel.half_width_m + 60.0f / std::max(channel.bank_slope, 0.05f);
    // With a half width of 10 m and a bank slope of 0.3 the reach is 210 m. The slope is held to
    // at least 0.05 there, which limits the reach to 1200 m beyond the half width.
    const Vec2 lo = glm::min(a, b) - Vec2(reach), hi = glm::max(a, b) + Vec2(reach);
    const int ix0 = std::max(0, static_cast<int>(std::floor((lo.x - min_.x) / kGroundCell_m)));
    const int iz0 = std::max(0, static_cast<int>(std::floor((lo.y - min_.y) / kGroundCell_m)));
    const int ix1 =
        std::min(columns_ - 1, static_cast<int>(std::ceil((hi.x - min_.x) / kGroundCell_m)));
    const int iz1 =
        std::min(rows_ - 1, static_cast<int>(std::ceil((hi.y - min_.y) / kGroundCell_m)));
    for (int iz = iz0; iz <= iz1; ++iz) {
      for (int ix = ix0; ix <= ix1; ++ix) {
        const Vec2 p(min_.x + ix * kGroundCell_m, min_.y + iz * kGroundCell_m);
        // Clamping the projection to the segment measures points past an end from that end, so
        // legs meeting at a bend leave no gap on its outer side.
        const float t = std::clamp(glm::dot(p - a, span) / length2, 0.0f, 1.0f);
        const float off = glm::distance(p, a + span * t);
        // With the bed at -5 m, a half width of 10 m and a slope of 0.3, a point 30 m off the line
        // is cut to -5 + 20 * 0.3 = 1 m.
        const float cut =
            channel.bed_m + std::max(0.0f, off - channel.half_width_m) * channel.bank_slope;
        float& height = heights_[static_cast<size_t>(iz * columns_ + ix)];
        // Taking the minimum means a channel never raises ground, and where legs or channels
        // overlap the lowest wins whatever their order.
        height = std::min(height, cut);
      }
    }
  }
}

float GroundGrid::HeightAt(float x, float z) const {
  const float fx = (x - min_.x) / kGroundCell_m, fz = (z - min_.y) / kGroundCell_m;
  if (fx < 0.0f || fz < 0.0f || fx > columns_ - 1 || fz > rows_ - 1) return flat_height_m_;
  // A point exactly on the last column uses the cell before it with a fraction of 1, so that ix +
  // 1 stays inside the grid. The row below does the same.
  const int ix = std::min(static_cast<int>(fx), columns_ - 2);
  const int iz = std::min(static_cast<int>(fz), rows_ - 2);
  const float tx = fx - ix, tz = fz - iz;
  const float near_row = At(ix, iz) + (At(ix + 1, iz) - At(ix, iz)) * tx;
  const float far_row = At(ix, iz + 1) + (At(ix + 1, iz + 1) - At(ix, iz + 1)) * tx;
  return near_row + (far_row - near_row) * tz;
}

bool GroundGrid::FlatAround(int ix0, int iz0, int ix1, int iz1) const {
  for (int iz = std::max(0, iz0 - 1); iz <= std::min(rows_ - 1, iz1 + 1); ++iz) {
    for (int ix = std::max(0, ix0 - 1); ix <= std::min(columns_ - 1, ix1 + 1); ++ix) {
      // An exact comparison works because points no sample or channel has touched still hold this
      // very value.
      if (At(ix, iz) != flat_height_m_) return false;
    }
  }
  return true;
}

MeshData GroundGrid::Mesh(Vec3 origin, bool without_flat_blocks) const {
  MeshData mesh;
  std::vector<uint32_t> vertex_of(heights_.size(), kNoVertex);
  const auto vertex = [&](int ix, int iz) {
    uint32_t& v = vertex_of[static_cast<size_t>(iz * columns_ + ix)];
    // Vertices are made on first use and shared afterwards, so the points inside a fan, apart from
    // its centre, cost nothing.
    if (v == kNoVertex) {
      v = static_cast<uint32_t>(mesh.positions.size());
      mesh.positions.push_back(
          Vec3(min_.x + ix * kGroundCell_m, At(ix, iz), min_.y + iz * kGroundCell_m) - origin);
      mesh.normals.push_back(kUp);
    }
    return v;
  };
  // A flat block is a fan from its centre to every grid point on its border, so that it meets
  // its neighbours vertex for vertex (no cracks). Triangles face +y when they turn from +z to +x.
  const auto fan = [&](int bx, int bz) {
    // Each side starts at a corner and stops one short of the next, so no corner is listed twice.
    // The ring has 32 points, giving 33 vertices and 32 triangles where single cells would need 81
    // and 128.
    std::vector<glm::ivec2> border;
    for (int i = 0; i < kFlatBlockCells; ++i)
      border.emplace_back(bx + i, bz + kFlatBlockCells);
    for (int i = 0; i < kFlatBlockCells; ++i)
      border.emplace_back(bx + kFlatBlockCells, bz + kFlatBlockCells - i);
    for (int i = 0; i < kFlatBlockCells; ++i)
      border.emplace_back(bx + kFlatBlockCells - i, bz);
    for (int i = 0; i < kFlatBlockCells; ++i)
      border.emplace_back(bx, bz + i);
    const uint32_t centre = vertex(bx + kFlatBlockCells / 2, bz + kFlatBlockCells / 2);
    for (size_t i = 0; i < border.size(); ++i) {
      const glm::ivec2 a = border[i], b = border[(i + 1) % border.size()];
      mesh.indices.insert(mesh.indices.end(), {centre, vertex(a.x, a.y), vertex(b.x, b.y)});
    }
  };
  const auto cell = [&](int ix, int iz) {
    const uint32_t a = vertex(ix, iz), b = vertex(ix + 1, iz);
    const uint32_t c = vertex(ix, iz + 1), d = vertex(ix + 1, iz + 1);
    mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
  };
  for (int bz = 0; bz + 1 < rows_; bz += kFlatBlockCells) {
    for (int bx = 0; bx + 1 < columns_; bx += kFlatBlockCells) {
      const int ix1 = std::min(bx + kFlatBlockCells, columns_ - 1);
      const int iz1 = std::min(bz + kFlatBlockCells, rows_ - 1);
      // Blocks cut short by the far edges of the grid are drawn cell by cell, since a fan would
      // reach for points beyond it.
      const bool whole = ix1 - bx == kFlatBlockCells && iz1 - bz == kFlatBlockCells;
      if (whole && FlatAround(bx, bz, ix1, iz1)) {
        if (!without_flat_blocks) fan(bx, bz);
        continue;
      }
      for (int iz = bz; iz < iz1; ++iz) {
        for (int ix = bx; ix < ix1; ++ix)
          cell(ix, iz);
      }
    }
  }
  SmoothNormals(mesh);
  return mesh;
}

}  // namespace sw
