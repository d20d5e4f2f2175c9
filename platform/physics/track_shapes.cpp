/*
 * Samples straights, grades and level arcs into evenly stepped points, both ends included. The end
 * pose takes its position from the last point, so a piece started there begins exactly on it and
 * repeats that point. Nothing is kept between calls; a route's continuity lives entirely in the
 * poses passed along.
 */
#include "platform/physics/track_shapes.h"

#include <algorithm>
#include <cmath>

namespace sw {
namespace {

TrackPiece Line(const TrackPose& start, float length_m, float rise_m) {
  // 12 m gives ceil(12 / 5) = 3 steps, so four points 4 m apart. The minimum of one keeps a zero
  // length from dividing by zero below.
  const int steps = std::max(1, static_cast<int>(std::ceil(length_m / kStraightSpacing_m)));
  TrackPiece piece;
  piece.points.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    piece.points.push_back(start.position + start.heading * (length_m * f) + kUp * (rise_m * f));
  }
  piece.end = {piece.points.back(), start.heading};
  return piece;
}

}  // namespace

TrackPiece StraightTrack(const TrackPose& start, float length_m) {
  return Line(start, length_m, 0.0f);
}

TrackPiece SlopeTrack(const TrackPose& start, float length_m, float rise_m) {
  return Line(start, length_m, rise_m);
}

TrackPiece ArcTrack(const TrackPose& start, float radius_m, float angle_deg, TurnSide side) {
  const float angle = glm::radians(std::abs(angle_deg));
  const float arc_m = radius_m * angle;
  // The finer limit wins: 90 degrees at 50 m radius needs 90 steps by angle but 40 by spacing,
  // while at 200 m spacing asks for 158.
  const int steps = std::max({1, static_cast<int>(std::ceil(std::abs(angle_deg))),
                              static_cast<int>(std::ceil(arc_m / kCurveSpacing_m))});
  // Turning right is a positive turn about +y (it takes +z towards +x).
  const float turn = side == TurnSide::kRight ? 1.0f : -1.0f;
  const Vec3 right = glm::cross(kUp, start.heading);
  const Vec3 centre = start.position + right * (turn * radius_m);
  const Vec3 arm = start.position - centre;
  TrackPiece piece;
  piece.points.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const float a = turn * angle * static_cast<float>(i) / static_cast<float>(steps);
    piece.points.push_back(centre + glm::angleAxis(a, kUp) * arm);
  }
  // Normalising stops rounding from building up in the heading over a long chain of pieces.
  piece.end = {piece.points.back(),
               glm::normalize(glm::angleAxis(turn * angle, kUp) * start.heading)};
  return piece;
}

}  // namespace sw
