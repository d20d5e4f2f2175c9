// What the trains are drawn with: every part names a mesh the library holds, nothing reaches
// out of the loading gauge (into a platform, or into the next car), and each model wears its
// own colours, also when a model of the same name changes its look.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/trains/train_meshes.h"
#include "platform/physics/rail_consist.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "tests/content/trains/train_fixture.h"

namespace sw::test {
namespace {

// Half the width nothing may stick out past, closed doors included: platforms start 1.9 m from
// the middle of the track and open doors step out a little further.
constexpr float kGaugeHalfWidth_m = kCarHalfWidth_m + 0.12f;
// Up to the pantograph's collector; a shade under the rail top for the wheels' lowest point.
constexpr float kGaugeTop_m = 5.1f;

// Registered colours are kept in bytes.
bool HasColor(const MeshData& mesh, Vec4 color) {
  return std::any_of(mesh.colors.begin(), mesh.colors.end(), [color](Vec4 c) {
    return glm::all(glm::lessThan(glm::abs(c - color), Vec4(0.5f / 255.0f + 1e-4f)));
  });
}

TEST(TrainMeshes, EveryPartIsRegisteredAndStaysWithinTheLoadingGauge) {
  for (const TrainModel& model : ShippedTrains()) {
    SCOPED_TRACE(model.name);
    EngineFixture f;
    SceneObject& root = BuildTrainModel(f.scene(), model);
    for (size_t i = 0; i < root.ChildCount(); ++i) {
      const SceneObject& car = *root.Child(i);
      SCOPED_TRACE(car.Name());
      const float half_length = 0.5f * (i == 0 ? model.engine_length_m : model.car_length_m);
      // Buffers may reach into the coupling gap, but not to its middle.
      const float reach = half_length + 0.5f * RailConsist::kDefaultCouplingGap_m - 0.05f;
      for (const MeshRenderer* renderer : car.GetComponentsInChildren<MeshRenderer>(true)) {
        const MeshId id = renderer->ResolveMesh(MeshLibrary::Shared());
        ASSERT_NE(id, kNoMesh) << renderer->Mesh();
        const MeshData& mesh = MeshLibrary::Shared().Data(id);
        EXPECT_EQ(mesh.Validate(), "") << renderer->Mesh();
        ASSERT_FALSE(mesh.Empty()) << renderer->Mesh();
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : mesh.positions) {
          const Vec3 local = car.InverseTransformPoint(renderer->Object().TransformPoint(p));
          lo = glm::min(lo, local);
          hi = glm::max(hi, local);
        }
        SCOPED_TRACE(renderer->Object().Name() + " (" + renderer->Mesh() + ")");
        EXPECT_LE(std::max(-lo.x, hi.x), kGaugeHalfWidth_m);
        EXPECT_LE(std::max(-lo.z, hi.z), reach);
        EXPECT_GE(lo.y, -1e-3f);
        EXPECT_LE(hi.y, kGaugeTop_m);
      }
    }
  }
}

TEST(TrainMeshes, EachModelWearsItsOwnColoursEvenWhenItsLookChanges) {
  EngineFixture f;
  TrainModel model = ShippedTrains().front();
  for (const Vec4 body : {model.colors.body, Vec4(0.1f, 0.6f, 0.3f, 1.0f)}) {
    model.colors.body = body;
    BuildTrainModel(f.scene(), model);
    const TrainBodyMeshes names = RegisterTrainBodyMeshes(model);
    for (const std::string& name : {names.engine, names.car}) {
      SCOPED_TRACE(name);
      const MeshData& mesh = MeshLibrary::Shared().Data(MeshLibrary::Shared().Find(name));
      EXPECT_TRUE(HasColor(mesh, body));
      EXPECT_TRUE(HasColor(mesh, model.colors.trim));
      EXPECT_TRUE(HasColor(mesh, model.colors.roof));
    }
  }
}

}  // namespace
}  // namespace sw::test
