#pragma once
// Builders for the basic shapes models are made of. Each returns a mesh centred on the origin
// (unless said otherwise) with outward-facing triangles, normals and uvs, and no colours (white);
// place and tint the pieces with MeshData::Append. Sizes in metres; round shapes have their axis
// along +y. `segments` counts the sides around (at least 3), `rings` the bands from pole to pole.

#include <span>

#include "platform/render/mesh_data.h"

namespace sw {

// Uvs run 0..1 over each face.
MeshData BoxMesh(Vec3 size_m);
// A cone cut at `top_radius_m` (0 for a pointed cone), from y = -height/2 to +height/2, with
// flat caps where the radius is not 0.
MeshData ConeMesh(float bottom_radius_m, float top_radius_m, float height_m, int segments,
                  Shading shading = Shading::kSmooth);
MeshData CylinderMesh(float radius_m, float height_m, int segments,
                      Shading shading = Shading::kSmooth);
MeshData SphereMesh(float radius_m, int segments, int rings, Shading shading = Shading::kSmooth);
// A flat grid in the x-z plane facing +y, `cells` squares across each way; uvs count cells, so a
// texture repeats once per cell.
MeshData GridMesh(Vec2 size_m, glm::ivec2 cells);

// Sweeps a cross-section along a path (at least two points). `profile` is an open outline in the
// path's cross-section plane: x across (positive to the right of the direction of travel), y up,
// drawn so that each edge faces to its right-hand side (a counter-clockwise outline faces out).
// The cross-section stays upright (its y follows world up, tilted only by the path's slope).
// Edges are hard between profile points and smooth along the path; uvs are metres (u across,
// v along). No end caps.
// A path that continues another's can take the direction of travel at its ends from `ends`
// (zero: from its own first and last spans), so two sweeps that share an end point and its
// direction share that cross-section too and meet without a gap.
struct PathEnds {
  Vec3 start_tangent{0.0f};
  Vec3 end_tangent{0.0f};
};
MeshData ExtrudeMesh(std::span<const Vec3> path, std::span<const Vec2> profile, PathEnds ends = {});
// A flat strip `width_m` wide along a path, facing up.
MeshData RibbonMesh(std::span<const Vec3> path, float width_m);

// A convex outline in the x-y plane (at least three points, either winding) swept from
// z = -length/2 to +length/2, with flat caps: car bodies, roofs, heaps. Hard edges everywhere;
// side uvs are metres (u around the outline, v along z), cap uvs are x and y in metres.
MeshData PrismMesh(std::span<const Vec2> outline, float length_m);
// A box `thickness_m` across (x) and deep (y) from `from` to `to`, its x kept level: struts,
// braces, fronds.
MeshData BarMesh(Vec3 from, Vec3 to, Vec2 thickness_m);
// One rectangle `size_m` across (x) and up (y), facing -z: towards a viewer looking along +z,
// who sees u run to the right and v up over 0..1, so a picture on it reads unmirrored.
MeshData QuadMesh(Vec2 size_m);

// The transform that scales by `scale`, turns by EulerDegrees(`euler_deg`) and then moves to
// `at`: where MeshData::Append puts a part.
Mat4 Placement(Vec3 at, Vec3 euler_deg = Vec3(0.0f), Vec3 scale = Vec3(1.0f));

}  // namespace sw
