// Laid track as it is drawn: neighbouring segments meet without a gap in the ballast or a break
// in the sleepers' spacing, whatever kinds of piece meet there, and each segment names a coarser
// mesh far off that still starts and ends where its full mesh does.

#include "content/scenes/track_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/scenes/scene_meshes.h"
#include "platform/core/scene_object.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

// The middle of the cross-section at the mesh's start (v = 0) or end (the largest v): uvs run
// along the rails in metres.
Vec3 EndSection(const MeshData& mesh, bool start) {
  float end_v = 0.0f;
  for (const Vec2 uv : mesh.uvs)
    end_v = std::max(end_v, uv.y);
  const float v = start ? 0.0f : end_v;
  Vec3 sum(0.0f);
  int count = 0;
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    if (std::abs(mesh.uvs[i].y - v) > 1e-3f) continue;
    sum += mesh.positions[i];
    ++count;
  }
  EXPECT_GT(count, 0);
  return sum / static_cast<float>(std::max(count, 1));
}

// The vertices of a mesh's start or end cross-section, in world space.
std::vector<Vec3> EndVertices(const MeshData& mesh, Vec3 origin, bool start) {
  float end_v = 0.0f;
  for (const Vec2 uv : mesh.uvs)
    end_v = std::max(end_v, uv.y);
  std::vector<Vec3> out;
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    if (std::abs(mesh.uvs[i].y - (start ? 0.0f : end_v)) < 1e-3f)
      out.push_back(mesh.positions[i] + origin);
  }
  return out;
}

MeshData DrawnMesh(const SceneObject& object) {
  const MeshLibrary& library = MeshLibrary::Shared();
  return library.Data(object.GetComponent<MeshRenderer>()->ResolveMesh(library));
}

// Every join of two kinds of piece (a turn into a straight, a turn into the other turn, a slope
// off a curve...), and long pieces split into several segments.
Route EveryKindOfJoint() {
  Route route;
  route.start.heading_deg = 30.0f;
  route.pieces = {StraightPiece{230.0f},
                  ArcPiece{150.0f, 50.0f, Side::kLeft},
                  ArcPiece{90.0f, 70.0f, Side::kRight},
                  SlopePiece{260.0f, 12.0f},
                  ArcPiece{300.0f, 60.0f, Side::kLeft},
                  SlopePiece{120.0f, -8.0f},
                  StraightPiece{70.3f},
                  ArcPiece{120.0f, 45.0f, Side::kRight},
                  StraightPiece{55.0f}};
  return route;
}

TEST(LaidTrack, BallastAndSleepersRunOnAcrossEveryJoint) {
  EngineFixture f;
  const Route route = EveryKindOfJoint();
  LevelMeshes meshes("JointTest/");
  const LaidTrack laid = LayTrack(f.Make("Track"), route, RouteGeometry(route), &meshes);
  ASSERT_NE(laid.lead_in, nullptr);
  std::vector<const TrackSegment*> line{laid.lead_in};
  line.insert(line.end(), laid.route.begin(), laid.route.end());
  ASSERT_GT(line.size(), route.pieces.size() + 1) << "some piece should be split";

  // Each cross-section where a segment ends is where the next one starts, vertex for vertex.
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    SCOPED_TRACE(line[i]->Object().Name() + " into " + line[i + 1]->Object().Name());
    const std::vector<Vec3> end =
        EndVertices(DrawnMesh(line[i]->Object()), line[i]->Object().Position(), false);
    const std::vector<Vec3> start =
        EndVertices(DrawnMesh(line[i + 1]->Object()), line[i + 1]->Object().Position(), true);
    ASSERT_FALSE(end.empty());
    for (const Vec3& vertex : end) {
      float nearest = std::numeric_limits<float>::infinity();
      for (const Vec3& other : start)
        nearest = std::min(nearest, glm::distance(vertex, other));
      EXPECT_LT(nearest, 2e-3f) << "gap at (" << vertex.x << ", " << vertex.y << ", " << vertex.z
                                << ")";
    }
  }

  // Sleepers one spacing apart all the way, joints included. Each is a box but for the four
  // corners of its underside, which lies in the ballast.
  const size_t per_sleeper = BoxMesh(Vec3(1.0f)).VertexCount() - 4;
  std::vector<Vec3> centres;
  for (const TrackSegment* segment : line) {
    const SceneObject* sleepers = segment->Object().Children().front();
    ASSERT_EQ(sleepers->Name(), "Sleepers");
    const MeshData& mesh = DrawnMesh(*sleepers);
    ASSERT_EQ(mesh.VertexCount() % per_sleeper, 0u);
    for (size_t first = 0; first < mesh.VertexCount(); first += per_sleeper) {
      Vec3 sum(0.0f);
      for (size_t v = first; v < first + per_sleeper; ++v)
        sum += mesh.positions[v];
      centres.push_back(sum / static_cast<float>(per_sleeper) + sleepers->Position());
    }
  }
  ASSERT_GT(centres.size(), 100u);
  for (size_t i = 1; i < centres.size(); ++i) {
    const float gap = glm::distance(centres[i - 1], centres[i]);
    ASSERT_NEAR(gap, kSleeperSpacing_m, 0.02f) << "between sleepers " << i - 1 << " and " << i;
  }
  ReleaseLevelMeshes();
}

