/*
 * Tests oriented boxes against each other and against rays by projecting them onto axes.
 * BoxesTouch gets the axis of least penetration from LeastSeparatedAxis, then builds contact
 * points with FaceContact or EdgeContact, depending on the kind of axis that won. SweepBox visits
 * the same axes through ForEachAxis but solves for the distance travelled, while BoxesOverlap is a
 * separate yes-or-no test. The maths relies on unit, perpendicular box axes. No state is kept
 * between calls.
 */
#include "platform/physics/box_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {
namespace {

// Cross products shorter than this come from near-parallel edges and separate nothing new.
constexpr float kParallelEpsilon = 1e-4f;
// An edge axis wins over a face axis only when clearly better: face contacts are steadier.
constexpr float kFacePreference_m = 1e-3f;

enum class AxisKind { kFaceA, kFaceB, kEdge };

// Separation is negative while the projections overlap. Starting at minus infinity lets the first
// axis tested win, and keeps an unused edge candidate from beating a face.
struct SatAxis {
  Vec3 direction{0.0f};  // unit, from a towards b
  float separation = -std::numeric_limits<float>::infinity();
  AxisKind kind = AxisKind::kFaceA;
  int index_a = 0;
  int index_b = 0;
};

// Half the length of the box's shadow on a unit axis. Half extents (1, 2, 3) on an axis midway
// between the first two box axes give 0.71 + 1.41 = 2.12.
float Radius(const OrientedBox& box, Vec3 axis) {
  return box.half_extents.x * std::abs(glm::dot(box.axes[0], axis)) +
         box.half_extents.y * std::abs(glm::dot(box.axes[1], axis)) +
         box.half_extents.z * std::abs(glm::dot(box.axes[2], axis));
}

// Calls visit(axis, kind, index_a, index_b) for the 15 candidate separating axes (unit).
template <class Visit>
void ForEachAxis(const OrientedBox& a, const OrientedBox& b, Visit visit) {
  for (int i = 0; i < 3; ++i)
    visit(a.axes[i], AxisKind::kFaceA, i, 0);
  for (int j = 0; j < 3; ++j)
    visit(b.axes[j], AxisKind::kFaceB, 0, j);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Vec3 c = glm::cross(a.axes[i], b.axes[j]);
      const float length = glm::length(c);
      // Dividing by such a short length would turn rounding noise into a direction.
      if (length < kParallelEpsilon) continue;
      visit(c / length, AxisKind::kEdge, i, j);
    }
  }
}

// The axis of least penetration (or largest gap); stops early once a gap beyond `skin_m` shows.
bool LeastSeparatedAxis(const OrientedBox& a, const OrientedBox& b, float skin_m, SatAxis* out) {
  const Vec3 t = b.center - a.center;
  SatAxis best_face;
  SatAxis best_edge;
  bool separated = false;
  ForEachAxis(a, b, [&](Vec3 axis, AxisKind kind, int ia, int ib) {
    if (separated) return;
    const float along = glm::dot(t, axis);
    // Centres 3 apart along the axis with radii 1 and 1.5 leave a gap of 0.5; centres 2 apart give
    // -0.5, an overlap.
    const float separation = std::abs(along) - Radius(a, axis) - Radius(b, axis);
    if (separation > skin_m) {
      separated = true;
      return;
    }
    // Faces and edges compete separately so the preference can be applied at the end: an edge at
    // -0.0995 loses to a face at -0.1, being better by only 0.0005.
    SatAxis& best = kind == AxisKind::kEdge ? best_edge : best_face;
    if (separation > best.separation) {
      // The axis is flipped where needed so that it points from a to b, as the contact code
      // expects.
      best = {along >= 0.0f ? axis : -axis, separation, kind, ia, ib};
    }
  });
  // `out` is not written in this case.
  if (separated) return false;
  *out = best_edge.separation > best_face.separation + kFacePreference_m ? best_edge : best_face;
  return true;
}

using Polygon = std::vector<Vec3>;

