#pragma once
// Builders of track polylines in world space. Each piece starts at a pose (a point and a
// horizontal heading) and gives the pose at its end, so pieces chain into a route. Points are
// close enough that a train sampled between them runs smoothly: at most kStraightSpacing_m
// apart on straights and slopes, and at most 1 degree and kCurveSpacing_m apart on curves.

#include <vector>

#include "platform/core/math.h"

namespace sw {

struct TrackPose {
  Vec3 position{0.0f};
  Vec3 heading{kForward};  // horizontal, unit
};

struct TrackPiece {
  std::vector<Vec3> points;
  TrackPose end;
};

enum class TurnSide { kLeft, kRight };

inline constexpr float kStraightSpacing_m = 5.0f;
inline constexpr float kCurveSpacing_m = 2.0f;

// A level straight of `length_m`.
TrackPiece StraightTrack(const TrackPose& start, float length_m);
// A level curve of `radius_m` turning `angle_deg` to the given side of the heading (the right
// of heading +z is +x).
TrackPiece ArcTrack(const TrackPose& start, float radius_m, float angle_deg, TurnSide side);
// A straight grade: `length_m` measured flat, climbing `rise_m` (negative descends).
TrackPiece SlopeTrack(const TrackPose& start, float length_m, float rise_m);

}  // namespace sw
