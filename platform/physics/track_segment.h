#pragma once
// A piece of track: a world-space polyline in travel order and the box collider around it.
// The segment is *solid* while that collider is active and enabled; a vehicle reaching an end
// goes on over the first solid segment joined there, so switching colliders on and off is how
// a junction picks its branch. With no solid one joined, the vehicle stops at the end.
// Segments are joined end to start (Connect); one end may join several (a junction).
// The polyline does not follow the object: track is built where it lies.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {

class Collider;
class SceneObject;

struct TrackPoint {
  Vec3 position{0.0f};
  Vec3 tangent{kForward};  // unit, in the direction of the points
};

class TrackSegment : public Behaviour<TrackSegment> {
 public:
  // The collider box reaches this far to each side of the line, and this far below and above.
  static constexpr float kHalfWidth_m = 1.5f;
  static constexpr float kBelow_m = 0.5f;
  static constexpr float kAbove_m = 0.5f;

  // Adds a segment with these points and its collider to `object`.
  static TrackSegment& Build(SceneObject& object, std::vector<Vec3> points);
  // Joins the end of `from` to the start of `to`.
  static void Connect(TrackSegment& from, TrackSegment& to);

  TrackSegment() = default;
  explicit TrackSegment(std::vector<Vec3> points);

  // At least two points, world space, m. (On a segment already added to an object.)
  void SetPoints(std::vector<Vec3> points);
  const std::vector<Vec3>& Points() const { return points_; }
  // Per point, its distance from the first one along the line.
  const std::vector<float>& PointDistances() const { return distances_; }
  float Length() const { return distances_.empty() ? 0.0f : distances_.back(); }
  // The point `distance_m` along the line, clamped to its ends.
  TrackPoint PointAt(float distance_m) const;
  // Distance along the line of the line's point nearest `position`.
  float NearestDistance(Vec3 position) const;

  bool IsSolid() const;
  Collider* SolidityCollider() const;
  const std::vector<Ref<TrackSegment>>& Next() const { return next_; }
  const std::vector<Ref<TrackSegment>>& Previous() const { return previous_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool AssignPoints(std::vector<Vec3> points);
  void FitCollider();

  std::vector<Vec3> points_;
  std::vector<float> distances_;  // from the first point, per point
  std::vector<Ref<TrackSegment>> next_;
  std::vector<Ref<TrackSegment>> previous_;
  Ref<Collider> collider_;
};

}  // namespace sw