// Keeps the part of `polygon` where dot(normal, p) <= offset.
Polygon ClipPolygon(const Polygon& polygon, Vec3 normal, float offset) {
  Polygon out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec3 p = polygon[i];
    const Vec3 q = polygon[(i + 1) % polygon.size()];
    const float dp = glm::dot(normal, p) - offset;
    const float dq = glm::dot(normal, q) - offset;
    if (dp <= 0.0f) out.push_back(p);
    // The edge crosses the plane, so the crossing point is added. With dp = -1 and dq = 3 the
    // factor is -1 / -4 = 0.25, a quarter of the way from p to q.
    if ((dp < 0.0f) != (dq < 0.0f) && dp != dq) out.push_back(p + (q - p) * (dp / (dp - dq)));
  }
  return out;
}

// Clips the incident box's face that looks most directly at the reference face to that face's
// outline, then keeps the corners at or below it, within the skin. Expects `points` to be empty on
// entry, since an empty list afterwards triggers the fallback.
void FaceContact(const OrientedBox& reference, const OrientedBox& incident, int face_axis,
                 Vec3 normal, float skin_m, std::vector<Vec3>& points) {
  // `normal` points from the reference box towards the incident one.
  const Vec3 face_center = reference.center + normal * reference.half_extents[face_axis];
  int incident_axis = 0;
  float most_aligned = -1.0f;
  for (int m = 0; m < 3; ++m) {
    const float aligned = std::abs(glm::dot(incident.axes[m], normal));
    if (aligned > most_aligned) {
      most_aligned = aligned;
      incident_axis = m;
    }
  }
  // Picks which of the two opposite faces looks back at the reference box: if the axis runs along
  // the normal, it is the one on the negative side.
  const float facing = glm::dot(incident.axes[incident_axis], normal) > 0.0f ? -1.0f : 1.0f;
  const Vec3 c = incident.center +
                 facing * incident.axes[incident_axis] * incident.half_extents[incident_axis];
  const int u = (incident_axis + 1) % 3;
  const int v = (incident_axis + 2) % 3;
  const Vec3 eu = incident.axes[u] * incident.half_extents[u];
  const Vec3 ev = incident.axes[v] * incident.half_extents[v];
  // The corners go round the face in order; ClipPolygon treats neighbours as joined by an edge.
  Polygon polygon{c + eu + ev, c - eu + ev, c - eu - ev, c + eu - ev};
  const Polygon unclipped = polygon;

  for (int k = 0; k < 3 && !polygon.empty(); ++k) {
    if (k == face_axis) continue;
    const Vec3 side = reference.axes[k];
    const float centre = glm::dot(side, reference.center);
    polygon = ClipPolygon(polygon, side, centre + reference.half_extents[k]);
    // The lower bound, written as an upper bound on the negated axis. With centre 5 and half
    // extent 2, the two clips keep 3 to 7.
    polygon = ClipPolygon(polygon, -side, -centre + reference.half_extents[k]);
  }
  for (const Vec3& p : polygon) {
    // Positive below the reference face. The point is moved half of this along the normal, so a
    // corner 0.2 deep ends up 0.1 below the face, midway through the overlap.
    const float depth = glm::dot(face_center - p, normal);
    if (depth >= -skin_m) points.push_back(p + normal * (0.5f * depth));
  }
  if (points.empty()) {
    // Rounding left nothing inside: take the incident corner nearest the reference face.
    const auto deepest = std::max_element(unclipped.begin(), unclipped.end(), [&](Vec3 p, Vec3 q) {
      return glm::dot(face_center - p, normal) < glm::dot(face_center - q, normal);
    });
    // `unclipped` has four corners whatever the clipping did, so there is an element to take.
    points.push_back(*deepest);
  }
}

