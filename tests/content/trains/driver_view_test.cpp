// What the driver and the free-hand orbit see of each shipped train, worked out by casting the
// cameras' rays against the meshes the train is drawn with (faces seen from behind are culled,
// as the renderer culls them): from the cab, a frame round the window and the line ahead through
// it, the body's outside hiding little of the screen; from the orbit, little of the train.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "tests/content/trains/train_fixture.h"

namespace sw::test {
namespace {

constexpr Vec2 kScreen{1280.0f, 720.0f};
constexpr int kColumns = 16, kRows = 9;
// The cab itself is this close: its frame, or its ceiling.
constexpr float kCab_m = 2.0f;
// The driver's window stands this far ahead of his eye, or a little less.
constexpr float kWindow_m = 0.9f;

struct Hit {
  float distance_m = std::numeric_limits<float>::infinity();
  std::string object;
};

struct Triangle {
  Vec3 a, b, c;
  const std::string* object;
};

// Every triangle of every mesh under `root`, in world space.
std::vector<Triangle> TrianglesOf(SceneObject& root) {
  std::vector<Triangle> triangles;
  for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
    const MeshId id = MeshLibrary::Shared().Find(renderer->Mesh());
    if (id == kNoMesh) continue;
    const MeshData& mesh = MeshLibrary::Shared().Data(id);
    const Mat4 world = renderer->Object().WorldMatrix();
    auto at = [&](size_t i) { return Vec3(world * Vec4(mesh.positions[mesh.indices[i]], 1.0f)); };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
      triangles.push_back({at(t), at(t + 1), at(t + 2), &renderer->Object().Name()});
  }
  return triangles;
}

// The nearest front face the ray meets.
std::optional<Hit> Cast(const std::vector<Triangle>& triangles, const Ray& ray) {
  std::optional<Hit> best;
  for (const Triangle& t : triangles) {
    const Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    if (glm::dot(glm::cross(e1, e2), ray.direction) >= 0.0f) continue;  // culled
    // Moller-Trumbore.
    const Vec3 p = glm::cross(ray.direction, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) continue;
    const Vec3 s = ray.origin - t.a;
    const float u = glm::dot(s, p) / det;
    if (u < 0.0f || u > 1.0f) continue;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(ray.direction, q) / det;
    if (v < 0.0f || u + v > 1.0f) continue;
    const float d = glm::dot(e2, q) / det;
    if (d <= 0.0f || (best && d >= best->distance_m)) continue;
    best = Hit{d, *t.object};
  }
  return best;
}

struct View {
  float outside_share = 0.0f;  // of the screen, the train's outside
  float frame_share = 0.0f;    // the cab round the camera
  std::optional<Hit> ahead;    // straight ahead, through the middle of the screen
  std::optional<Hit> top, bottom;
};

View Look(SceneObject& train, Camera& camera) {
  View view;
  const std::vector<Triangle> triangles = TrianglesOf(train);
  auto cast = [&](Vec2 pixel) { return Cast(triangles, camera.ScreenPointToRay(pixel, kScreen)); };
  int outside = 0, frame = 0;
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      const Vec2 pixel((i + 0.5f) * kScreen.x / kColumns, (j + 0.5f) * kScreen.y / kRows);
      const auto hit = cast(pixel);
      if (!hit) continue;
      // Short of the window it is the cab round the driver (frame or ceiling); past it, the
      // outside (a boiler's back end is as near as the frame, but it is the outside).
      const Ray ray = camera.ScreenPointToRay(pixel, kScreen);
      const float ahead_m = glm::dot(ray.direction * hit->distance_m, camera.Object().Forward());
      ++(hit->object == "CabFrame" || ahead_m < kWindow_m ? frame : outside);
    }
  }
  const float all = static_cast<float>(kColumns * kRows);
  view.outside_share = static_cast<float>(outside) / all;
  view.frame_share = static_cast<float>(frame) / all;
  view.ahead = cast(0.5f * kScreen);
  view.top = cast({0.5f * kScreen.x, 0.99f * kScreen.y});
  view.bottom = cast({0.5f * kScreen.x, 0.01f * kScreen.y});
  return view;
}

// The gameplay camera's rest pose in a view: `distance` behind the anchor, `height` above it,
// looking at it.
void PlaceCamera(SceneObject& camera, const SceneObject& anchor, float distance, float height) {
  const Vec3 target = anchor.Position();
  Vec3 behind = anchor.Forward();
  behind.y = 0.0f;
  camera.SetPosition(target - glm::normalize(behind) * distance + Vec3(0.0f, height, 0.0f));
  camera.LookAt(target);
}

TEST(DriverView, EveryTrainShowsItsCabFrameAndTheLineAheadWithLittleOfItsOutside) {
  for (const TrainModel& model : ShippedTrains()) {
    SCOPED_TRACE(model.name);
    TrainFixture f(model);
    f.backend.RunFor(0.1);
    SceneObject& eye = f.Make("Eye");
    Camera& camera = eye.AddComponent<Camera>();
    SceneObject* anchor = f.train->FindChild("Engine")->FindChild("DriverView");
    ASSERT_NE(anchor, nullptr);

    PlaceCamera(eye, *anchor, 1.0f, 0.0f);
    const View cab = Look(*f.train, camera);
    EXPECT_LT(cab.outside_share, 0.1f) << "the body's outside fills the view";
    // A steam engine's boiler lies ahead of its driver: it may take a little of the window.
    EXPECT_LT(cab.outside_share / (1.0f - cab.frame_share), 0.15f)
        << "the body's outside fills the window";
    EXPECT_GT(cab.frame_share, 0.1f) << "a frame round the window";
    EXPECT_FALSE(cab.ahead) << "the line ahead is hidden by " << cab.ahead->object << " at "
                            << cab.ahead->distance_m << " m";
    ASSERT_TRUE(cab.top && cab.bottom) << "the cab closes the view above and below";
    EXPECT_LT(cab.top->distance_m, kCab_m) << cab.top->object;
    EXPECT_EQ(cab.bottom->object, "CabFrame");

    // The free-hand orbit as it opens: ten metres behind its anchor and 3.5 above.
    PlaceCamera(eye, *f.train->FindChild("Engine")->FindChild("FreeHandDriverView"), 10.0f, 3.5f);
    const View orbit = Look(*f.train, camera);
    EXPECT_LT(orbit.outside_share, 0.25f) << "the train covers the orbit's view";
    EXPECT_FALSE(orbit.top) << "the train reaches into the sky strip";
  }
}

}  // namespace
}  // namespace sw::test
