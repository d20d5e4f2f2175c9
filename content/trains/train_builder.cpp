/*
 * Builds a complete train as a tree of scene objects: a root with the consist and the movement
 * script, and under it the engine and cars, each with a body, a collider, two bogies and its
 * lights. AddCar makes what engine and cars have in common, DressEngine and DressCar add the rest,
 * and Build connects the parts to the movement script and the consist. The root is returned
 * inactive, so the caller finishes its own setup and then switches it on.
 */
#include "content/trains/train_builder.h"

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/trains/train_layout.h"
#include "content/trains/train_meshes.h"
#include "game/effects/crash_effect.h"
#include "game/train/train_collision_handler.h"
#include "game/train/train_movement_script.h"
#include "game/train/train_wheels.h"
#include "game/train/train_wheels_script.h"
#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/rail_consist.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

// Door points stand this far out from the car's side, on the platform.
constexpr float kDoorPointOut_m = 1.2f;
// The car's collider reaches from just above the rails to its roof.
constexpr float kColliderBottom_m = 0.3f;

constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kSteel{0.56f, 0.57f, 0.6f, 1.0f};
constexpr Vec4 kRunningGear{0.16f, 0.16f, 0.17f, 1.0f};
constexpr Vec4 kNoGlow{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vec4 kLampGlow{1.0f, 0.93f, 0.75f, 1.0f};
constexpr Vec3 kLampLight{1.0f, 0.93f, 0.75f};
constexpr Vec3 kCabinLight{1.0f, 0.9f, 0.7f};

// A rotation whose +z points from `from` to `to`. The two points must differ, and not lie straight
// above one another, or the direction or its sideways axis is undefined.
Quat Facing(Vec3 from, Vec3 to) {
  return glm::quatLookAtLH(glm::normalize(to - from), kUp);
}

// A leaf object that shows one unit mesh at `centre`, sized by `size`.
void AddMesh(Scene& scene, const char* name, SceneObject& parent, const char* mesh, Vec3 centre,
             Vec3 size, Vec4 color, Vec4 emissive = kNoGlow) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.SetLocalPosition(centre);
  object.SetLocalScale(size);
  object.AddComponent<MeshRenderer>(mesh, Material{color, "", emissive});
}

// Adds a bare, unscaled object, so that children hung on it keep their own sizes. Quat takes w
// first, which makes the default rotation the identity.
SceneObject& AddPoint(Scene& scene, const char* name, SceneObject& parent, Vec3 position,
                      Quat rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f)) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.SetLocalPosition(position);
  object.SetLocalRotation(rotation);
  return object;
}

// What AddCar hands back to Build for wiring. The pointers do not own anything, and `lights` is
// still empty until DressEngine or DressCar fills it.
struct CarParts {
  SceneObject* object = nullptr;
  Body* body = nullptr;
  game::TrainCollisionHandler* handler = nullptr;
  std::vector<Body*> wheels;  // front bogie first, front axle first
  std::vector<Light*> lights;
};

// Serves a single build. It keeps references to the scene and the model, so both must outlive it,
// and its constructor registers the meshes before any object names them.
class TrainBuilder {
 public:
  TrainBuilder(Scene& scene, const TrainModel& model)
      : scene_(scene), model_(model), bodies_(RegisterTrainBodyMeshes(model)) {
    RegisterTrainMeshes();
  }

