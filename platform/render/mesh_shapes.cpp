/*
 * Each basic shape feeds vertices with outward normals, and polygons over them, to a PolyBuilder,
 * whose Build makes the triangles. The normals carry the weight: they decide which way a polygon
 * faces, so a wrong normal turns a face inside out as well as lighting it wrongly. Shapes with
 * hard edges still build as smooth, since they give each face its own vertices and Build keeps
 * their normals. BarMesh instead places a finished box, and bad counts are reported, then raised
 * to a minimum or answered with an empty mesh.
 */
#include "platform/render/mesh_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <tuple>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"

namespace sw {
namespace {

constexpr float kMinArea2 = 1e-14f;  // squared doubled area below which a triangle is dropped

// Collects vertices and polygons; Build triangulates them with shared (smooth) or own (flat)
// corners. Polygons turn to face where their vertex normals point, so shapes need not track
// winding.
class PolyBuilder {
 public:
  uint32_t Vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(normal);
    mesh_.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
  }

  // Sums the cross products of successive corners, which gives a vector along the polygon's normal
  // with twice its area as length, wherever the origin lies: a unit square in the xy plane gives
  // (0, 0, 2). Corners must be numbers that Vertex returned.
  void Polygon(std::span<const uint32_t> corners) {
    Vec3 newell(0.0f), hint(0.0f);
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vec3 a = mesh_.positions[corners[i]];
      const Vec3 b = mesh_.positions[corners[(i + 1) % corners.size()]];
      newell += glm::cross(a, b);
      hint += mesh_.normals[corners[i]];
    }
    // A polygon with no area has no direction to face, and Build could not normalise its normal.
    // Its vertices stay in mesh_.
    if (glm::dot(newell, newell) < kMinArea2) return;
    const size_t start = corners_.size();
    corners_.insert(corners_.end(), corners.begin(), corners.end());
    // The summed vertex normals vote on the side. Reversing also changes which corner comes first,
    // and so the diagonal that Fan cuts a quad along.
    if (glm::dot(newell, hint) < 0.0f)
      std::reverse(corners_.begin() + static_cast<long>(start), corners_.end());
    polygons_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(corners.size())});
  }
  void Polygon(std::initializer_list<uint32_t> corners) {
    Polygon(std::span(corners.begin(), corners.size()));
  }

  // Smooth copies the vertices as given, so corners are shared wherever a shape reused a number.
  // Flat ignores the given normals except through the winding they chose, and copies every corner
  // with its polygon's normal.
  MeshData Build(Shading shading) const {
    if (shading == Shading::kSmooth) {
      MeshData out = mesh_;
      for (const auto& [start, count] : polygons_)
        Fan(out, &corners_[start], count, [](uint32_t i) { return i; });
      return out;
    }
    MeshData out;
    for (const auto& [start, count] : polygons_) {
      const uint32_t* corners = &corners_[start];
      Vec3 newell(0.0f);
      for (uint32_t i = 0; i < count; ++i)
        newell +=
            glm::cross(mesh_.positions[corners[i]], mesh_.positions[corners[(i + 1) % count]]);
      const Vec3 normal = glm::normalize(newell);
      const auto first = static_cast<uint32_t>(out.positions.size());
      for (uint32_t i = 0; i < count; ++i) {
        out.positions.push_back(mesh_.positions[corners[i]]);
        out.normals.push_back(normal);
        out.uvs.push_back(mesh_.uvs[corners[i]]);
      }
      // The copies lie in a row from first, so Fan gets plain numbers 0 to count - 1 and the map
      // shifts them into place.
      std::vector<uint32_t> local(count);
      for (uint32_t i = 0; i < count; ++i)
        local[i] = i;
      Fan(out, local.data(), count, [first](uint32_t i) { return first + i; });
    }
    return out;
  }

 private:
  // Joins the first corner to each following edge: a quad gives 0, 1, 2 and 0, 2, 3, and n corners
  // give up to n - 2 triangles. This covers the polygon properly only when all of it is visible
  // from the first corner, as in any convex one. It reads positions from out, so they must be
  // there before the call.
  template <class Map>
  static void Fan(MeshData& out, const uint32_t* corners, uint32_t count, Map map) {
    for (uint32_t i = 1; i + 1 < count; ++i) {
      const uint32_t a = map(corners[0]), b = map(corners[i]), c = map(corners[i + 1]);
      const Vec3 cross =
          glm::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
      // Drops slivers inside a valid polygon, such as the half of a quad whose two corners meet at
      // a cone's tip.
      if (glm::dot(cross, cross) < kMinArea2) continue;
      out.indices.insert(out.indices.end(), {a, b, c});
    }
  }

  MeshData mesh_;
  std::vector<uint32_t> corners_;
  std::vector<std::pair<uint32_t, uint32_t>> polygons_;  // start in corners_, count
};

