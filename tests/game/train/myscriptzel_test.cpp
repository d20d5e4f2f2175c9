/*
 * Runs the component on the root of a small scenery hierarchy and checks what is left of the
 * colliders and renderers there, with a lookalike object outside the hierarchy as the control.
 */
#include "game/train/myscriptzel.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/core/fixture.h"

namespace game::test {
namespace {

using sw::Collider;
using sw::MeshRenderer;
using sw::SceneObject;

// A scenery piece: a root with a hidden renderer and a box, a "Cube" helper with both, a
// track rail, and an inactive "cube" marker with only a renderer.
TEST(ColliderStripper, StripsCollidersShowsRenderersAndDropsCubeRenderersInItsHierarchy) {
  sw::test::EngineFixture f;
  f.scene().BeginBatch();
  SceneObject& root = f.Make("Bridge");
  root.AddComponent<Collider>(sw::Vec3(4.0f));
  // Starts disabled, so finding it enabled later shows that the component switched it on.
  root.AddComponent<MeshRenderer>("bridge").SetEnabled(false);
  SceneObject& cube = f.Make("Cube.003", &root);
  cube.AddComponent<Collider>();
  cube.AddComponent<MeshRenderer>("cube");
  // The rail hangs under the cube, so its collider must survive even though its parent loses its
  // own.
  SceneObject& rail = f.Make("Rail", &cube);
  sw::TrackSegment& track = sw::TrackSegment::Build(rail, sw::StraightTrack({}, 20.0f).points);
  // The lower-case name and the inactive state check that neither keeps a cube's renderer from
  // being removed.
  SceneObject& marker = f.Make("cubeMarker", &root);
  marker.AddComponent<MeshRenderer>("cube");
  marker.SetActive(false);
  SceneObject& outside = f.Make("CubeOutside");
  outside.AddComponent<Collider>();
  outside.AddComponent<MeshRenderer>("cube");
  root.AddComponent<Myscriptzel>();
  f.scene().EndBatch();
  f.backend.RunFrames(1);

  EXPECT_EQ(root.GetComponent<Collider>(), nullptr);
  // An assertion that ends the test, since the next line goes through this pointer.
  ASSERT_NE(root.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_TRUE(root.GetComponent<MeshRenderer>()->IsActiveAndEnabled());
  EXPECT_EQ(cube.GetComponent<Collider>(), nullptr);
  EXPECT_EQ(cube.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(marker.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(track.SolidityCollider(), nullptr);  // the rail stays solid
  EXPECT_TRUE(track.IsSolid());
  EXPECT_NE(outside.GetComponent<Collider>(), nullptr);
  EXPECT_NE(outside.GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace game::test
