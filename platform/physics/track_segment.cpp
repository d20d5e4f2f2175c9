/*
 * Holds a polyline of track with the running distance at each point, and fits a collider box
 * around it. New points pass through AssignPoints, then FitCollider, then a notice to the physics
 * world if the segment is active. Enabling and disabling add the segment to that world and take it
 * out.
 */
#include "platform/physics/track_segment.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace sw {

// The segment is added without points, for which FitCollider does nothing, so the box is fitted by
// SetPoints.
TrackSegment& TrackSegment::Build(SceneObject& object, std::vector<Vec3> points) {
  if (!object.GetComponent<Collider>()) object.AddComponent<Collider>();
  TrackSegment& segment = object.AddComponent<TrackSegment>();
  segment.SetPoints(std::move(points));
  return segment;
}

// Records the joint on both sides, so a path can cross it either way: the end of `from` meets the
// start of `to`.
void TrackSegment::Connect(TrackSegment& from, TrackSegment& to) {
  from.next_.emplace_back(&to);
  to.previous_.emplace_back(&from);
}

TrackSegment::TrackSegment(std::vector<Vec3> points) {
  AssignPoints(std::move(points));
}

void TrackSegment::SetPoints(std::vector<Vec3> points) {
  // Rejected points leave the old ones, the box and the world's index untouched.
  if (!AssignPoints(std::move(points))) return;
  FitCollider();
  if (IsActiveAndEnabled()) Context().Physics().TrackChanged();
}

bool TrackSegment::AssignPoints(std::vector<Vec3> points) {
  if (points.size() < 2) {
    ReportProgrammingError("TrackSegment: a segment needs at least two points");
    return false;
  }
  points_ = std::move(points);
  distances_.assign(points_.size(), 0.0f);
  // Points 3 m and then 4 m apart give 0, 3, 7. The sums never decrease, as the search in PointAt
  // requires.
  for (size_t i = 1; i < points_.size(); ++i) {
    distances_[i] = distances_[i - 1] + glm::distance(points_[i - 1], points_[i]);
  }
  return true;
}

TrackPoint TrackSegment::PointAt(float distance_m) const {
  if (points_.size() < 2) return {};
  // Leaving the first and last distances out of the search keeps `i` on a real edge even for
  // distances off the segment. With 0, 3, 7, a distance of 5 picks edge 1 and f = 0.5.
  const auto upper = std::upper_bound(distances_.begin() + 1, distances_.end() - 1, distance_m);
  const size_t i = static_cast<size_t>(upper - distances_.begin()) - 1;
  const float span = distances_[i + 1] - distances_[i];
  const Vec3 a = points_[i];
  const Vec3 b = points_[i + 1];
  const float f = span > 0.0f ? std::clamp((distance_m - distances_[i]) / span, 0.0f, 1.0f) : 0.0f;
  const Vec3 along = b - a;
  const float length = glm::length(along);
  return {a + along * f, length > 0.0f ? along / length : kForward};
}

float TrackSegment::NearestDistance(Vec3 position) const {
  float best_gap = std::numeric_limits<float>::infinity();
  float best = 0.0f;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const Vec3 along = points_[i + 1] - points_[i];
    const float span2 = glm::dot(along, along);
    const float f = span2 > 0.0f
                        ? std::clamp(glm::dot(position - points_[i], along) / span2, 0.0f, 1.0f)
                        : 0.0f;
    const float gap = glm::distance(position, points_[i] + along * f);
    // On a tie the earlier edge wins; with no edges the result stays 0.
    if (gap < best_gap) {
      best_gap = gap;
      best = distances_[i] + f * (distances_[i + 1] - distances_[i]);
    }
  }
  return best;
}

// Disabling either the collider or the segment closes the track to a path being extended, which
// asks this before joining a piece.
bool TrackSegment::IsSolid() const {
  const Collider* collider = collider_.Get();
  return collider && collider->IsActiveAndEnabled() && IsActiveAndEnabled();
}

Collider* TrackSegment::SolidityCollider() const {
  return collider_.Get();
}

void TrackSegment::OnCreate() {
  FitCollider();
}

void TrackSegment::OnEnable() {
  Context().Physics().AddTrack(*this);
}

void TrackSegment::OnDisable() {
  Context().Physics().RemoveTrack(*this);
}

void TrackSegment::FitCollider() {
  if (points_.empty()) return;
  Collider* collider = collider_.Get();
  // Looks the collider up again if the reference is empty, adding one only when the object has
  // none.
  if (!collider) {
    collider = Object().GetComponent<Collider>();
    if (!collider) collider = &Object().AddComponent<Collider>();
    collider_ = collider;
  }
  Vec3 lo(std::numeric_limits<float>::infinity());
  Vec3 hi(-std::numeric_limits<float>::infinity());
  for (const Vec3& p : points_) {
    // Every point is brought into the object's own space before measuring, so the box turns with
    // the object and stays close to the track.
    const Vec3 local = Object().InverseTransformPoint(p);
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  // A straight, level track has no height and perhaps no width, so these margins give the box its
  // thickness.
  lo -= Vec3(kHalfWidth_m, kBelow_m, kHalfWidth_m);
  hi += Vec3(kHalfWidth_m, kAbove_m, kHalfWidth_m);
  collider->track_ = true;
  collider->SetCenter(0.5f * (lo + hi));
  collider->SetSize(hi - lo);
}

}  // namespace sw
