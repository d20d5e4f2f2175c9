/*
 * Answers nearest-track queries from a grid of segment edges over x and z. Add and Remove only
 * change the list and mark the grid stale; the next Nearest rebuilds it before reading, which
 * matters because edges refer to segments by their index in that list.
 */
#include "platform/physics/track_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/track_segment.h"

namespace sw {
namespace {

// Rounds down rather than towards zero, so -1 m lies in cell -1 and not in cell 0 with +1 m.
int CellOf(float v) {
  return static_cast<int>(std::clamp(std::floor(v / TrackIndex::kCell_m), -1e8f, 1e8f));
}

}  // namespace

void TrackIndex::Add(TrackSegment& segment) {
  segments_.emplace_back(&segment);
  dirty_ = true;
}

void TrackIndex::Remove(TrackSegment& segment) {
  std::erase_if(segments_, [&](const Ref<TrackSegment>& s) { return s.Get() == &segment; });
  dirty_ = true;
}

void TrackIndex::Rebuild() {
  dirty_ = false;
  cells_.clear();
  // Dead references go before any index is handed out, as erasing later would shift them.
  std::erase_if(segments_, [](const Ref<TrackSegment>& s) { return !s; });
  for (size_t s = 0; s < segments_.size(); ++s) {
    const std::vector<Vec3>& points = segments_[s]->Points();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec3 lo = glm::min(points[i], points[i + 1]);
      const Vec3 hi = glm::max(points[i], points[i + 1]);
      // An edge is filed under its whole bounding rectangle: one from (0, 0) to (40, 40) goes into
      // four cells.
      for (int x = CellOf(lo.x); x <= CellOf(hi.x); ++x) {
        for (int z = CellOf(lo.z); z <= CellOf(hi.z); ++z) {
          cells_[Key(x, z)].push_back({static_cast<int>(s), static_cast<int>(i)});
        }
      }
    }
  }
}

std::optional<TrackLocation> TrackIndex::Nearest(Vec3 position, float radius_m) {
  if (dirty_) Rebuild();
  std::optional<TrackLocation> best;
  // Starting at the radius makes one test serve both as range limit and as best so far; the cells
  // ignore height, but the gap does not.
  float best_gap = radius_m;
  for (int x = CellOf(position.x - radius_m); x <= CellOf(position.x + radius_m); ++x) {
    for (int z = CellOf(position.z - radius_m); z <= CellOf(position.z + radius_m); ++z) {
      const auto it = cells_.find(Key(x, z));
      if (it == cells_.end()) continue;
      for (const Edge& edge : it->second) {
        TrackSegment* segment = segments_[static_cast<size_t>(edge.segment)].Get();
        if (!segment) continue;
        const std::vector<Vec3>& points = segment->Points();
        const Vec3 a = points[static_cast<size_t>(edge.first)];
        const Vec3 along = points[static_cast<size_t>(edge.first) + 1] - a;
        const float span2 = glm::dot(along, along);
        // A zero-length edge has no direction, and would divide by zero below.
        if (span2 <= 0.0f) continue;
        const float f = std::clamp(glm::dot(position - a, along) / span2, 0.0f, 1.0f);
        const Vec3 point = a + along * f;
        const float gap = glm::distance(position, point);
        if (gap > best_gap) continue;
        best_gap = gap;
        const float span = std::sqrt(span2);
        const float before = segment->PointDistances()[static_cast<size_t>(edge.first)];
        // An edge starting 20 m along and 10 m long, met halfway, gives 25 m.
        best = TrackLocation{segment, before + f * span, point, along / span, gap};
      }
    }
  }
  return best;
}

}  // namespace sw