// Reports a low count but carries on with the minimum, so a cone asked for with 2 segments is
// still built, with 3.
int CheckedSegments(int segments, int minimum, const char* what) {
  if (segments < minimum) {
    ReportProgrammingError(std::string(what) + ": " + std::to_string(segments) +
                           " segments, at least " + std::to_string(minimum) + " needed");
    return minimum;
  }
  return segments;
}

}  // namespace

MeshData BoxMesh(Vec3 size_m) {
  const Vec3 half = size_m * 0.5f;
  PolyBuilder b;
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      // The normal lies along one axis, and u and v are half edges along the next two, wrapping
      // round. For size (2, 4, 6), axis 1 and side 1, the centre is (0, 2, 0), u is (0, 0, 3) and
      // v is (1, 0, 0).
      Vec3 normal(0.0f), u(0.0f), v(0.0f);
      normal[axis] = side;
      u[(axis + 1) % 3] = half[(axis + 1) % 3];
      v[(axis + 2) % 3] = half[(axis + 2) % 3];
      const Vec3 centre = normal * half[axis];
      b.Polygon({b.Vertex(centre - u - v, normal, {0, 0}), b.Vertex(centre + u - v, normal, {1, 0}),
                 b.Vertex(centre + u + v, normal, {1, 1}),
                 b.Vertex(centre - u + v, normal, {0, 1})});
    }
  }
  // Four vertices per face, 24 in all, keep the edges hard although the build is smooth.
  return b.Build(Shading::kSmooth);
}

MeshData ConeMesh(float bottom_radius_m, float top_radius_m, float height_m, int segments,
                  Shading shading) {
  segments = CheckedSegments(segments, 3, "ConeMesh");
  const float y0 = -height_m * 0.5f, y1 = height_m * 0.5f;
  PolyBuilder b;
  std::vector<uint32_t> bottom, top;
  // One column more than there are segments: the last repeats the first's place with u = 1, so
  // that the texture does not run backwards across the closing segment.
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float angle = u * glm::two_pi<float>();
    const Vec3 around(std::cos(angle), 0.0f, std::sin(angle));
    // Perpendicular to the sloping side. With bottom radius 1, top radius 0 and height 1, the side
    // at angle 0 runs along (-1, 1, 0) and the normal is (1, 1, 0) normalised. Equal radii make it
    // horizontal.
    const Vec3 normal = glm::normalize(
        Vec3(around.x * height_m, bottom_radius_m - top_radius_m, around.z * height_m));
    bottom.push_back(b.Vertex(around * bottom_radius_m + Vec3(0, y0, 0), normal, {u, 0}));
    top.push_back(b.Vertex(around * top_radius_m + Vec3(0, y1, 0), normal, {u, 1}));
  }
  for (int i = 0; i < segments; ++i)
    b.Polygon({bottom[i], bottom[i + 1], top[i + 1], top[i]});
  for (const auto& [radius, y, sign] :
       {std::tuple{bottom_radius_m, y0, -1.0f}, std::tuple{top_radius_m, y1, 1.0f}}) {
    // A pointed end has no cap. The others get their own vertices with axial normals, which keeps
    // the rim hard under smooth shading.
    if (radius <= 0.0f) continue;
    std::vector<uint32_t> cap;
    for (int i = 0; i < segments; ++i) {
      const float angle =
          glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
      const Vec2 unit(std::cos(angle), std::sin(angle));
      cap.push_back(b.Vertex(Vec3(unit.x * radius, y, unit.y * radius), Vec3(0, sign, 0),
                             unit * 0.5f + 0.5f));
    }
    b.Polygon(cap);
  }
  return b.Build(shading);
}

MeshData CylinderMesh(float radius_m, float height_m, int segments, Shading shading) {
  return ConeMesh(radius_m, radius_m, height_m, segments, shading);
}

MeshData SphereMesh(float radius_m, int segments, int rings, Shading shading) {
  segments = CheckedSegments(segments, 3, "SphereMesh");
  rings = CheckedSegments(rings, 2, "SphereMesh rings");
  PolyBuilder b;
  std::vector<uint32_t> grid;
  // Rows run from the top pole down. In the first row every vertex is at the same point but has
  // its own u, so each quad there loses one triangle in Fan.
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rings);
    const float polar = v * glm::pi<float>();
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float angle = u * glm::two_pi<float>();
      const Vec3 unit(std::sin(polar) * std::cos(angle), std::cos(polar),
                      std::sin(polar) * std::sin(angle));
      grid.push_back(b.Vertex(unit * radius_m, unit, {u, 1.0f - v}));
    }
  }
  // Rows are segments + 1 long because of the repeated seam column: with 8 segments, at(2, 3) is 2
  // * 9 + 3 = 21.
  const auto at = [&](int j, int i) { return grid[static_cast<size_t>(j * (segments + 1) + i)]; };
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i)
      b.Polygon({at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)});
  }
  return b.Build(shading);
}

