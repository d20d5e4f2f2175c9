/*
 * Turns a chain of straight, slope and arc pieces into poses at given distances. The constructor
 * walks the pieces once, evaluating each at its own end to learn where the next begins, and stores
 * that start with the running distance. PoseAt then finds the piece holding a distance, and Sample
 * steps through the pieces in order; both use Evaluate for the shape and ToPose for the result.
 * The walk is done in double and narrowed to float in the pose, so that rounding does not build up
 * from piece to piece.
 */
#include "content/level/route_geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/physics/track_shapes.h"

namespace sw {
namespace {

constexpr double kPi = glm::pi<double>();
constexpr double kMinSampleStep_m = 0.1;
// Keeps Sample() bounded whatever the route.
constexpr double kMaxSamples = 1e6;
// Enough for the S-curve's length to a part in ten thousand at any grade a level may have.
constexpr int kSlopeLengthSamples = 64;
constexpr double kMaxCurveStep_deg = 1.0;

double PositiveOrZero(double value) {
  return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

double PieceLength(const RoutePiece& shape) {
  if (const auto* straight = std::get_if<StraightPiece>(&shape))
    return PositiveOrZero(straight->length_m);
  if (const auto* slope = std::get_if<SlopePiece>(&shape)) return PositiveOrZero(slope->length_m);
  const auto& arc = std::get<ArcPiece>(shape);
  // The angle is checked before the product, so a negative radius and a negative angle cannot
  // multiply into a positive length. A radius of 100 m over 90 degrees gives 157.08 m.
  return PositiveOrZero(double{arc.radius_m} * PositiveOrZero(arc.angle_deg) * kPi / 180.0);
}

}  // namespace

Vec3 HeadingDirection(float heading_deg) {
  const float r = glm::radians(heading_deg);
  return {std::sin(r), 0.0f, std::cos(r)};
}

Vec3 RightOfHeading(float heading_deg) {
  const float r = glm::radians(heading_deg);
  return {std::cos(r), 0.0f, -std::sin(r)};
}

float PieceLength_m(const RoutePiece& piece) {
  return static_cast<float>(PieceLength(piece));
}

float TrackLength_m(const RoutePiece& piece) {
  const double run = PieceLength(piece);
  const auto* slope = std::get_if<SlopePiece>(&piece);
  if (!slope || run <= 0.0 || !std::isfinite(slope->rise_m)) return static_cast<float>(run);
  // Midpoint rule over the S-curve: 6t(1 - t) * rise / run is the slope of the height Evaluate
  // gives, and each metre of run at that grade is sqrt(1 + grade^2) m of track.
  double sum = 0.0;
  for (int i = 0; i < kSlopeLengthSamples; ++i) {
    const double t = (i + 0.5) / kSlopeLengthSamples;
    const double grade = slope->rise_m * 6.0 * t * (1.0 - t) / run;
    sum += std::sqrt(1.0 + grade * grade);
  }
  return static_cast<float>(run * sum / kSlopeLengthSamples);
}

float SteepestStretch(const RoutePiece& piece) {
  const double run = PieceLength(piece);
  const auto* slope = std::get_if<SlopePiece>(&piece);
  if (!slope || run <= 0.0 || !std::isfinite(slope->rise_m)) return 1.0f;
  // 6t(1 - t) peaks at 1.5 halfway along, so a 10 m rise over 100 m has a steepest grade of 0.15
  // and a stretch of about 1.011.
  const double grade = 1.5 * slope->rise_m / run;
  return static_cast<float>(std::sqrt(1.0 + grade * grade));
}

float TrackPointSpacing_m(const RoutePiece& piece) {
  if (const auto* arc = std::get_if<ArcPiece>(&piece)) {
    const double step = double{arc->radius_m} * kMaxCurveStep_deg * kPi / 180.0;
    if (step > 0.0) return static_cast<float>(std::min(double{kCurveSpacing_m}, step));
  }
  return kStraightSpacing_m;
}

Route RouteFrom(const RoutePose& pose, std::vector<RoutePiece> pieces) {
  return Route{RouteStart{pose.position, pose.heading_deg}, std::move(pieces)};
}

RouteGeometry::RouteGeometry(const Route& route) : start_(route.start) {
  Point at{start_.position.x, start_.position.y, start_.position.z,
           glm::radians(double{start_.heading_deg}), 0.0};
  for (const RoutePiece& shape : route.pieces) {
    Piece piece{shape, length_m_, PieceLength(shape), at.x, at.y, at.z, at.heading_rad};
    // The piece has taken length_m_ as its start, so its own length may be added only after it is
    // built.
    at = Evaluate(piece, piece.length_m);
    length_m_ += piece.length_m;
    pieces_.push_back(piece);
  }
}

RouteGeometry::Point RouteGeometry::Evaluate(const Piece& piece, double along_m) {
  const double s = std::clamp(along_m, 0.0, piece.length_m);
  Point p{piece.x, piece.y, piece.z, piece.heading_rad, 0.0};
  const double dx = std::sin(piece.heading_rad), dz = std::cos(piece.heading_rad);
  if (const auto* arc = std::get_if<ArcPiece>(&piece.shape)) {
    // A zero radius gives a zero length, so returning here also keeps the division by radius below
    // from seeing it.
    if (piece.length_m <= 0.0) return p;
    // The centre lies on the inside of the turn; the point swings around it.
    const double radius = arc->radius_m;
    const double sign = arc->turn == Side::kRight ? 1.0 : -1.0;
    // From the origin at heading 0, a right turn of radius 100 m has its centre at x 100, z 0;
    // after 90 degrees the point is at x 100, z 100, heading 90.
    const double cx = piece.x + sign * radius * dz, cz = piece.z - sign * radius * dx;
    p.heading_rad = piece.heading_rad + sign * s / radius;
    p.x = cx - sign * radius * std::cos(p.heading_rad);
    p.z = cz + sign * radius * std::sin(p.heading_rad);
    return p;
  }
  p.x += dx * s;
  p.z += dz * s;
  if (const auto* slope = std::get_if<SlopePiece>(&piece.shape)) {
    if (piece.length_m <= 0.0) return p;
    const double t = s / piece.length_m;
    // The curve is level at both ends and at half the rise in the middle, so a slope joins its
    // neighbours without a kink.
    p.y += slope->rise_m * t * t * (3.0 - 2.0 * t);
    p.grade = slope->rise_m * 6.0 * t * (1.0 - t) / piece.length_m;
  }
  return p;
}

RoutePose RouteGeometry::ToPose(const Point& point, double distance_m) {
  // fmod keeps the sign of its input: a left turn that ends at -90 comes out as -90 and is lifted
  // to 270.
  double heading_deg = std::fmod(point.heading_rad * 180.0 / kPi, 360.0);
  if (heading_deg < 0.0) heading_deg += 360.0;
  RoutePose pose;
  pose.distance_m = static_cast<float>(distance_m);
  pose.position = Vec3(point.x, point.y, point.z);
  pose.heading_deg = static_cast<float>(heading_deg);
  pose.right = RightOfHeading(pose.heading_deg);
  pose.tangent = glm::normalize(HeadingDirection(pose.heading_deg) +
                                Vec3(0.0f, static_cast<float>(point.grade), 0.0f));
  return pose;
}

RoutePose RouteGeometry::PoseAt(float distance_m) const {
  // Plus infinity maps to the end; minus infinity and NaN, which fails the comparison, map to the
  // start.
  const double d = std::isfinite(distance_m) ? std::clamp(double{distance_m}, 0.0, length_m_)
                                             : (distance_m > 0 ? length_m_ : 0.0);
  if (pieces_.empty()) {
    return ToPose({start_.position.x, start_.position.y, start_.position.z,
                   glm::radians(double{start_.heading_deg}), 0.0},
                  0.0);
  }
  // The last piece starting at or before d holds it.
  auto it =
      std::upper_bound(pieces_.begin(), pieces_.end(), d,
                       [](double value, const Piece& piece) { return value < piece.start_m; });
  // On a joint the later piece is taken, also when zero-length pieces share the same start.
  const Piece& piece = it == pieces_.begin() ? pieces_.front() : *std::prev(it);
  return ToPose(Evaluate(piece, d - piece.start_m), d);
}

std::vector<RoutePose> RouteGeometry::Sample(float max_step_m) const {
  const double wanted = std::isfinite(max_step_m) ? double{max_step_m} : length_m_;
  const double step = std::max({wanted, kMinSampleStep_m, length_m_ / kMaxSamples});
  std::vector<RoutePose> poses{PoseAt(0.0f)};
  for (const Piece& piece : pieces_) {
    if (piece.length_m <= 0.0) continue;
    // Rounding up keeps the parts equal and puts the last one on the piece's end: 25 m at a step
    // of 10 m becomes three parts of 8.33 m. Counting from 1 avoids a second pose at each joint.
    const auto parts = static_cast<int64_t>(std::max(1.0, std::ceil(piece.length_m / step)));
    for (int64_t i = 1; i <= parts; ++i) {
      const double along = piece.length_m * static_cast<double>(i) / static_cast<double>(parts);
      poses.push_back(ToPose(Evaluate(piece, along), piece.start_m + along));
    }
  }
  return poses;
}

}  // namespace sw
