// Laid track as it is drawn far off: each segment names a coarser mesh that still starts and
// ends where its full mesh does, so neighbouring segments meet at any distance.

#include "content/scenes/track_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/scenes/scene_meshes.h"
#include "platform/core/scene_object.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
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