TEST(LaidTrack, EverySegmentHasAFarMeshThatEndsWhereItsMeshDoes) {
  EngineFixture f;
  Route route;
  route.pieces = {StraightPiece{300.0f}, ArcPiece{400.0f, 40.0f, Side::kRight},
                  SlopePiece{300.0f, 10.0f}};
  LevelMeshes meshes("FarTrackTest/");
  const LaidTrack laid = LayTrack(f.Make("Track"), route, RouteGeometry(route), &meshes);
  std::vector<TrackSegment*> segments = laid.route;
  ASSERT_NE(laid.lead_in, nullptr);
  segments.push_back(laid.lead_in);

  const MeshLibrary& library = MeshLibrary::Shared();
  for (const TrackSegment* segment : segments) {
    SCOPED_TRACE(segment->Object().Name());
    const auto* renderer = segment->Object().GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const MeshId near = renderer->ResolveMesh(library);
    const MeshId far = renderer->ResolveFarMesh(library);
    ASSERT_NE(near, kNoMesh);
    ASSERT_NE(far, kNoMesh) << "far mesh \"" << renderer->FarMesh() << "\"";
    EXPECT_NE(far, near);
    EXPECT_GT(renderer->FarDistance(), 0.0f);
    const MeshData& near_mesh = library.Data(near);
    const MeshData& far_mesh = library.Data(far);
    ASSERT_FALSE(far_mesh.Empty());
    EXPECT_LT(far_mesh.VertexCount(), near_mesh.VertexCount());
    for (const bool start : {true, false}) {
      EXPECT_LT(glm::distance(EndSection(far_mesh, start), EndSection(near_mesh, start)), 0.01f)
          << (start ? "start" : "end");
    }
  }
  ReleaseLevelMeshes();
}

// A steep slope is longer along the rails than its run: split and spaced by the run, its
// segments would pass the longest a segment may be and its points the spacing.
TEST(LaidTrack, SteepSlopesAreSplitAndSpacedByTheirLengthAlongTheRails) {
  EngineFixture f;
  Route route;
  route.pieces = {StraightPiece{50.0f}, SlopePiece{190.0f, 114.0f}, StraightPiece{50.0f}};
  const LaidTrack laid = LayTrack(f.Make("Track"), route, RouteGeometry(route), nullptr);
  ASSERT_EQ(laid.route.size(), 4u);
  for (const TrackSegment* segment : laid.route) {
    SCOPED_TRACE(segment->Object().Name());
    const std::vector<Vec3>& points = segment->Points();
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
      const float step = glm::distance(points[i - 1], points[i]);
      EXPECT_LE(step, kStraightSpacing_m + 1e-3f);
      length += step;
    }
    EXPECT_LE(length, kMaxTrackSegment_m + 1e-3f);
  }
}

}  // namespace
}  // namespace sw::test
