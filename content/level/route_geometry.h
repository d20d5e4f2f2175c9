#pragma once
// Where a route runs: position, direction and grade at any distance from its start, and a
// polyline to lay the track along. Distances are measured in plan (a slope counts its
// horizontal run); a distance outside [0, Length_m()] is clamped to the nearer end. Pieces with
// a length that is not a positive finite number count as length 0, so any route is safe to map.

#include <vector>

#include "content/level/level_definition.h"

namespace sw {

struct RoutePose {
  float distance_m = 0.0f;
  Vec3 position{0.0f};
  Vec3 tangent{0.0f, 0.0f, 1.0f};  // unit, along the direction of travel, grade included
  Vec3 right{1.0f, 0.0f, 0.0f};    // unit, horizontal, to the right of the direction of travel
  float heading_deg = 0.0f;        // in [0, 360)
};

// Unit horizontal direction of a heading, and the direction to its right.
Vec3 HeadingDirection(float heading_deg);
Vec3 RightOfHeading(float heading_deg);

// The length of a piece in plan; 0 for one whose length is not a positive finite number.
float PieceLength_m(const RoutePiece& piece);

// The length of a piece along the track, its climb included; 0 as for PieceLength_m.
float TrackLength_m(const RoutePiece& piece);
// How much longer the track is than its run where the piece is steepest: 1 off slopes. Points
// and segments spaced by the run times this are never farther apart along the rails.
float SteepestStretch(const RoutePiece& piece);
// The farthest apart two track points of a piece lie: the straights' spacing, or closer on a
// curve (at most 1 degree of turn).
float TrackPointSpacing_m(const RoutePiece& piece);

// A route of `pieces` starting at `pose`, facing its heading: a line that leaves another.
Route RouteFrom(const RoutePose& pose, std::vector<RoutePiece> pieces);

class RouteGeometry {
 public:
  explicit RouteGeometry(const Route& route);

  float Length_m() const { return static_cast<float>(length_m_); }
  RoutePose PoseAt(float distance_m) const;
  // Poses at the start, at every piece end and in between, never further apart than
  // max_step_m (taken as at least 0.1 m).
  std::vector<RoutePose> Sample(float max_step_m) const;

 private:
  struct Piece {
    RoutePiece shape;
    double start_m = 0.0;
    double length_m = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;  // start position
    double heading_rad = 0.0;          // start heading
  };
  struct Point {
    double x = 0.0, y = 0.0, z = 0.0;
    double heading_rad = 0.0;
    double grade = 0.0;  // rise per metre of run
  };
  static Point Evaluate(const Piece& piece, double along_m);
  static RoutePose ToPose(const Point& point, double distance_m);

  RouteStart start_;
  std::vector<Piece> pieces_;
  double length_m_ = 0.0;
};

}  // namespace sw
