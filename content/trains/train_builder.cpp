#include "content/trains/train_builder.h"

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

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

constexpr float kHalfWidth_m = 0.5f * kCarWidth_m;
constexpr float kBodyBottom_m = 1.0f;
constexpr float kBodyTop_m = 3.9f;
constexpr float kRoof_m = 0.3f;
constexpr float kFloor_m = 1.15f;
constexpr float kGauge_m = 1.435f;
constexpr float kWheelWidth_m = 0.14f;
// Bogie centres this far in from the car's ends; axles this far either side of the centre.
constexpr float kBogieInset_m = 2.6f;
constexpr float kAxleHalfSpacing_m = 1.1f;
constexpr Vec3 kDoorLeaf_m{0.06f, 2.1f, 0.65f};
// Door points stand this far out from the car's side, on the platform.
constexpr float kDoorPointOut_m = 1.2f;
// The car's collider reaches from just above the rails to its roof.
constexpr float kColliderBottom_m = 0.3f;

constexpr Vec4 kGlass{0.14f, 0.2f, 0.28f, 1.0f};
constexpr Vec4 kSteel{0.56f, 0.57f, 0.6f, 1.0f};
constexpr Vec4 kRunningGear{0.16f, 0.16f, 0.17f, 1.0f};
constexpr Vec4 kCoal{0.06f, 0.06f, 0.06f, 1.0f};
constexpr Vec4 kSolarCells{0.1f, 0.16f, 0.4f, 1.0f};
constexpr Vec4 kNoGlow{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vec4 kLampGlow{1.0f, 0.93f, 0.75f, 1.0f};
constexpr Vec3 kLampLight{1.0f, 0.93f, 0.75f};
constexpr Vec3 kCabinLight{1.0f, 0.9f, 0.7f};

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

SceneObject& AddPoint(Scene& scene, const char* name, SceneObject& parent, Vec3 position,
                      Quat rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f)) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.SetLocalPosition(position);
  object.SetLocalRotation(rotation);
  return object;
}

struct CarParts {
  SceneObject* object = nullptr;
  Body* body = nullptr;
  game::TrainCollisionHandler* handler = nullptr;
  std::vector<Body*> wheels;  // front bogie first, front axle first
  std::vector<Light*> lights;
};

class TrainBuilder {
 public:
  TrainBuilder(Scene& scene, const TrainModel& model) : scene_(scene), model_(model) {}