  SceneObject& Build(SceneObject* parent) {
    SceneObject& root = scene_.CreateObject(model_.name, parent);
    // Inactive while it is made, so that no hook sees half a train.
    root.SetActive(false);
    RailConsist& consist = root.AddComponent<RailConsist>();
    auto& movement = root.AddComponent<game::TrainMovementScript>();

    // `front_z` is the front of the next car in the root's frame, and moves backwards along -z.
    // Starting at half the engine's length puts the engine's centre on the root's origin. With an
    // engine of 20 m, cars of 18 m and a gap of 1 m, the centres fall at 0, -20 and -39.
    float front_z = 0.5f * model_.engine_length_m;
    SceneObject* crash_effect = nullptr;
    for (int i = 0; i < model_.car_count; ++i) {
      const bool engine = i == 0;
      const float length = engine ? model_.engine_length_m : model_.car_length_m;
      const float centre_z = front_z - 0.5f * length;
      CarParts car = AddCar(root, engine ? "Engine" : "Car" + std::to_string(i), centre_z, length,
                            engine ? model_.engine_mass_kg : model_.car_mass_kg);
      car.handler->IsEngine = engine;
      // One effect on the engine serves the whole train. The engine is the first car made, so the
      // pointer is set before any other handler takes it.
      if (engine) crash_effect = &AddCrashEffect(*car.object);
      car.handler->_Particle = crash_effect;
      if (engine) {
        DressEngine(*car.object, car.lights);
        AddAnchors(*car.object);
        movement._EngineRigidBody = car.body;
        movement._scrEngineColliderScript = car.handler;
        // Only the engine's wheels go to the movement script; the cars' wheels are not in its
        // list.
        for (Body* wheel : car.wheels)
          movement._WheelRigidBodys.emplace_back(wheel);
      } else {
        DressCar(*car.object, car.lights, movement);
      }
      for (Light* light : car.lights)
        movement._TrainLights.emplace_back(light);
      // The bodies whose rotation AddCar freezes, listed here so that the script can free them.
      movement._rigidBodiesToRemoveConsrtrain.emplace_back(car.body);

      // Must stay the same formula as in AddCar, which places the bogies by it; otherwise the
      // consist would work with pivots away from the bogie objects found below.
      const float bogie_m = 0.5f * length - kBogieInset_m;
      CarLayout layout;
      layout.front_bogie_m = bogie_m;
      layout.rear_bogie_m = -bogie_m;
      layout.front_m = layout.rear_m = 0.5f * length;
      layout.front_bogie = car.object->FindChild("FrontBogie");
      layout.rear_bogie = car.object->FindChild("RearBogie");
      // Cars join from the engine backwards, the order in which they stand.
      consist.AddCar(*car.body, layout);
      front_z -= length + RailConsist::kDefaultCouplingGap_m;
    }

    movement._iConstantForMoveVelocity = model_.torque_at_full_throttle_nm;
    movement._fMaxSpeedOfTrain = model_.max_speed;
    movement._fDoorOpenXVal = model_.door_open_x_m;
    movement._fDoorOpenZVal = model_.door_open_z_m;
    return root;
  }

 private:
  // From the engine's front to the last car's rear. With the engine at 20 m, two cars of 18 m and
  // gaps of 1 m it is 20 + 2 * 19 = 58 m.
  float TrainLength() const {
    return model_.engine_length_m + static_cast<float>(model_.car_count - 1) *
                                        (RailConsist::kDefaultCouplingGap_m + model_.car_length_m);
  }

  // The crash's smoke and sparks, copied at each contact point by every car's handler.
  SceneObject& AddCrashEffect(SceneObject& engine) {
    SceneObject& effect = scene_.CreateObject("CrashEffect", &engine);
    auto& crash = effect.AddComponent<game::CrashEffect>();
    crash.puffMesh = kCrashPuffMesh;
    crash.sparkMesh = kCrashSparkMesh;
    // The effect is a template for copies, so it stays switched off itself.
    effect.SetActive(false);
    return effect;
  }

