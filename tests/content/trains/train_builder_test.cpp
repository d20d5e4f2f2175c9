/*
 * Checks the trees BuildTrainModel makes from the shipped table, first as inactive models and then
 * as a spawned copy. Two tests build each shipped model in a fresh engine and read its hierarchy,
 * component references and camera anchors without running a frame. The other two take the first
 * shipped train through TrainFixture, which instantiates and activates a copy beside the model,
 * and run the backend before they check what the live components did. Throughout, child 0 of the
 * root is the engine, negative x is left and larger z is nearer the front.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/train/train_collision_handler.h"
#include "game/train/train_wheels.h"
#include "game/train/train_wheels_script.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/rail_consist.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "tests/content/trains/train_fixture.h"

namespace sw::test {
namespace {

// Both the model test and the spawn test look these up by name, so the spelling must match the
// built objects exactly.
const char* const kAnchors[] = {"DriverView", "FreeHandDriverView", "TrainFullView",
                                "StationViewLeft", "StationViewRight"};

// Every subtree object of `root` with this name.
int CountNamed(const SceneObject& root, const std::string& name) {
  // The root itself counts, and the recursion adds its descendants. A result of 1 proves the name
  // unique, which a lookup returning a single object could not.
  int count = root.Name() == name ? 1 : 0;
  for (const SceneObject* child : root.Children())
    count += CountNamed(*child, name);
  return count;
}

// The tree the train components expect, on every model.
TEST(TrainModel, EveryModelBuildsTheTreeTheTrainComponentsExpect) {
  // A table with errors yields no models, and the loop below would then pass without checking
  // anything.
  ASSERT_EQ(ShippedTrains().size(), kTrainCount);
  for (const TrainModel& model : ShippedTrains()) {
    SCOPED_TRACE(model.name);
    EngineFixture f;
    SceneObject& root = BuildTrainModel(f.scene(), model);
    EXPECT_FALSE(root.IsActiveSelf());
    const auto& movement = *root.GetComponent<game::TrainMovementScript>();
    const auto& consist = *root.GetComponent<RailConsist>();

    // The root's direct children are the cars, front to back, each on the rail.
    ASSERT_EQ(root.ChildCount(), static_cast<size_t>(model.car_count));
    ASSERT_EQ(consist.CarCount(), root.ChildCount());
    // Gathers the body of each car so that the movement script's own list can be compared later
    // without relying on its order.
    std::set<const Body*> cars;
    for (size_t i = 0; i < root.ChildCount(); ++i) {
      SceneObject& car = *root.Child(i);
      SCOPED_TRACE(car.Name());
      const Body* body = car.GetComponent<Body>();
      ASSERT_NE(body, nullptr);
      // The consist must keep the order of the children, so that Car(0) is the engine; other code
      // reads the train's position from it.
      EXPECT_EQ(consist.Car(i), body);
      cars.insert(body);
      EXPECT_NE(car.GetComponent<Collider>(), nullptr);
      EXPECT_EQ(car.GetComponent<game::TrainCollisionHandler>()->IsEngine, i == 0);
      // Each physics wheel is paired with a visible one under the same bogie.
      const auto& turner = *car.GetComponent<game::TrainWheels>();
      // Both lists are indexed up to 3 below, so a wrong size has to end the test here.
      ASSERT_EQ(turner._WheelColliders.size(), 4u);
      ASSERT_EQ(turner._Wheels.size(), 4u);
      for (size_t w = 0; w < 4; ++w) {
        const SceneObject& wheel = *turner._WheelColliders[w];
        EXPECT_GT(wheel.GetComponent<Body>()->WheelRadius(), 0.0f);
        const auto* brake = wheel.GetComponent<game::TrainWheelsScript>();
        ASSERT_NE(brake, nullptr);
        EXPECT_EQ(brake->f_DragSpeed, model.brake_bite_per_s);
        // Two steps up from a wheel: first the bogie, then the car that owns the list.
        EXPECT_EQ(wheel.Parent()->Parent(), &car);
        EXPECT_EQ(turner._Wheels[w]->Parent(), wheel.Parent());
        EXPECT_EQ(turner._Wheels[w]->GetComponentsInChildren<MeshRenderer>(true).size(), 2u);
      }
    }
    SceneObject& engine = *root.Child(0);

    // The driven wheels are the engine's; wheel 0 sits three levels below the root, in front.
    ASSERT_EQ(movement._WheelRigidBodys.size(), 4u);
    const SceneObject& wheel0 = movement._WheelRigidBodys[0]->Object();
    EXPECT_EQ(wheel0.Parent()->Parent()->Parent(), &root);
    for (const auto& wheel : movement._WheelRigidBodys) {
      EXPECT_EQ(wheel->Object().Parent()->Parent(), &engine);
      // Measured in the engine's own frame, so its place in the world does not matter. Equality is
      // allowed because wheel 0 is also compared with itself, and a wheel beside it may share its
      // z.
      EXPECT_LE(engine.InverseTransformPoint(wheel->Object().Position()).z,
                engine.InverseTransformPoint(wheel0.Position()).z);
    }
    EXPECT_EQ(movement._EngineRigidBody.Get(), engine.GetComponent<Body>());
    EXPECT_EQ(movement._scrEngineColliderScript.Get(),
              engine.GetComponent<game::TrainCollisionHandler>());
    ASSERT_EQ(movement._rigidBodiesToRemoveConsrtrain.size(), cars.size());
    for (const auto& body : movement._rigidBodiesToRemoveConsrtrain) {
      EXPECT_TRUE(cars.contains(body.Get()));
    }
    EXPECT_EQ(movement._iConstantForMoveVelocity, model.torque_at_full_throttle_nm);
    EXPECT_EQ(movement._fMaxSpeedOfTrain, model.max_speed);
    EXPECT_EQ(movement._fDoorOpenXVal, model.door_open_x_m);
    EXPECT_EQ(movement._fDoorOpenZVal, model.door_open_z_m);

    // Head lamps and one light per car, all switchable.
    EXPECT_EQ(movement._TrainLights.size(), static_cast<size_t>(2 + model.car_count - 1));
    for (const auto& light : movement._TrainLights)
      EXPECT_TRUE(light);

    // One compartment per passenger car: doors and door points on the side they are named for.
    const size_t compartments = static_cast<size_t>(model.car_count - 1);
    ASSERT_EQ(movement._CompartmentDoors.size(), compartments);
    ASSERT_EQ(movement._LeftSideDoorPoints.size(), compartments);
    ASSERT_EQ(movement._RightSideDoorPoints.size(), compartments);
    for (size_t c = 0; c < compartments; ++c) {
      const game::Doors& doors = movement._CompartmentDoors[c];
      // Compartments skip the engine: compartment 0 belongs to child 1, compartment 1 to child 2.
      const SceneObject* car = root.Child(c + 1);
      for (const auto* door :
           {doors._DoorLF.Get(), doors._DoorLB.Get(), doors._DoorRF.Get(), doors._DoorRB.Get()}) {
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->Parent(), car);
      }
      // In the names, L and R are the sign of x, and F and B the order along z, all in the car's
      // frame. The door script's moves depend on these signs.
      EXPECT_LT(doors._DoorLF->LocalPosition().x, 0.0f);
      EXPECT_GT(doors._DoorRF->LocalPosition().x, 0.0f);
      EXPECT_GT(doors._DoorLF->LocalPosition().z, doors._DoorLB->LocalPosition().z);
      EXPECT_GT(doors._DoorRF->LocalPosition().z, doors._DoorRB->LocalPosition().z);
      const Vec3 left = movement._LeftSideDoorPoints[c]->LocalPosition();
      const Vec3 right = movement._RightSideDoorPoints[c]->LocalPosition();
      // A door point must lie beyond the car's side, which is half the width from the middle, and
      // so outside the body.
      EXPECT_LT(left.x, -0.5f * kCarWidth_m);
      EXPECT_GT(right.x, 0.5f * kCarWidth_m);
      EXPECT_EQ(left.y, kPlatformHeight_m);
      EXPECT_EQ(movement._LeftSideDoorPoints[c]->Parent(), car);
    }

    // The camera anchors ride on the engine.
    for (const char* anchor : kAnchors) {
      EXPECT_EQ(CountNamed(root, anchor), 1) << anchor;
      // Two steps up reach the root, so the anchor hangs directly from the engine and not from a
      // part within it.
      EXPECT_EQ(engine.FindChild(anchor)->Parent()->Parent(), &root) << anchor;
    }
  }
}

// Angle in degrees between where `anchor` looks and the direction to `target`.
float AngleTo(const SceneObject& anchor, Vec3 target) {
  // The target must not coincide with the anchor, since a zero vector has no direction to
  // normalize.
  const Vec3 to = glm::normalize(target - anchor.Position());
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp. A dot product of 0.5 gives 60 degrees, and 0 gives 90.
  return glm::degrees(std::acos(std::clamp(glm::dot(anchor.Forward(), to), -1.0f, 1.0f)));
}

TEST(TrainModel, TheCameraAnchorsLookAtTheTrain) {
  for (const TrainModel& model : ShippedTrains()) {
    SCOPED_TRACE(model.name);
    EngineFixture f;
    SceneObject& root = BuildTrainModel(f.scene(), model);
    const SceneObject& engine = *root.Child(0);
    const SceneObject& last = *root.Child(root.ChildCount() - 1);
    // The table accepts no train of fewer than 2 cars, so child 1 exists.
    const SceneObject& first_car = *root.Child(1);
    const Vec3 middle = 0.5f * (engine.Position() + last.Position());

    // A cosine of 0.9999 is about 0.8 degrees, so the driver looks almost exactly along the
    // engine.
    EXPECT_GT(glm::dot(engine.FindChild("DriverView")->Forward(), engine.Forward()), 0.9999f);
    EXPECT_LT(AngleTo(*engine.FindChild("TrainFullView"), middle), 5.0f);
    // Both ends of the train are within a 60 degree view from the full-train anchor.
    for (const SceneObject* end : {&engine, &last}) {
      // AngleTo measures from the centre of the view, so a 60 degree view reaches 30 degrees to
      // each side.
      EXPECT_LT(AngleTo(*engine.FindChild("TrainFullView"), end->Position()), 30.0f);
    }
    const SceneObject& left = *engine.FindChild("StationViewLeft");
    const SceneObject& right = *engine.FindChild("StationViewRight");
    // A full car width from x = 0 is twice the distance to the car's side, which keeps the anchor
    // clear of the body.
    EXPECT_LT(left.Position().x, -kCarWidth_m);
    EXPECT_GT(right.Position().x, kCarWidth_m);
    EXPECT_LT(AngleTo(left, first_car.Position()), 20.0f);
    EXPECT_LT(AngleTo(right, first_car.Position()), 20.0f);
  }
}

TEST(TrainModel, ASpawnedCopyIsTheOneTrainTheSceneFinds) {
  const TrainModel& model = ShippedTrains().front();
  TrainFixture f(model);
  // The components need some frames to run before their results can be read.
  f.backend.RunFor(0.1);
  EXPECT_EQ(game::TrainMovementScript::Instance.Get(), f.movement);
  // The model waits inactive, so every lookup by name finds the copy's anchors.
  for (const char* anchor : kAnchors) {
    const SceneObject* found = f.engine.Find(anchor);
    ASSERT_NE(found, nullptr) << anchor;
    EXPECT_TRUE(found->IsChildOf(*f.train)) << anchor;
  }
  EXPECT_EQ(f.engine.Find("DriverView")->Parent()->Parent(), f.train);
  // Every reference the copy's components keep points into the copy.
  const auto in_copy = [&](const SceneObject& o) { return o.IsChildOf(*f.train); };
  // Instantiating must redirect references inside the tree. One still aimed at the model would
  // have the copy's script act on an inactive object instead of its own.
  EXPECT_TRUE(in_copy(f.movement->_EngineRigidBody->Object()));
  EXPECT_TRUE(in_copy(f.movement->_scrEngineColliderScript->Object()));
  for (const auto& wheel : f.movement->_WheelRigidBodys)
    EXPECT_TRUE(in_copy(wheel->Object()));
  for (const auto& light : f.movement->_TrainLights)
    EXPECT_TRUE(in_copy(light->Object()));
  for (const auto& point : f.movement->_LeftSideDoorPoints)
    EXPECT_TRUE(in_copy(*point));
  for (const auto& doors : f.movement->_CompartmentDoors)
    EXPECT_TRUE(in_copy(*doors._DoorRB));
  const auto& consist = *f.train->GetComponent<RailConsist>();
  for (size_t i = 0; i < consist.CarCount(); ++i)
    EXPECT_TRUE(in_copy(consist.Car(i)->Object()));
  // The consist put the copy on the track where it was spawned.
  EXPECT_TRUE(consist.IsOnTrack());
  // The engine's origin should still be at z = 20, the fixture's default spawn point, to within a
  // centimetre.
  EXPECT_NEAR(consist.Car(0)->Object().Position().z, TrainFixture::kSpawnAt.z, 0.01f);
}

TEST(TrainModel, DoorsOpenOutwardsAndApartOnThePlatformSide) {
  TrainFixture f(ShippedTrains().front());
  const game::Doors doors = f.movement->_CompartmentDoors.front();
  // The closed positions are copied as values before any frame runs, since the doors move the
  // objects themselves. Taken later, they would already include the opening.
  const Vec3 lf = doors._DoorLF->LocalPosition();
  const Vec3 lb = doors._DoorLB->LocalPosition();
  const Vec3 rf = doors._DoorRF->LocalPosition();
  // The train starts at a platform on the left with its doors opening.
  f.backend.RunFor(1.0);
  const float out = f.movement->_fDoorOpenXVal;
  const float along = f.movement->_fDoorOpenZVal;
  // Outwards on the left means towards negative x, so the offset is subtracted. The front leaf
  // then slides forward and the back one rearward: with out 0.1 and along 0.6, a front leaf at x
  // -1.5, z 0.5 ends at x -1.6, z 1.1.
  EXPECT_NEAR(doors._DoorLF->LocalPosition().x, lf.x - out, 1e-4f);
  EXPECT_NEAR(doors._DoorLF->LocalPosition().z, lf.z + along, 1e-4f);
  EXPECT_NEAR(doors._DoorLB->LocalPosition().z, lb.z - along, 1e-4f);
  // Compared exactly, because the side away from the platform must not move at all.
  EXPECT_EQ(doors._DoorRF->LocalPosition(), rf);
  // Open, the leaves clear the doorway between them.
  EXPECT_GT(doors._DoorLF->LocalPosition().z - doors._DoorLB->LocalPosition().z,
            2.0f * doors._DoorLF->LocalScale().z);
}

}  // namespace
}  // namespace sw::test
