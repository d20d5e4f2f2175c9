/*
 * Checks how a camera maps between world and screen, how its cull distances resolve, and what
 * RenderWorld hands out as cameras, lights and renderers. The projection tests pose a camera
 * through MakeCamera and reach the same pixel or direction by two routes, so neither route is
 * taken on trust. The registry tests change tags, enabled flags, depths and object lifetimes, and
 * ask RenderWorld again after each change; their statements build on one another and depend on the
 * order they stand in.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_world.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

constexpr float kEps = 2e-3f;
// A 16:9 screen whose centre, pixel (640, 360), is the point straight ahead of the camera.
const Vec2 kScreen{1280, 720};

// Compares each axis by itself, so eps bounds the error per component, not the distance between
// the points.
bool Near(Vec3 a, Vec3 b, float eps = kEps) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

// The pose is away from the origin and turned about all three axes, so a mapping that drops the
// position or mixes up axes has no symmetry to hide behind. The returned reference points into the
// fixture's scene, so the fixture must outlive its use.
Camera& MakeCamera(EngineFixture& f, std::string name, Projection projection) {
  SceneObject& o = f.Make(std::move(name));
  o.SetPosition({3, 4, -10});
  o.SetRotation(EulerDegrees({15, 30, 5}));
  auto& camera = o.AddComponent<Camera>();
  camera.SetProjection(projection);
  return camera;
}

TEST(CameraProjection, ScreenRaysAndScreenPointsAreInverses) {
  for (const Projection projection : {Projection::kPerspective, Projection::kOrthographic}) {
    SCOPED_TRACE(projection == Projection::kPerspective ? "perspective" : "orthographic");
    EngineFixture f;
    Camera& camera = MakeCamera(f, "Camera", projection);
    camera.SetOrthographicSize(4);
    camera.SetFieldOfView(50);
    for (const Vec2 pixel : {Vec2(640, 360), Vec2(0, 0), Vec2(1280, 720), Vec2(100, 650)}) {
      SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
      const Ray ray = camera.ScreenPointToRay(pixel, kScreen);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The direction has unit length, so distance is in world units. In either projection each
      // point along the ray must land on the pixel the ray came from, the origin included.
      for (const float distance : {0.0f, 7.0f, 300.0f}) {
        const Vec3 world = ray.origin + ray.direction * distance;
        const Vec3 screen = camera.WorldToScreenPoint(world, kScreen);
        EXPECT_NEAR(screen.x, pixel.x, 0.05f);
        EXPECT_NEAR(screen.y, pixel.y, 0.05f);
      }
      // The ray starts on the near plane.
      EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin, kScreen).z, camera.NearClip(), 1e-4f);
    }
  }
}

TEST(CameraProjection, ScreenAxesFollowTheCamerasRightAndUp) {
  EngineFixture f;
  Camera& camera = MakeCamera(f, "Camera", Projection::kPerspective);
  const SceneObject& o = camera.Object();
  const Vec3 ahead = o.Position() + o.Forward() * 10.0f;
  // z comes back as the distance along Forward in world units, not scaled to 0..1: ten units ahead
  // gives 10.
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(ahead, kScreen), {640, 360, 10}));
  const Vec3 right_up = camera.WorldToScreenPoint(ahead + o.Right() + o.Up(), kScreen);
  EXPECT_GT(right_up.x, 640);
  EXPECT_GT(right_up.y, 360);
  EXPECT_LT(camera.WorldToScreenPoint(o.Position() - o.Forward(), kScreen).z, 0);  // behind
  EXPECT_TRUE(Near(camera.ScreenPointToRay({640, 360}, kScreen).direction, o.Forward(), 1e-5f));
}

TEST(CameraProjection, MatricesAgreeWithScreenPoints) {
  // The renderer draws with the matrices; picking uses the screen mapping: they must agree.
  for (const Projection projection : {Projection::kPerspective, Projection::kOrthographic}) {
    EngineFixture f;
    Camera& camera = MakeCamera(f, "Camera", projection);
    const Mat4 clip_from_world =
        camera.ProjectionMatrix(kScreen.x / kScreen.y) * camera.ViewMatrix();
    for (const Vec3 world : {Vec3(0, 0, 0), Vec3(5, 2, 8), Vec3(-4, 6, 20)}) {
      const Vec4 clip = clip_from_world * Vec4(world, 1.0f);
      // Dividing by w gives the -1 to 1 range, which is then stretched to pixels: 0 becomes (0 +
      // 1) * 0.5 * 1280 = 640. y isn't flipped, so pixel rows count up from the bottom.
      const Vec2 pixel = (Vec2(clip) / clip.w + 1.0f) * 0.5f * kScreen;
      const Vec3 screen = camera.WorldToScreenPoint(world, kScreen);
      EXPECT_NEAR(pixel.x, screen.x, 0.05f);
      EXPECT_NEAR(pixel.y, screen.y, 0.05f);
      EXPECT_GT(clip.w, 0.0f);
    }
  }
}

TEST(CameraCulling, ZeroMeansTheFarPlane) {
  EngineFixture f;
  Camera& camera = MakeCamera(f, "Camera", Projection::kPerspective);
  camera.SetFarClip(800);
  // Zeroed by the braces, so layers not set below, such as layer 0, fall back to the far clip.
  Camera::LayerDistances distances{};
  distances[9] = 150;
  distances[10] = 5000;  // never beyond the far plane
  camera.SetLayerCullDistances(distances);
  EXPECT_FLOAT_EQ(camera.CullDistance(0), 800);
  EXPECT_FLOAT_EQ(camera.CullDistance(9), 150);
  EXPECT_FLOAT_EQ(camera.CullDistance(10), 800);
}

TEST(CameraRegistry, MainIsTheTaggedOneElseTheFirstEnabled) {
  EngineFixture f;
  EXPECT_EQ(f.engine.Render().MainCamera(), nullptr);
  Camera& first = MakeCamera(f, "Overview", Projection::kOrthographic);
  Camera& tagged = MakeCamera(f, "Gameplay", Projection::kPerspective);
  // The second camera has no tag yet, so the one made first wins.
  EXPECT_EQ(f.engine.Render().MainCamera(), &first);
  tagged.Object().SetTag("MainCamera");
  EXPECT_EQ(f.engine.Render().MainCamera(), &tagged);
  // The tag alone doesn't win: a disabled camera is passed over and the untagged one steps in.
  tagged.SetEnabled(false);
  EXPECT_EQ(f.engine.Render().MainCamera(), &first);

  tagged.SetEnabled(true);
  // Lower depth sorts first, so the camera made second now leads the list.
  tagged.SetDepth(-1);
  EXPECT_EQ(f.engine.Render().Cameras(), (std::vector<Camera*>{&tagged, &first}));
  tagged.Object().Destroy();
  // A frame runs between Destroy and the check. From here on the reference `tagged` must not be
  // used.
  f.backend.RunFrames(1);
  EXPECT_EQ(f.engine.Render().MainCamera(), &first);
  first.Object().SetActive(false);
  EXPECT_EQ(f.engine.Render().MainCamera(), nullptr);
}

// Each engine draws only what its own scenes enabled, and keeps it when another engine goes.
TEST(RenderWorld, EnginesKeepTheirOwnRenderState) {
  EngineFixture f;
  Camera& camera = MakeCamera(f, "Camera", Projection::kPerspective);
  auto& sun = f.Make("Sun").AddComponent<Light>(LightKind::kSun);
  auto& environment = f.Make("Sky").AddComponent<RenderEnvironment>();
  auto& kept = f.Make("Kept").AddComponent<MeshRenderer>("box");
  auto& dropped = f.Make("Dropped").AddComponent<MeshRenderer>("box");
  auto& last = f.Make("Last").AddComponent<MeshRenderer>("box");
  {
    // Lives only to the closing brace, so the checks after it also show that tearing down one
    // engine leaves the other's lists alone.
    EngineFixture other;
    MakeCamera(other, "OtherCamera", Projection::kOrthographic);
    other.Make("OtherLamp").AddComponent<Light>(LightKind::kPoint);
    other.Make("OtherBox").AddComponent<MeshRenderer>("box");
    EXPECT_EQ(other.engine.Render().Cameras().size(), 1u);
    EXPECT_EQ(other.engine.Render().Sun(), nullptr);
    EXPECT_EQ(other.engine.Render().Environment(), nullptr);
    EXPECT_EQ(other.engine.Render().Renderers().size(), 1u);
    EXPECT_TRUE(f.engine.Render().PointLights().empty());
  }
  dropped.SetEnabled(false);  // the last one takes its place
  const RenderWorld& world = f.engine.Render();
  EXPECT_EQ(world.MainCamera(), &camera);
  EXPECT_EQ(world.Sun(), &sun);
  EXPECT_EQ(world.Environment(), &environment);
  // An ASSERT, since the next lines index both entries.
  ASSERT_EQ(world.Renderers().size(), 2u);
  EXPECT_EQ(world.Renderers()[0].Get(), &kept);
  EXPECT_EQ(world.Renderers()[1].Get(), &last);
  last.SetEnabled(false);
  kept.SetEnabled(false);
  EXPECT_TRUE(world.Renderers().empty());
}

}  // namespace
}  // namespace sw::test
