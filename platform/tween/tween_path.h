#pragma once
// A path for tweens to follow: points joined by straight lines or by a Catmull-Rom curve
// (centripetal, so unevenly spaced points make no loops or cusps) that passes exactly through
// every point, open or closed (joined back to the first point). Places on it are given by arc
// length in metres, so moving along it at a constant rate is moving at a constant speed. The
// path is immutable; copies share its data.

#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace sw {

enum class PathCurve { kCatmullRom, kStraight };

class TweenPath {
 public:
  TweenPath() = default;  // no points
  explicit TweenPath(std::vector<Vec3> points, PathCurve curve = PathCurve::kCatmullRom,
                     bool closed = false);

  const std::vector<Vec3>& Points() const;
  size_t PointCount() const { return Points().size(); }
  PathCurve Curve() const;
  bool Closed() const;
  float Length() const;  // metres; a closed path includes the way back to the first point

  // Arc length from the first point to point `index`; on a closed path, index PointCount() is
  // the first point again, at the end of the loop.
  float DistanceAtPoint(size_t index) const;
  // The place `distance_m` along the path: clamped to the ends of an open path, wrapped around
  // a closed one.
  Vec3 PointAt(float distance_m) const;
  // The chord from `distance_m` to `ahead_m` further along (backwards when negative). Near the
  // ends of an open path the chord is moved back onto the path, so it keeps its length there.
  Vec3 ChordAt(float distance_m, float ahead_m) const;

 private:
  struct Data;
  std::shared_ptr<const Data> data_;
};

}  // namespace sw