  // The car's origin is at the middle of its length at rail height, and the bogies lie equally far
  // before and behind it. `length` differs between engine and cars, so sizes along z must derive
  // from it and not from the model.
  CarParts AddCar(SceneObject& root, const std::string& name, float centre_z, float length,
                  float mass_kg) {
    CarParts car;
    car.object = &scene_.CreateObject(name, &root);
    car.object->SetLocalPosition({0.0f, 0.0f, centre_z});
    car.body = &car.object->AddComponent<Body>(mass_kg);
    // Upright should it ever run free; a crash releases these.
    car.body->SetConstraints(BodyConstraints::kFreezeRotationX | BodyConstraints::kFreezeRotationZ);
    const float height = kBodyTop_m + kRoofRise_m - kColliderBottom_m;
    // The box is centred half its height above its bottom: with a roof at 4.3 m it is 4 m high
    // with its centre at 2.3 m, and stays clear of the rails.
    car.object->AddComponent<Collider>(Vec3(kCarWidth_m, height, length),
                                       Vec3(0.0f, kColliderBottom_m + 0.5f * height, 0.0f));
    car.handler = &car.object->AddComponent<game::TrainCollisionHandler>();
    auto& turner = car.object->AddComponent<game::TrainWheels>();

    const float bogie_m = 0.5f * length - kBogieInset_m;
    for (const auto& [bogie_name, z] :
         {std::pair{"FrontBogie", bogie_m}, {"RearBogie", -bogie_m}}) {
      SceneObject& bogie = AddPoint(scene_, bogie_name, *car.object, {0.0f, 0.0f, z});
      const float r = model_.wheel_radius_m;
      AddMesh(scene_, "BogieFrame", bogie, kBogieFrameMesh, {0.0f, r, 0.0f}, Vec3(1.0f),
              kRunningGear);
      // Axle 0 is the one ahead, which with the bogie order above gives the wheel order that
      // CarParts states.
      for (int axle = 0; axle < 2; ++axle) {
        const Vec3 at{0.0f, r, axle == 0 ? kAxleHalfSpacing_m : -kAxleHalfSpacing_m};
        const std::string number = std::to_string(axle);
        // Each axle is two objects at one place: "Wheel" has the body and the brake script,
        // "WheelSet" has the visible wheels.
        SceneObject& wheel = AddPoint(scene_, ("Wheel" + number).c_str(), bogie, at);
        Body& wheel_body = wheel.AddComponent<Body>(model_.wheel_mass_kg);
        wheel_body.SetWheelRadius(r);
        wheel.AddComponent<game::TrainWheelsScript>().f_DragSpeed = model_.brake_bite_per_s;
        car.wheels.push_back(&wheel_body);

        SceneObject& wheel_set = AddPoint(scene_, ("WheelSet" + number).c_str(), bogie, at);
        for (const auto& [side_name, x] :
             {std::pair{"WheelLeft", -0.5f * kGauge_m}, {"WheelRight", 0.5f * kGauge_m}}) {
          AddMesh(scene_, side_name, wheel_set, kWheelMesh, {x, 0.0f, 0.0f},
                  {kWheelWidth_m, 2.0f * r, 2.0f * r}, kSteel);
        }
        // The two lists are filled in step, so that entry i of one belongs to the same axle as
        // entry i of the other.
        turner._WheelColliders.emplace_back(&wheel);
        turner._Wheels.emplace_back(&wheel_set);
      }
    }
    return car;
  }

  void AddHeadLamps(SceneObject& engine, std::vector<Light*>& lights) {
    const Vec2 spot = HeadLampSpot(model_.kind, model_.engine_length_m);
    for (const auto& [name, x] :
         {std::pair{"HeadLampLeft", -kHeadLampOut_m}, {"HeadLampRight", kHeadLampOut_m}}) {
      // HeadLampSpot's result is a height in x and a place along the engine in y, which is why
      // they go into y and z here.
      SceneObject& lamp = AddPoint(scene_, name, engine, {x, spot.x, spot.y});
      Light& light = lamp.AddComponent<Light>(LightKind::kPoint);
      light.SetColor(kLampLight);
      light.SetIntensity(2.0f);
      light.SetRange(40.0f);
      lights.push_back(&light);
      // The lens has its own emissive colour, so it looks lit by itself; the light component
      // lights what is around it.
      AddMesh(scene_, "Lens", lamp, kHeadLampMesh, Vec3(0.0f), {0.32f, 0.32f, 0.1f}, kLampGlow,
              kLampGlow);
    }
  }

  void DressEngine(SceneObject& engine, std::vector<Light*>& lights) {
    // These meshes were registered for this very model, so they need no scaling, and white leaves
    // their colours as they are.
    AddMesh(scene_, "Body", engine, bodies_.engine.c_str(), Vec3(0.0f), Vec3(1.0f), kWhite);
    AddMesh(scene_, "CabFrame", engine, bodies_.cab.c_str(), Vec3(0.0f), Vec3(1.0f), kWhite);
    AddHeadLamps(engine, lights);
  }

