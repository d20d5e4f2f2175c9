/*
 * Checks the generated shapes, the merging of meshes and the library that stores them by name.
 * Most shape tests rest on WindingMatchesNormals, which compares the normal implied by each
 * triangle's corner order with the normals stored at its vertices. The MeshLibrary tests follow a
 * name through registering, replacing and rejection, and then through a renderer that looks it up.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

// Triangle t owns the three indices from t * 3 on; k picks one of them, 0 to 2, and the index
// leads to the position.
Vec3 Corner(const MeshData& m, size_t t, int k) {
  return m.positions[m.indices[t * 3 + static_cast<size_t>(k)]];
}

// Not normalised: the length is twice the triangle's area, which the watertight test relies on for
// its weights. The direction is the side from which the corners run counter-clockwise.
Vec3 FaceNormal(const MeshData& m, size_t t) {
  return glm::cross(Corner(m, t, 1) - Corner(m, t, 0), Corner(m, t, 2) - Corner(m, t, 0));
}

// Every triangle faces the way its vertex normals point (winding and normals agree).
testing::AssertionResult WindingMatchesNormals(const MeshData& m) {
  for (size_t t = 0; t < m.TriangleCount(); ++t) {
    const Vec3 face = glm::normalize(FaceNormal(m, t));
    for (int k = 0; k < 3; ++k) {
      const Vec3 n = m.normals[m.indices[t * 3 + static_cast<size_t>(k)]];
      if (std::abs(glm::length(n) - 1.0f) > 1e-4f)
        return testing::AssertionFailure() << "normal not unit length";
      // Only the side is tested, not the angle, because smooth normals lean away from the face
      // they belong to.
      if (glm::dot(face, n) <= 0.0f)
        return testing::AssertionFailure() << "triangle " << t << " faces against its normals";
    }
  }
  return testing::AssertionSuccess();
}

// Holds a function rather than a mesh, so each shape is built inside the loop, under the trace
// that names it.
struct ShapeCase {
  const char* name;
  std::function<MeshData()> make;
  Bounds bounds;
};

TEST(MeshShapes, ClosedShapesFaceOutwardAndAreWatertight) {
  // A house-shaped outline given clockwise: the prism must face out all the same.
  const std::array<Vec2, 5> gable{Vec2(-1, -1), Vec2(-1, 1), Vec2(0, 2), Vec2(1, 1), Vec2(1, -1)};
  // Round shapes with few sides don't reach their radius on every axis. With 6 sides the corners
  // stand 60 degrees apart and touch x but not z, so z ends at 0.5 * sin 60 = 0.433 for the flat
  // cylinder and at 0.866 for the flat sphere.
  const std::array<ShapeCase, 8> cases{{
      {"box",
       [] {
         // The sizes are full edge lengths, so the bounds are half of each to either side of the
         // origin.
         return BoxMesh({2, 1, 4});
       },
       {{-1, -0.5f, -2}, {1, 0.5f, 2}}},
      {"smooth cylinder",
       [] { return CylinderMesh(0.5f, 2, 12, Shading::kSmooth); },
       {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}},
      {"flat cylinder",
       [] { return CylinderMesh(0.5f, 2, 6, Shading::kFlat); },
       {{-0.5f, -1, -0.433f}, {0.5f, 1, 0.433f}}},
      {"cone", [] { return ConeMesh(1, 0, 3, 8); }, {{-1, -1.5f, -1}, {1, 1.5f, 1}}},
      {"cut cone",
       [] { return ConeMesh(1, 0.25f, 1, 16, Shading::kFlat); },
       {{-1, -0.5f, -1}, {1, 0.5f, 1}}},
      {"smooth sphere", [] { return SphereMesh(2, 16, 8); }, {{-2, -2, -2}, {2, 2, 2}}},
      {"flat sphere",
       [] { return SphereMesh(1, 6, 4, Shading::kFlat); },
       {{-1, -1, -0.866f}, {1, 1, 0.866f}}},
      {"prism", [&gable] { return PrismMesh(gable, 4); }, {{-1, -1, -2}, {1, 2, 2}}},
  }};
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData m = c.make();
    EXPECT_EQ(m.Validate(), "");
    EXPECT_TRUE(WindingMatchesNormals(m));
    Vec3 area_weighted(0.0f);
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
      const Vec3 centroid = (Corner(m, t, 0) + Corner(m, t, 1) + Corner(m, t, 2)) / 3.0f;
      // Works because each shape is convex and holds the origin inside, so an outward face points
      // away from it. A triangle without area gives 0 and fails too, so a cone's tip or a sphere's
      // poles may not contain any.
      EXPECT_GT(glm::dot(FaceNormal(m, t), centroid), 0.0f) << "triangle " << t << " faces inwards";
      area_weighted += FaceNormal(m, t);
    }
    // A closed surface's area-weighted normals cancel out; a missing cap or face would not.
    EXPECT_LT(glm::length(area_weighted), 1e-3f);
    const Bounds b = m.ComputeBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.min[axis], c.bounds.min[axis], 1e-3f) << "axis " << axis;
      EXPECT_NEAR(b.max[axis], c.bounds.max[axis], 1e-3f) << "axis " << axis;
    }
  }
}

TEST(MeshShapes, SmoothShadingSharesCornersAndFlatShadingDoesNot) {
  const MeshData smooth = SphereMesh(1, 12, 6, Shading::kSmooth);
  const MeshData flat = SphereMesh(1, 12, 6, Shading::kFlat);
  EXPECT_EQ(smooth.TriangleCount(), flat.TriangleCount());
  EXPECT_LT(smooth.VertexCount(), flat.VertexCount());
  // With radius 1 around the origin, a vertex's position is also its radial normal, so the two can
  // be compared directly.
  for (size_t i = 0; i < smooth.VertexCount(); ++i)
    EXPECT_LT(glm::distance(smooth.normals[i], smooth.positions[i]),
              1e-4f);  // radial on a unit sphere
  // Exact equality is meant: the three corners of a flat triangle carry the same normal, not
  // merely close ones.
  for (size_t t = 0; t < flat.TriangleCount(); ++t) {
    const Vec3 n = flat.normals[flat.indices[t * 3]];
    EXPECT_EQ(flat.normals[flat.indices[t * 3 + 1]], n);
    EXPECT_EQ(flat.normals[flat.indices[t * 3 + 2]], n);
  }
}

TEST(MeshShapes, GridAndRibbonFaceUpAndCountTheirUvs) {
  const MeshData grid = GridMesh({10, 4}, {5, 2});
  EXPECT_TRUE(WindingMatchesNormals(grid));
  // 5 by 2 cells with two triangles each.
  EXPECT_EQ(grid.TriangleCount(), 20u);
  EXPECT_EQ(grid.uvs.back(), Vec2(5, 2));  // one texture repeat per cell

  // Two level stretches with a right-angled bend, then a climb of 2 over 10, so the ribbon is
  // tested both turning and sloping.
  const std::array<Vec3, 4> path{Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10), Vec3(10, 2, 20)};
  const MeshData ribbon = RibbonMesh(path, 1.5f);
  EXPECT_EQ(ribbon.Validate(), "");
  EXPECT_TRUE(WindingMatchesNormals(ribbon));
  for (size_t t = 0; t < ribbon.TriangleCount(); ++t)
    EXPECT_GT(glm::normalize(FaceNormal(ribbon, t)).y, 0.8f);
  // Each path point carries one vertex per side, the width apart, with v the distance so far.
  ASSERT_EQ(ribbon.VertexCount(), 2 * path.size());
  EXPECT_NEAR(glm::distance(ribbon.positions[0], ribbon.positions[1]), 1.5f, 1e-4f);
  // The stretches measure 10, 10 and sqrt(2 * 2 + 10 * 10) = sqrt(104), so v ends at about 30.2.
  // The climb counts by its sloped length, not its ground length.
  EXPECT_NEAR(ribbon.uvs.back().y, 20.0f + std::sqrt(104.0f), 1e-3f);
}

TEST(MeshShapes, ExtrudedOutlineFacesAwayFromThePath) {
  // A counter-clockwise square around a straight path: every side faces away from the axis.
  const std::array<Vec2, 5> square{Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1),
                                   Vec2(-1, -1)};
  const std::array<Vec3, 3> straight{Vec3(0, 5, 0), Vec3(0, 5, 8), Vec3(0, 5, 16)};
  const MeshData tube = ExtrudeMesh(straight, square);
  EXPECT_TRUE(WindingMatchesNormals(tube));
  // The outline repeats its first point to close itself, so five points make four sides. Four
  // sides over two path segments with two triangles each give 16, which leaves no room for end
  // caps.
  EXPECT_EQ(tube.TriangleCount(), 4u * 2u * 2u);
  for (size_t i = 0; i < tube.VertexCount(); ++i) {
    const Vec3 p = tube.positions[i];
    // Subtracting the axis point at the same z leaves the offset straight out from the path.
    EXPECT_GT(glm::dot(tube.normals[i], p - Vec3(0, 5, p.z)), 0.0f);
  }
  const std::array<Vec3, 3> bent{Vec3(0, 5, 0), Vec3(0, 5, 8), Vec3(6, 7, 14)};
  EXPECT_TRUE(WindingMatchesNormals(ExtrudeMesh(bent, square)));

  LogSink sink;
  // One point gives no direction to extrude along, so the path is refused with an exception
  // instead of yielding an empty mesh.
  EXPECT_THROW(ExtrudeMesh(std::span(straight).first(1), square), ProgrammingError);
}

TEST(MeshData, AppendMovesNormalsWithTheTransformAndKeepsMirroredMeshesOutward) {
  const MeshData box = BoxMesh(Vec3(1.0f));
  for (const Mat4& transform :
       {glm::scale(glm::rotate(Mat4(1.0f), 0.7f, Vec3(0, 1, 1)), Vec3(3, 1, 0.5f)),
        glm::scale(glm::translate(Mat4(1.0f), Vec3(5, 0, 0)), Vec3(-1, 1, 1))}) {
    // The first transform scales unevenly, which changes the length of normals unless they are
    // made unit again. The second mirrors x, which reverses the corner order as seen from outside,
    // so Append has to turn the winding back for the faces to agree with their normals.
    MeshData merged;
    merged.Append(box, transform);
    EXPECT_TRUE(WindingMatchesNormals(merged));
    EXPECT_EQ(merged.positions[3], Vec3(transform * Vec4(box.positions[3], 1.0f)));
    for (size_t t = 0; t < merged.TriangleCount(); ++t) {
      const Vec3 face = glm::normalize(FaceNormal(merged, t));
      EXPECT_GT(glm::dot(face, merged.normals[merged.indices[t * 3]]),
                0.999f);  // still perpendicular
    }
  }
}

TEST(MeshData, AppendTintsAndPadsColours) {
  MeshData plain = BoxMesh(Vec3(1.0f));
  MeshData painted = BoxMesh(Vec3(1.0f));
  painted.SetColor({0.5f, 0.5f, 1.0f, 1.0f});
  MeshData merged;
  merged.Append(plain);
  // The tint multiplies the mesh's own colour channel by channel: (0.5, 0.5, 1, 1) times (1, 0, 0,
  // 1) gives (0.5, 0, 0, 1).
  merged.Append(painted, Mat4(1.0f), {1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(merged.Validate(), "");
  EXPECT_EQ(merged.colors.front(), Vec4(1.0f));  // white where the mesh had no colours
  EXPECT_EQ(merged.colors.back(), Vec4(0.5f, 0.0f, 0.0f, 1.0f));
  for (size_t i = plain.indices.size(); i < merged.indices.size(); ++i)
    EXPECT_GE(merged.indices[i], plain.VertexCount());  // moved past the first part
}

TEST(MeshLibrary, ReplacingKeepsTheIdAndChangesTheRevision) {
  MeshLibrary library;
  const MeshId box = library.Register("box", BoxMesh(Vec3(1.0f)));
  // Both counters are read before the replacement so that they can be compared after it: the
  // revision follows the mesh's content, the generation the set of names.
  const uint64_t generation = library.Generation();
  const uint64_t revision = library.Revision(box);
  EXPECT_EQ(library.Find("box"), box);
  EXPECT_EQ(library.Find("nothing"), kNoMesh);
  // w is the radius. A unit box reaches 0.5 along each axis, so its corners lie sqrt(3 * 0.25) =
  // sqrt(0.75) from the centre.
  EXPECT_NEAR(library.BoundingSphere(box).w, std::sqrt(0.75f), 1e-5f);

  EXPECT_EQ(library.Register("box", SphereMesh(2, 8, 4)), box);
  EXPECT_NE(library.Revision(box), revision);
  EXPECT_EQ(library.Generation(), generation);  // no new name
  EXPECT_NEAR(library.BoundingSphere(box).w, 2.0f, 1e-5f);

  MeshData broken = BoxMesh(Vec3(1.0f));
  // 999 is far past the box's last vertex, and the extra index also leaves the count no multiple
  // of three.
  broken.indices.push_back(999);
  LogSink sink;
  EXPECT_THROW(library.Register("broken", broken), ProgrammingError);
  // A refused mesh must not leave its name behind, or later lookups would find an id without a
  // valid mesh.
  EXPECT_EQ(library.Find("broken"), kNoMesh);
}

TEST(MeshLibrary, RenderersFindMeshesRegisteredAfterThem) {
  EngineFixture f;
  MeshLibrary library;
  auto& renderer = f.Make("Thing").AddComponent<MeshRenderer>("later");
  // A failed lookup must not stick: the same renderer has to find the mesh once the name is
  // registered.
  EXPECT_EQ(renderer.ResolveMesh(library), kNoMesh);
  const MeshId later = library.Register("later", BoxMesh(Vec3(1.0f)));
  EXPECT_EQ(renderer.ResolveMesh(library), later);
  const MeshId other = library.Register("other", BoxMesh(Vec3(2.0f)));
  // Changing the name must also override the id resolved for the old one.
  renderer.SetMesh("other");
  EXPECT_EQ(renderer.ResolveMesh(library), other);
}

}  // namespace
}  // namespace sw::test
