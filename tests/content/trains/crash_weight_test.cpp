// A shipped train crashing: what it hits and its own cars never end up inside each other; a
// loose obstacle is knocked away, the cars run on into the wreck and come to rest on the ground;
// driven head-on into a buffer stop or a standing train, the leading cars are thrown off the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/trains/train_layout.h"
#include "game/core/global_variables.h"
#include "game/train/train_collision_handler.h"
#include "platform/physics/body.h"
#include "platform/physics/box_geometry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rail_consist.h"
#include "tests/content/trains/train_fixture.h"

namespace sw::test {
namespace {

constexpr float kRunSpeed_mps = 15.0f;
// Colliders may press this far into each other before anything shows inside anything: the
// bodies end 0.1 m inside their colliders.
constexpr float kOverlapTolerance_m = 0.2f;

struct CrashScene : TrainFixture {
  CrashScene() : TrainFixture(ShippedTrains().front()) {
    for (auto* handler : train->GetComponentsInChildren<game::TrainCollisionHandler>())
      cars.push_back(handler->Object().GetComponent<Collider>());
  }

  SceneObject& AddObstacle(const char* name, Vec3 at, Vec3 size) {
    SceneObject& obstacle = Make(name);
    obstacle.SetTag("Obstacle");
    obstacle.SetPosition(at);
    obstacle.AddComponent<Collider>(size);
    return obstacle;
  }

  // Runs the train at a steady speed until it crashes (at most 20 s).
  void RunIntoIt(float speed_mps = kRunSpeed_mps) {
    backend.RunFor(0.1);
    auto* consist = train->GetComponent<RailConsist>();
    for (int i = 0; i < 1200 && game::GlobalVariables::mGameState == game::eGAME_STATE::GamePlay;
         ++i) {
      if (consist->CarCount() > 0) consist->SetSpeed(speed_mps);
      backend.RunFrames(1);
    }
    ASSERT_EQ(game::GlobalVariables::mGameState, game::eGAME_STATE::LevelFailed);
  }

  // The deepest overlap among the cars and `others`, m (0 when nothing overlaps).
  float DeepestOverlap(const std::vector<const Collider*>& others, std::string* where) const {
    std::vector<const Collider*> all(cars.begin(), cars.end());
    all.insert(all.end(), others.begin(), others.end());
    float deepest = 0.0f;
    for (size_t i = 0; i < cars.size(); ++i) {
      for (size_t j = i + 1; j < all.size(); ++j) {
        BoxManifold manifold;
        if (!BoxesTouch(all[i]->WorldBox(), all[j]->WorldBox(), 0.0f, &manifold)) continue;
        if (-manifold.separation_m > deepest) {
          deepest = -manifold.separation_m;
          *where = all[i]->Object().Name() + " in " + all[j]->Object().Name();
        }
      }
    }
    return deepest;
  }