MeshData GridMesh(Vec2 size_m, glm::ivec2 cells) {
  // Counts below one become one without a report, which also keeps the division below away from
  // zero.
  cells = glm::max(cells, glm::ivec2(1));
  PolyBuilder b;
  std::vector<uint32_t> grid;
  for (int j = 0; j <= cells.y; ++j) {
    for (int i = 0; i <= cells.x; ++i) {
      const Vec2 cell(static_cast<float>(i), static_cast<float>(j));
      // Centres the grid on the origin: 5 cells over 10 m put column 1 at (0.2 - 0.5) * 10 = -3.
      // The uv is the cell number, so it advances by one per cell.
      const Vec2 xz = (cell / Vec2(cells) - 0.5f) * size_m;
      grid.push_back(b.Vertex(Vec3(xz.x, 0.0f, xz.y), kUp, cell));
    }
  }
  const auto at = [&](int j, int i) { return grid[static_cast<size_t>(j * (cells.x + 1) + i)]; };
  for (int j = 0; j < cells.y; ++j) {
    for (int i = 0; i < cells.x; ++i)
      b.Polygon({at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)});
  }
  return b.Build(Shading::kSmooth);
}

// Builds an upright frame at each path point, then sweeps every profile edge through the frames as
// a strip. Profile x goes along the frame's right and y along its up. The two ends of the sweep
// stay open.
MeshData ExtrudeMesh(std::span<const Vec3> path, std::span<const Vec2> profile, PathEnds ends) {
  if (path.size() < 2 || profile.size() < 2) {
    ReportProgrammingError("ExtrudeMesh: needs two path points and two profile points, got " +
                           std::to_string(path.size()) + " and " + std::to_string(profile.size()));
    return {};
  }
  struct Frame {
    Vec3 origin, right, up;
    float distance_m;
  };
  std::vector<Frame> frames;
  Vec3 last_up = kUp;
  float distance_m = 0.0f;
  for (size_t k = 0; k < path.size(); ++k) {
    // Inside the path this spans both neighbours, so a bend gets a direction between its two
    // stretches; at an end it falls back to the single stretch there.
    Vec3 ahead = path[std::min(k + 1, path.size() - 1)] - path[k > 0 ? k - 1 : 0];
    // A given end tangent replaces the path's own, so that two pieces given the same one at a
    // shared point get matching frames there.
    if (k == 0 && glm::length(ends.start_tangent) > 0.0f) ahead = ends.start_tangent;
    if (k + 1 == path.size() && glm::length(ends.end_tangent) > 0.0f) ahead = ends.end_tangent;
    // Zero when the neighbours coincide, which normalize could not handle.
    const Vec3 tangent = glm::length(ahead) > 0.0f ? glm::normalize(ahead) : kForward;
    // Takes out the part of kUp along the tangent, leaving up square to the path on a slope.
    Vec3 up = kUp - tangent * glm::dot(kUp, tangent);
    // A vertical stretch keeps the last upright frame instead of spinning.
    up = glm::length(up) > 1e-4f ? glm::normalize(up) : last_up;
    last_up = up;
    if (k > 0) distance_m += glm::distance(path[k], path[k - 1]);
    frames.push_back({path[k], glm::normalize(glm::cross(up, tangent)), up, distance_m});
  }
  PolyBuilder b;
  float across_m = 0.0f;
  for (size_t e = 0; e + 1 < profile.size(); ++e) {
    const Vec2 from = profile[e], to = profile[e + 1];
    const Vec2 edge = to - from;
    const float edge_m = glm::length(edge);
    // Repeated profile points would divide by zero below; they add no width either, so across_m
    // stays right.
    if (edge_m <= 0.0f) continue;
    // The outside is to the right of the edge as the profile is walked: an edge towards -x faces
    // up, one towards +x faces down. The order of the profile's points thus picks the visible
    // side.
    const Vec2 normal2 = Vec2(edge.y, -edge.x) / edge_m;
    uint32_t previous[2] = {0, 0};
    for (size_t k = 0; k < frames.size(); ++k) {
      const Frame& f = frames[k];
      const Vec3 normal = f.right * normal2.x + f.up * normal2.y;
      // Each edge makes its own two vertices per frame, so the profile's corners stay hard, while
      // successive frames share vertices and shade smoothly along the path.
      const uint32_t a =
          b.Vertex(f.origin + f.right * from.x + f.up * from.y, normal, {across_m, f.distance_m});
      const uint32_t c = b.Vertex(f.origin + f.right * to.x + f.up * to.y, normal,
                                  {across_m + edge_m, f.distance_m});
      if (k > 0) b.Polygon({previous[0], previous[1], c, a});
      previous[0] = a;
      previous[1] = c;
    }
    across_m += edge_m;
  }
  return b.Build(Shading::kSmooth);
}