// Finds the edge of a lying furthest along the normal and the edge of b lying furthest against it,
// then returns the midpoint between their closest points.
Vec3 EdgeContact(const OrientedBox& a, const OrientedBox& b, int ia, int ib, Vec3 normal) {
  Vec3 pa = a.center;
  Vec3 pb = b.center;
  for (int k = 0; k < 3; ++k) {
    // The edge's own axis is skipped, which leaves `pa` at the middle of the edge; `s` and `t`
    // below are measured from the middles.
    if (k != ia) {
      pa += a.axes[k] * (glm::dot(a.axes[k], normal) > 0.0f ? 1.0f : -1.0f) * a.half_extents[k];
    }
    if (k != ib) {
      pb -= b.axes[k] * (glm::dot(b.axes[k], normal) > 0.0f ? 1.0f : -1.0f) * b.half_extents[k];
    }
  }
  const Vec3 da = a.axes[ia];
  const Vec3 db = b.axes[ib];
  const Vec3 r = pa - pb;
  const float cosine = glm::dot(da, db);
  const float c = glm::dot(da, r);
  const float f = glm::dot(db, r);
  // This is the squared sine of the angle between the edges. ForEachAxis admits sines down to
  // 1e-4, whose square is lost in float rounding, so the floor prevents a division by zero.
  const float denominator = std::max(1.0f - cosine * cosine, 1e-6f);
  // Clamping keeps the closest point on the edge instead of on its endless line. For perpendicular
  // edges the cosine is 0, leaving s = -c and t = f.
  const float s =
      std::clamp((cosine * f - c) / denominator, -a.half_extents[ia], a.half_extents[ia]);
  const float t = std::clamp(cosine * s + f, -b.half_extents[ib], b.half_extents[ib]);
  return 0.5f * (pa + da * s + pb + db * t);
}

}  // namespace

Aabb OrientedBox::Bounds() const {
  Vec3 reach(0.0f);
  for (int i = 0; i < 3; ++i)
    reach += glm::abs(axes[i]) * half_extents[i];
  return {center - reach, center + reach};
}

void OrientedBox::Corners(Vec3 out[8]) const {
  // Index 5 is binary 101: positive along axes 0 and 2, negative along axis 1.
  for (int i = 0; i < 8; ++i) {
    Vec3 p = center;
    for (int k = 0; k < 3; ++k)
      p += axes[k] * (((i >> k) & 1) ? half_extents[k] : -half_extents[k]);
    out[i] = p;
  }
}

OrientedBox OrientedBox::Moved(Vec3 offset) const {
  OrientedBox moved = *this;
  moved.center += offset;
  return moved;
}

OrientedBox BoxInFrame(const Mat4& world, Vec3 center, Vec3 size) {
  OrientedBox box;
  box.center = Vec3(world * Vec4(center, 1.0f));
  const Vec3 fallback[3] = {kRight, kUp, kForward};
  for (int i = 0; i < 3; ++i) {
    const Vec3 column(world[i]);
    const float scale = glm::length(column);
    // An axis scaled to nothing has no direction, so a world axis stands in; its half extent comes
    // out close to zero.
    box.axes[i] = scale > 1e-9f ? column / scale : fallback[i];
    // A size of 2 under a scale of 3 gives 3. A negative size acts like its positive value.
    box.half_extents[i] = 0.5f * std::abs(size[i]) * scale;
  }
  return box;
}

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
  // The separating-axis test in a's frame (Gottschalk), without normalising the edge axes:
  // only the sign of each gap matters here. The epsilon keeps near-parallel edges honest.
  constexpr float kEpsilon = 1e-6f;
  float r[3][3];
  float abs_r[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // For parallel edges both sides of the edge test are near zero, and `>=` would report a gap
      // that is not there. The epsilon keeps the right side above zero.
      abs_r[i][j] = std::abs(r[i][j]) + kEpsilon;
    }
  }
  const Vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const Vec3& ea = a.half_extents;
  const Vec3& eb = b.half_extents;
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
    if (std::abs(t[i]) >= ea[i] + rb) return false;
  }
  // The columns of `r` hold b's axes in a's frame, so the sum below projects the centre offset
  // onto b's axis j.
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
      const float rb = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
      // In a's frame the cross product of a's axis i and b's axis j has -r[i2][j] at i1, r[i1][j]
      // at i2 and 0 at i. Both sides carry the same unnormalised length, so the comparison holds.
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) return false;
    }
  }
  return true;
}