  SceneObject& Build(SceneObject* parent) {
    SceneObject& root = scene_.CreateObject(model_.name, parent);
    // Inactive while it is made, so that no hook sees half a train.
    root.SetActive(false);
    RailConsist& consist = root.AddComponent<RailConsist>();
    auto& movement = root.AddComponent<game::TrainMovementScript>();

    float front_z = 0.5f * model_.engine_length_m;
    for (int i = 0; i < model_.car_count; ++i) {
      const bool engine = i == 0;
      const float length = engine ? model_.engine_length_m : model_.car_length_m;
      const float centre_z = front_z - 0.5f * length;
      CarParts car = AddCar(root, engine ? "Engine" : "Car" + std::to_string(i), centre_z, length,
                            engine ? model_.engine_mass_kg : model_.car_mass_kg);
      car.handler->IsEngine = engine;
      if (engine) {
        DressEngine(*car.object, car.lights);
        AddAnchors(*car.object);
        movement._EngineRigidBody = car.body;
        movement._scrEngineColliderScript = car.handler;
        for (Body* wheel : car.wheels)
          movement._WheelRigidBodys.emplace_back(wheel);
      } else {
        DressCar(*car.object, car.lights, movement);
      }
      for (Light* light : car.lights)
        movement._TrainLights.emplace_back(light);
      movement._rigidBodiesToRemoveConsrtrain.emplace_back(car.body);

      const float bogie_m = 0.5f * length - kBogieInset_m;
      CarLayout layout;
      layout.front_bogie_m = bogie_m;
      layout.rear_bogie_m = -bogie_m;
      layout.front_m = layout.rear_m = 0.5f * length;
      layout.front_bogie = car.object->FindChild("FrontBogie");
      layout.rear_bogie = car.object->FindChild("RearBogie");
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
  float TrainLength() const {
    return model_.engine_length_m + static_cast<float>(model_.car_count - 1) *
                                        (RailConsist::kDefaultCouplingGap_m + model_.car_length_m);
  }

  CarParts AddCar(SceneObject& root, const std::string& name, float centre_z, float length,
                  float mass_kg) {
    CarParts car;
    car.object = &scene_.CreateObject(name, &root);
    car.object->SetLocalPosition({0.0f, 0.0f, centre_z});
    car.body = &car.object->AddComponent<Body>(mass_kg);
    // Upright should it ever run free; a crash releases these.
    car.body->SetConstraints(BodyConstraints::kFreezeRotationX | BodyConstraints::kFreezeRotationZ);
    const float height = kBodyTop_m + kRoof_m - kColliderBottom_m;
    car.object->AddComponent<Collider>(Vec3(kCarWidth_m, height, length),
                                       Vec3(0.0f, kColliderBottom_m + 0.5f * height, 0.0f));
    car.handler = &car.object->AddComponent<game::TrainCollisionHandler>();
    auto& turner = car.object->AddComponent<game::TrainWheels>();

    const float bogie_m = 0.5f * length - kBogieInset_m;
    for (const auto& [bogie_name, z] :
         {std::pair{"FrontBogie", bogie_m}, {"RearBogie", -bogie_m}}) {
      SceneObject& bogie = AddPoint(scene_, bogie_name, *car.object, {0.0f, 0.0f, z});
      const float r = model_.wheel_radius_m;
      AddMesh(scene_, "BogieFrame", bogie, "bogie_frame", {0.0f, r + 0.05f, 0.0f},
              {kGauge_m + 0.6f, 0.3f, 2.0f * kAxleHalfSpacing_m + 0.8f}, kRunningGear);
      for (int axle = 0; axle < 2; ++axle) {
        const Vec3 at{0.0f, r, axle == 0 ? kAxleHalfSpacing_m : -kAxleHalfSpacing_m};
        const std::string number = std::to_string(axle);
        SceneObject& wheel = AddPoint(scene_, ("Wheel" + number).c_str(), bogie, at);
        Body& wheel_body = wheel.AddComponent<Body>(model_.wheel_mass_kg);
        wheel_body.SetWheelRadius(r);
        wheel.AddComponent<game::TrainWheelsScript>();
        car.wheels.push_back(&wheel_body);

        SceneObject& wheel_set = AddPoint(scene_, ("WheelSet" + number).c_str(), bogie, at);
        for (const auto& [side_name, x] :
             {std::pair{"WheelLeft", -0.5f * kGauge_m}, {"WheelRight", 0.5f * kGauge_m}}) {
          AddMesh(scene_, side_name, wheel_set, "wheel", {x, 0.0f, 0.0f},
                  {kWheelWidth_m, 2.0f * r, 2.0f * r}, kSteel);
        }
        turner._WheelColliders.emplace_back(&wheel);
        turner._Wheels.emplace_back(&wheel_set);
      }
    }
    return car;
  }

  void AddHeadLamps(SceneObject& engine, float height, std::vector<Light*>& lights) {
    const float front = 0.5f * model_.engine_length_m + 0.05f;
    for (const auto& [name, x] : {std::pair{"HeadLampLeft", -0.9f}, {"HeadLampRight", 0.9f}}) {
      SceneObject& lamp = AddPoint(scene_, name, engine, {x, height, front});
      Light& light = lamp.AddComponent<Light>(LightKind::kPoint);
      light.SetColor(kLampLight);
      light.SetIntensity(2.0f);
      light.SetRange(40.0f);
      lights.push_back(&light);
      AddMesh(scene_, "Lens", lamp, "head_lamp", Vec3(0.0f), {0.32f, 0.32f, 0.1f}, kLampGlow,
              kLampGlow);
    }
  }

  void DressEngine(SceneObject& engine, std::vector<Light*>& lights) {
    const float l = model_.engine_length_m;
    const TrainColors& c = model_.colors;
    const float front = 0.5f * l;
    AddMesh(scene_, "BufferBeam", engine, "buffer_beam", {0.0f, 1.2f, front - 0.1f},
            {kCarWidth_m, 0.5f, 0.2f}, c.trim);
    AddMesh(scene_, "RearBeam", engine, "buffer_beam", {0.0f, 1.2f, 0.1f - front},
            {kCarWidth_m, 0.5f, 0.2f}, c.trim);
    if (model_.kind == TrainKind::kSteam || model_.kind == TrainKind::kCoal) {
      // Boiler ahead, cab behind it, bunker at the back.
      AddMesh(scene_, "Frame", engine, "loco_frame", {0.0f, 1.2f, 0.0f},
              {kCarWidth_m - 0.1f, 0.35f, l - 0.4f}, kRunningGear);
      AddMesh(scene_, "Boiler", engine, "loco_steam_boiler", {0.0f, 2.45f, 0.12f * l},
              {1.9f, 1.9f, 0.6f * l}, c.body);
      AddMesh(scene_, "Chimney", engine, "loco_chimney", {0.0f, 3.75f, 0.36f * l},
              {0.55f, 0.9f, 0.55f}, kRunningGear);
      AddMesh(scene_, "Cab", engine, "loco_cab", {0.0f, 2.65f, -0.28f * l},
              {kCarWidth_m - 0.1f, 2.7f, 0.2f * l}, c.body);
      AddMesh(scene_, "CabRoof", engine, "car_roof", {0.0f, 4.1f, -0.28f * l},
              {kCarWidth_m, 0.2f, 0.24f * l}, c.roof);
      AddMesh(scene_, "Bunker", engine, "loco_tender", {0.0f, 2.2f, -0.44f * l},
              {kCarWidth_m - 0.2f, 1.9f, 0.12f * l}, c.body);
      if (model_.kind == TrainKind::kCoal) {
        AddMesh(scene_, "CoalLoad", engine, "coal_load", {0.0f, 3.3f, -0.44f * l},
                {kCarWidth_m - 0.5f, 0.5f, 0.11f * l}, kCoal);
      } else {
        AddMesh(scene_, "SteamDome", engine, "loco_dome", {0.0f, 3.55f, 0.1f * l},
                {0.7f, 0.5f, 0.7f}, c.trim);
      }
      AddHeadLamps(engine, 1.7f, lights);
      return;
    }
    // A box cab at each end.
    const float body_height = kBodyTop_m - kBodyBottom_m;
    AddMesh(scene_, "Body", engine, "loco_electric_body",
            {0.0f, kBodyBottom_m + 0.5f * body_height, 0.0f}, {kCarWidth_m, body_height, l - 0.4f},
            c.body);
    AddMesh(scene_, "Roof", engine, "car_roof", {0.0f, kBodyTop_m + 0.5f * kRoof_m, 0.0f},
            {kCarWidth_m - 0.1f, kRoof_m, l - 0.6f}, c.roof);
    AddMesh(scene_, "Stripe", engine, "stripe", {0.0f, 1.6f, 0.0f},
            {kCarWidth_m + 0.04f, 0.25f, l - 0.3f}, c.trim);
    AddMesh(scene_, "WindscreenFront", engine, "car_windows", {0.0f, 3.1f, 0.5f * l - 0.18f},
            {kCarWidth_m - 0.4f, 0.9f, 0.05f}, kGlass);
    AddMesh(scene_, "WindscreenRear", engine, "car_windows", {0.0f, 3.1f, 0.18f - 0.5f * l},
            {kCarWidth_m - 0.4f, 0.9f, 0.05f}, kGlass);
    if (model_.kind == TrainKind::kElectric) {
      AddMesh(scene_, "Pantograph", engine, "pantograph", {0.0f, 4.5f, 0.15f * l},
              {1.6f, 0.6f, 2.2f}, kRunningGear);
    } else {
      AddMesh(scene_, "SolarPanels", engine, "solar_panel",
              {0.0f, kBodyTop_m + kRoof_m + 0.05f, 0.0f}, {kCarWidth_m - 0.3f, 0.08f, l - 1.6f},
              kSolarCells);
    }
    AddHeadLamps(engine, 1.9f, lights);
  }

  void DressCar(SceneObject& car, std::vector<Light*>& lights,
                game::TrainMovementScript& movement) {
    const float l = model_.car_length_m;
    const TrainColors& c = model_.colors;
    const float body_height = kBodyTop_m - kBodyBottom_m;
    AddMesh(scene_, "Body", car, "car_body", {0.0f, kBodyBottom_m + 0.5f * body_height, 0.0f},
            {kCarWidth_m, body_height, l - 0.3f}, c.body);
    AddMesh(scene_, "Roof", car, "car_roof", {0.0f, kBodyTop_m + 0.5f * kRoof_m, 0.0f},
            {kCarWidth_m - 0.1f, kRoof_m, l - 0.5f}, c.roof);
    AddMesh(scene_, "Stripe", car, "stripe", {0.0f, 1.5f, 0.0f},
            {kCarWidth_m + 0.04f, 0.2f, l - 0.3f}, c.trim);
    // Windows either side of the doors in the middle.
    for (const auto& [name, x] :
         {std::pair{"WindowsLeft", -kHalfWidth_m}, {"WindowsRight", kHalfWidth_m}}) {
      AddMesh(scene_, name, car, "car_windows", {x, 3.0f, 0.0f}, {0.04f, 0.8f, l - 3.5f}, kGlass);
    }

    // Two leaves a side that part along the car and step out when they open.
    const float door_y = kFloor_m + 0.5f * kDoorLeaf_m.y;
    const float door_x = kHalfWidth_m + 0.5f * kDoorLeaf_m.x;
    const float leaf_z = 0.5f * kDoorLeaf_m.z;
    auto door = [&](const char* name, float x, float z) {
      SceneObject& leaf = AddPoint(scene_, name, car, {x, door_y, z});
      leaf.SetLocalScale(kDoorLeaf_m);
      leaf.AddComponent<MeshRenderer>("door", Material{c.trim, "", kNoGlow});
      return Ref<SceneObject>(&leaf);
    };
    game::Doors doors;
    doors._DoorLF = door("DoorLF", -door_x, leaf_z);
    doors._DoorLB = door("DoorLB", -door_x, -leaf_z);
    doors._DoorRF = door("DoorRF", door_x, leaf_z);
    doors._DoorRB = door("DoorRB", door_x, -leaf_z);
    movement._CompartmentDoors.push_back(doors);
    const float point_x = kHalfWidth_m + kDoorPointOut_m;
    movement._LeftSideDoorPoints.emplace_back(
        &AddPoint(scene_, "DoorPointLeft", car, {-point_x, kPlatformHeight_m, 0.0f}));
    movement._RightSideDoorPoints.emplace_back(
        &AddPoint(scene_, "DoorPointRight", car, {point_x, kPlatformHeight_m, 0.0f}));

    Light& cabin = AddPoint(scene_, "CabinLight", car, {0.0f, 3.5f, 0.0f})
                       .AddComponent<Light>(LightKind::kPoint);
    cabin.SetColor(kCabinLight);
    cabin.SetIntensity(0.8f);
    cabin.SetRange(8.0f);
    lights.push_back(&cabin);
  }

  // Camera anchors, all on the engine so that they go where it goes.
  void AddAnchors(SceneObject& engine) {
    const float l = model_.engine_length_m;
    const bool steam = model_.kind == TrainKind::kSteam || model_.kind == TrainKind::kCoal;
    // A steam driver looks out past the boiler from the right of the cab; the others sit at
    // the front window.
    AddPoint(scene_, "DriverView", engine,
             steam ? Vec3(1.0f, 3.3f, -0.22f * l) : Vec3(0.0f, 3.1f, 0.5f * l - 1.2f));
    AddPoint(scene_, "FreeHandDriverView", engine, {0.0f, 2.0f, 0.0f});

    // Ahead and to the right, high enough to see the whole train.
    const float train = TrainLength();
    const Vec3 middle{0.0f, 2.0f, 0.5f * l - 0.5f * train};
    const Vec3 full_view{0.5f * train + 10.0f, 0.18f * train + 5.0f, 0.5f * l + 12.0f};
    AddPoint(scene_, "TrainFullView", engine, full_view, Facing(full_view, middle));

    // From the platform, looking at the first car's doors.
    const Vec3 doors{0.0f, 2.2f,
                     -(0.5f * l + RailConsist::kDefaultCouplingGap_m + 0.5f * model_.car_length_m)};
    for (const auto& [name, side] :
         {std::pair{"StationViewLeft", -1.0f}, {"StationViewRight", 1.0f}}) {
      const Vec3 at{15.0f * side, 6.0f, doors.z + 9.0f};
      AddPoint(scene_, name, engine, at, Facing(at, doors));
    }
  }

  Scene& scene_;
  const TrainModel& model_;
};

}  // namespace

SceneObject& BuildTrainModel(Scene& scene, const TrainModel& model, SceneObject* parent) {
  return TrainBuilder(scene, model).Build(parent);
}

}  // namespace sw