MeshData RibbonMesh(std::span<const Vec3> path, float width_m) {
  // Runs from +x to -x so that ExtrudeMesh's normals point up; the other order would show the
  // ribbon only from below.
  const std::array<Vec2, 2> profile{Vec2(width_m * 0.5f, 0.0f), Vec2(-width_m * 0.5f, 0.0f)};
  return ExtrudeMesh(path, profile);
}

MeshData PrismMesh(std::span<const Vec2> outline, float length_m) {
  if (outline.size() < 3) {
    ReportProgrammingError("PrismMesh: needs three outline points, got " +
                           std::to_string(outline.size()));
    return {};
  }
  // The shoelace sum, positive for a counter-clockwise outline: the unit square from (0, 0)
  // through (1, 0) gives 2. Either order of points is therefore accepted.
  float twice_area = 0.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    twice_area += a.x * b.y - b.x * a.y;
  }
  // Counter-clockwise outlines have their outside to the right of each edge.
  const float out = twice_area >= 0.0f ? 1.0f : -1.0f;
  const float z0 = -0.5f * length_m, z1 = 0.5f * length_m;
  PolyBuilder b;
  float around_m = 0.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 from = outline[i], to = outline[(i + 1) % outline.size()];
    const Vec2 edge = to - from;
    const float edge_m = glm::length(edge);
    if (edge_m <= 0.0f) continue;
    // On that square the edge (1, 0) gives (0, -1), away from the inside. Polygon can only follow
    // these normals, so the sign has to be settled here.
    const Vec3 normal = Vec3(Vec2(edge.y, -edge.x) * (out / edge_m), 0.0f);
    b.Polygon({b.Vertex(Vec3(from, z0), normal, {around_m, 0.0f}),
               b.Vertex(Vec3(to, z0), normal, {around_m + edge_m, 0.0f}),
               b.Vertex(Vec3(to, z1), normal, {around_m + edge_m, length_m}),
               b.Vertex(Vec3(from, z1), normal, {around_m, length_m})});
    around_m += edge_m;
  }
  // Caps are cut by Fan from one corner, so the outline should be convex or wholly visible from
  // there. Their uvs are the outline's own coordinates.
  for (const float z : {z0, z1}) {
    std::vector<uint32_t> cap;
    for (const Vec2 point : outline)
      cap.push_back(b.Vertex(Vec3(point, z), Vec3(0.0f, 0.0f, z < 0.0f ? -1.0f : 1.0f), point));
    b.Polygon(cap);
  }
  return b.Build(Shading::kSmooth);
}

MeshData BarMesh(Vec3 from, Vec3 to, Vec2 thickness_m) {
  const Vec3 d = to - from;
  const float length = glm::length(d);
  // The box is built long in z and then turned onto d. A positive turn about x carries +z towards
  // -y, hence the minus in pitch: d = (0, 1, 1) gives yaw 0 and pitch -45. A vertical bar has yaw
  // 0, as atan2(0, 0) is 0.
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
  MeshData mesh;
  mesh.Append(BoxMesh({thickness_m.x, thickness_m.y, length}),
              Placement(0.5f * (from + to), {pitch, yaw, 0.0f}));
  return mesh;
}

MeshData QuadMesh(Vec2 size_m) {
  const Vec2 half = 0.5f * size_m;
  const Vec3 normal(0.0f, 0.0f, -1.0f);
  PolyBuilder b;
  // Listed in this order the corners wind towards +z, so Polygon reverses them to match the
  // normal.
  b.Polygon({b.Vertex(Vec3(-half.x, -half.y, 0.0f), normal, {0, 0}),
             b.Vertex(Vec3(half.x, -half.y, 0.0f), normal, {1, 0}),
             b.Vertex(Vec3(half.x, half.y, 0.0f), normal, {1, 1}),
             b.Vertex(Vec3(-half.x, half.y, 0.0f), normal, {0, 1})});
  return b.Build(Shading::kSmooth);
}

// Applies to a point from right to left: scale, then rotation, then the move. Without rotation,
// scale 2 and at = (5, 0, 0) take (1, 0, 0) to (7, 0, 0).
Mat4 Placement(Vec3 at, Vec3 euler_deg, Vec3 scale) {
  return glm::scale(glm::translate(Mat4(1.0f), at) * glm::mat4_cast(EulerDegrees(euler_deg)),
                    scale);
}

}  // namespace sw