  void DressCar(SceneObject& car, std::vector<Light*>& lights,
                game::TrainMovementScript& movement) {
    AddMesh(scene_, "Body", car, bodies_.car.c_str(), Vec3(0.0f), Vec3(1.0f), kWhite);

    // Two leaves a side that part along the car and step out when they open.
    const float door_y = kFloor_m + 0.5f * kDoorLeaf_m.y;
    // Half the leaf's thickness out from the car's side, so that its inner face is flush with it.
    // Along the car the leaves are centred half a width either side of z 0, so they meet in the
    // middle: leaves 0.7 m wide sit at +0.35 and -0.35.
    const float door_x = kCarHalfWidth_m + 0.5f * kDoorLeaf_m.x;
    const float leaf_z = 0.5f * kDoorLeaf_m.z;
    auto door = [&](const char* name, float x, float z) {
      SceneObject& leaf = AddPoint(scene_, name, car, {x, door_y, z});
      leaf.SetLocalScale(kDoorLeaf_m);
      leaf.AddComponent<MeshRenderer>(kDoorMesh, Material{model_.colors.trim, "", kNoGlow});
      return Ref<SceneObject>(&leaf);
    };
    game::Doors doors;
    // L is -x and R is +x, F is towards the engine and B away from it. The names must agree with
    // the slots, since the script moves each leaf by its slot.
    doors._DoorLF = door("DoorLF", -door_x, leaf_z);
    doors._DoorLB = door("DoorLB", -door_x, -leaf_z);
    doors._DoorRF = door("DoorRF", door_x, leaf_z);
    doors._DoorRB = door("DoorRB", door_x, -leaf_z);
    // Each car adds one entry to the doors and to both lists of door points, and the engine adds
    // none, so index 0 in all three is the first car behind the engine.
    movement._CompartmentDoors.push_back(doors);
    const float point_x = kCarHalfWidth_m + kDoorPointOut_m;
    movement._LeftSideDoorPoints.emplace_back(
        &AddPoint(scene_, "DoorPointLeft", car, {-point_x, kPlatformHeight_m, 0.0f}));
    movement._RightSideDoorPoints.emplace_back(
        &AddPoint(scene_, "DoorPointRight", car, {point_x, kPlatformHeight_m, 0.0f}));

    Light& cabin = AddPoint(scene_, "CabinLight", car, {0.0f, 3.5f, 0.0f})
                       .AddComponent<Light>(LightKind::kPoint);
    cabin.SetColor(kCabinLight);
    cabin.SetIntensity(0.8f);
    cabin.SetRange(8.0f);
    // Through car.lights, Build puts the cabin lights into the same _TrainLights list as the head
    // lamps.
    lights.push_back(&cabin);
  }

  // Camera anchors, all on the engine so that they go where it goes.
  void AddAnchors(SceneObject& engine) {
    const float l = model_.engine_length_m;
    const DriverCab cab = DriverCabOf(model_.kind, l);
    AddPoint(scene_, "DriverView", engine, cab.eye_m + Vec3(0.0f, 0.0f, 1.0f));
    // Ahead of the engine, so that the orbit, ten metres behind and three and a half above,
    // looks over the engine's front at the line, not down on its roof or tender.
    AddPoint(scene_, "FreeHandDriverView", engine, {0.0f, 2.5f, 0.5f * l + 3.0f});

    // Ahead and to the right, high enough to see the whole train.
    const float train = TrainLength();
    // The camera's distance and height grow with the train, so a longer one still fits. For a
    // train of 58 m with a 20 m engine the middle is at z 10 - 29 = -19, and the camera at x 39, y
    // 15.44, z 22.
    const Vec3 middle{0.0f, 2.0f, 0.5f * l - 0.5f * train};
    const Vec3 full_view{0.5f * train + 10.0f, 0.18f * train + 5.0f, 0.5f * l + 12.0f};
    AddPoint(scene_, "TrainFullView", engine, full_view, Facing(full_view, middle));

    // From the platform, looking at the first car's doors.
    const Vec3 doors{0.0f, 2.2f,
                     -(0.5f * l + RailConsist::kDefaultCouplingGap_m + 0.5f * model_.car_length_m)};
    for (const auto& [name, side] :
         {std::pair{"StationViewLeft", -1.0f}, {"StationViewRight", 1.0f}}) {
      const Vec3 at{15.0f * side, 6.0f, doors.z + 9.0f};
      // Both points are in the engine's frame, so the rotation is local and turns with the engine.
      AddPoint(scene_, name, engine, at, Facing(at, doors));
    }
  }

  Scene& scene_;
  const TrainModel& model_;
  TrainBodyMeshes bodies_;
};

}  // namespace

// The builder lasts only for this call, so the model need not be kept afterwards on its account.
SceneObject& BuildTrainModel(Scene& scene, const TrainModel& model, SceneObject* parent) {
  return TrainBuilder(scene, model).Build(parent);
}

}  // namespace sw