bool BoxesTouch(const OrientedBox& a, const OrientedBox& b, float skin_m, BoxManifold* out) {
  SatAxis axis;
  if (!LeastSeparatedAxis(a, b, skin_m, &axis)) return false;
  // Without an output the caller wants only the answer, so no contact points are built.
  if (!out) return true;
  out->normal = axis.direction;
  out->separation_m = axis.separation;
  out->points.clear();
  switch (axis.kind) {
    case AxisKind::kFaceA:
      FaceContact(a, b, axis.index_a, axis.direction, skin_m, out->points);
      break;
    case AxisKind::kFaceB:
      // Here b is the reference box, so the normal is negated to point from b to a; `out->normal`
      // still points from a to b.
      FaceContact(b, a, axis.index_b, -axis.direction, skin_m, out->points);
      break;
    case AxisKind::kEdge:
      out->points.push_back(EdgeContact(a, b, axis.index_a, axis.index_b, axis.direction));
      break;
  }
  return true;
}

std::optional<float> SweepBox(const OrientedBox& a, Vec3 direction, float max_distance_m,
                              const OrientedBox& b, float tolerance_m) {
  // On every axis the overlap of the projections is an interval of s; the boxes touch where
  // all intervals meet (the axes do not turn while a box only translates).
  const Vec3 t = b.center - a.center;
  // `enter` is the latest start and `exit` the earliest end over the axes seen so far.
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  bool never = false;
  ForEachAxis(a, b, [&](Vec3 axis, AxisKind, int, int) {
    if (never) return;
    const float along = glm::dot(t, axis);
    const float reach = Radius(a, axis) + Radius(b, axis);
    const float rate = glm::dot(direction, axis);
    if (std::abs(rate) < 1e-9f) {
      // There is no motion along this axis, so a gap on it never closes; an overlap on it sets no
      // limit.
      if (std::abs(along) >= reach) never = true;
      return;
    }
    // With offset 5, reach 2 and rate 1 the overlap lasts from 3 to 7. A negative rate reverses
    // the two ends, hence the swap.
    float lo = (along - reach) / rate;
    float hi = (along + reach) / rate;
    if (lo > hi) std::swap(lo, hi);
    enter = std::max(enter, lo);
    exit = std::min(exit, hi);
    if (enter >= exit) never = true;
  });
  // Rejects a contact too far ahead, one already left behind, and a start too deep inside. Depth
  // is measured along the travel: enter = -0.01 with a tolerance of 0.02 still counts and returns
  // 0.
  if (never || enter > max_distance_m || exit <= 0.0f || enter < -tolerance_m) return std::nullopt;
  return std::max(enter, 0.0f);
}

// Narrows the span [near, far] of the ray by each pair of opposite faces; an empty span is a miss.
// Distances are in metres only for a unit ray direction.
std::optional<RayBoxHit> RayBox(const Ray& ray, const OrientedBox& box, float max_distance_m) {
  const Vec3 offset = ray.origin - box.center;
  float near = 0.0f;
  float far = max_distance_m;
  // Kept when the ray starts inside, where no face is entered.
  Vec3 normal = -ray.direction;
  for (int i = 0; i < 3; ++i) {
    const float origin = glm::dot(offset, box.axes[i]);
    const float rate = glm::dot(ray.direction, box.axes[i]);
    const float extent = box.half_extents[i];
    if (std::abs(rate) < 1e-9f) {
      if (std::abs(origin) > extent) return std::nullopt;
      continue;
    }
    // From -5 with extent 1 and rate 1 the ray enters at 4 and leaves at 6, through the negative
    // face first.
    float t0 = (-extent - origin) / rate;
    float t1 = (extent - origin) / rate;
    float side = -1.0f;  // entering through the face on the negative side of the axis
    if (t0 > t1) {
      std::swap(t0, t1);
      side = 1.0f;
    }
    if (t0 > near) {
      near = t0;
      normal = box.axes[i] * side;
    }
    far = std::min(far, t1);
    if (near > far) return std::nullopt;
  }
  return RayBoxHit{near, normal};
}

}  // namespace sw
