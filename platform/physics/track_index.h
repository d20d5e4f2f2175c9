#pragma once
// Finds the track nearest a point: a grid over the edges of every enabled track segment, built
// again on the first query after the track changed (track is laid once per scene).

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {

class TrackSegment;

struct TrackLocation {
  TrackSegment* segment = nullptr;
  float distance_m = 0.0f;  // along the segment
  Vec3 position{0.0f};
  Vec3 tangent{kForward};
  float gap_m = 0.0f;  // from the point asked about
};

class TrackIndex {
 public:
  static constexpr float kCell_m = 32.0f;

  void Add(TrackSegment& segment);
  void Remove(TrackSegment& segment);
  void MarkChanged() { dirty_ = true; }
  // The nearest point of any segment within `radius_m` of `position`.
  std::optional<TrackLocation> Nearest(Vec3 position, float radius_m);

 private:
  struct Edge {
    int segment;  // index into segments_
    int first;    // index of the edge's first point
  };
  void Rebuild();
  static uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }

  std::vector<Ref<TrackSegment>> segments_;
  std::unordered_map<uint64_t, std::vector<Edge>> cells_;
  bool dirty_ = true;
};

}  // namespace sw