  std::vector<Collider*> cars;
};

TEST(CrashWeight, ALooseRockIsKnockedAwayAndTheCarsPileUpWithoutPassingThroughAnything) {
  CrashScene s;
  SceneObject& rock = s.AddObstacle("Rock", {0.0f, 1.5f, 150.0f}, {4.0f, 3.0f, 1.0f});
  const Collider* rock_collider = rock.GetComponent<Collider>();
  s.RunIntoIt();
  const SceneObject& engine_car = s.cars.front()->Object();
  const float hit_at = engine_car.Position().z;

  std::string where;
  float worst = 0.0f;
  // Thrown off the line, the cars take a few seconds to settle.
  for (int frame = 0; frame < 360; ++frame) {
    s.backend.RunFrames(1);
    worst = std::max(worst, s.DeepestOverlap({rock_collider}, &where));
  }
  EXPECT_LT(worst, kOverlapTolerance_m) << where;
  // A 40 t engine at 15 m/s does not stop dead on half a tonne of rock.
  EXPECT_GT(rock.Position().z - 150.0f, 10.0f) << "the rock was knocked away";
  EXPECT_GT(engine_car.Position().z - hit_at, 2.0f) << "the engine ran on into the wreck";
  for (const Collider* car : s.cars) {
    const Body* body = car->AttachedBody();
    EXPECT_FALSE(body->IsOnRail()) << car->Object().Name();
    EXPECT_LT(glm::length(body->Velocity()), 0.5f) << car->Object().Name() << " came to rest";
  }
}

// What the train is driven straight into: a buffer stop on the line, or the last car of a
// train standing on it, which does not give way.
struct HeadOnCase {
  const char* name;
  Vec3 size;
  bool standing_train;
};

class HeadOnCrash : public testing::TestWithParam<HeadOnCase> {};

TEST_P(HeadOnCrash, ThrowsTheLeadingCarsOffTheLineWithoutPassingThroughWhatItHit) {
  const HeadOnCase& c = GetParam();
  CrashScene s;
  SceneObject& hit = s.AddObstacle(c.name, {0.0f, 0.5f * c.size.y, 150.0f}, c.size);
  if (c.standing_train) hit.AddComponent<Body>(30000.0f).SetKinematic(true);
  const Collider* hit_collider = hit.GetComponent<Collider>();
  s.RunIntoIt();

  std::string where;
  float worst = 0.0f;
  float engine_off_m = 0.0f, engine_roll_deg = 0.0f;
  for (int frame = 0; frame < 180; ++frame) {
    s.backend.RunFrames(1);
    worst = std::max(worst, s.DeepestOverlap({hit_collider}, &where));
    const SceneObject& engine_car = s.cars[0]->Object();
    engine_off_m = std::max(engine_off_m, std::abs(engine_car.Position().x));
    engine_roll_deg = std::max(engine_roll_deg,
                               glm::degrees(std::acos(std::clamp(engine_car.Up().y, -1.0f, 1.0f))));
  }
  EXPECT_LT(worst, kOverlapTolerance_m) << where;
  // Off the line: its middle beyond the rail it stood on, and tipped well over.
  EXPECT_GT(engine_off_m, 0.5f * kGauge_m) << "the engine stays on the line";
  EXPECT_GT(engine_roll_deg, 30.0f) << "the engine does not tip";
}

INSTANTIATE_TEST_SUITE_P(CrashWeight, HeadOnCrash,
                         testing::Values(HeadOnCase{"BufferStop", {3.0f, 1.8f, 1.0f}, false},
                                         HeadOnCase{"StandingTrain", {2.9f, 4.0f, 15.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashWeight, AVehicleDrivenIntoTheTrainShovesItAsideInsteadOfPassingThrough) {
  CrashScene s;
  // A lorry moved by code, as the road traffic is, into the side of the passing engine.
  SceneObject& lorry = s.AddObstacle("Lorry", {-12.0f, 1.6f, 120.0f}, {2.5f, 3.0f, 7.0f});
  lorry.SetRotation(EulerDegrees(Vec3(0.0f, 90.0f, 0.0f)));
  lorry.AddComponent<Body>().SetKinematic(true);
  const Collider* lorry_collider = lorry.GetComponent<Collider>();
  constexpr float kLorrySpeed_mps = 8.0f;
  constexpr float kFrame_s = 1.0f / 60.0f;
  const SceneObject& engine_car = s.cars.front()->Object();
  auto drive_lorry = [&] {
    // It sets off to reach the line as the engine's middle passes.
    if (engine_car.Position().z > 107.0f)
      lorry.SetPosition(lorry.Position() + Vec3(kLorrySpeed_mps * kFrame_s, 0.0f, 0.0f));
  };
  auto* consist = s.train->GetComponent<RailConsist>();
  s.backend.RunFor(0.1);
  for (int i = 0; i < 1200 && game::GlobalVariables::mGameState == game::eGAME_STATE::GamePlay;
       ++i) {
    drive_lorry();
    if (consist->CarCount() > 0) consist->SetSpeed(kRunSpeed_mps);
    s.backend.RunFrames(1);
  }
  ASSERT_EQ(game::GlobalVariables::mGameState, game::eGAME_STATE::LevelFailed);
  const float engine_x_at_hit = engine_car.Position().x;

  std::string where;
  float worst = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    drive_lorry();
    s.backend.RunFrames(1);
    worst = std::max(worst, s.DeepestOverlap({lorry_collider}, &where));
  }
  EXPECT_LT(worst, kOverlapTolerance_m) << where;
  EXPECT_GT(engine_car.Position().x - engine_x_at_hit, 1.0f) << "the engine was shoved aside";
}

}  // namespace
}  // namespace sw::test
