/*
 * Puts an engine and one car into a scene as still mesh objects under a single root.
 * BuildDisplayTrain registers the shared and the model's own meshes, then hands the returned body
 * mesh names to AddCar, once per vehicle. AddCar hangs the body and two bogies on a car object,
 * using AddMesh for whatever is drawn.
 */
#include "content/trains/train_display.h"

#include <string>

#include "content/trains/train_layout.h"
#include "content/trains/train_meshes.h"
#include "platform/core/scene.h"
#include "platform/physics/rail_consist.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kSteel{0.56f, 0.57f, 0.6f, 1.0f};
constexpr Vec4 kRunningGear{0.16f, 0.16f, 0.17f, 1.0f};

SceneObject& AddMesh(Scene& scene, const char* name, SceneObject& parent, const std::string& mesh,
                     Vec3 at, Vec3 size, Vec4 color) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.SetLocalPosition(at);
  object.SetLocalScale(size);
  object.AddComponent<MeshRenderer>(mesh, Material{color, "", Vec4(0.0f, 0.0f, 0.0f, 1.0f)});
  return object;
}

void AddCar(Scene& scene, SceneObject& root, const char* name, const std::string& body_mesh,
            const TrainModel& model, float length_m, float centre_z) {
  SceneObject& car = scene.CreateObject(name, &root);
  car.SetLocalPosition({0.0f, 0.0f, centre_z});
  AddMesh(scene, "Body", car, body_mesh, Vec3(0.0f), Vec3(1.0f), kWhite);
  const float r = model.wheel_radius_m;
  // A 12 m vehicle gets its bogies at z = 3.4 and -3.4; a length under twice the inset would swap
  // front and rear.
  const float bogie_m = 0.5f * length_m - kBogieInset_m;
  for (const auto& [bogie_name, z] : {std::pair{"FrontBogie", bogie_m}, {"RearBogie", -bogie_m}}) {
    SceneObject& bogie = scene.CreateObject(bogie_name, &car);
    bogie.SetLocalPosition({0.0f, 0.0f, z});
    AddMesh(scene, "BogieFrame", bogie, kBogieFrameMesh, {0.0f, r, 0.0f}, Vec3(1.0f), kRunningGear);
    for (const float axle_z : {kAxleHalfSpacing_m, -kAxleHalfSpacing_m}) {
      for (const float x : {-0.5f * kGauge_m, 0.5f * kGauge_m}) {
        // The wheel mesh is a unit disc about x, so x scales to the width and y and z to the
        // diameter; centred at height r, it just touches the rails.
        AddMesh(scene, "Wheel", bogie, kWheelMesh, {x, r, axle_z},
                {kWheelWidth_m, 2.0f * r, 2.0f * r}, kSteel);
      }
    }
  }
}

}  // namespace

SceneObject& BuildDisplayTrain(Scene& scene, const TrainModel& model, SceneObject* parent) {
  RegisterTrainMeshes();
  const TrainBodyMeshes bodies = RegisterTrainBodyMeshes(model);
  SceneObject& root = scene.CreateObject(model.name, parent);
  AddCar(scene, root, "Engine", bodies.engine, model, model.engine_length_m, 0.0f);
  // Centre to centre: half the engine, the gap, half the car, negative because the car trails.
  const float car_z = -(0.5f * model.engine_length_m + RailConsist::kDefaultCouplingGap_m +
                        0.5f * model.car_length_m);
  AddCar(scene, root, "Car1", bodies.car, model, model.car_length_m, car_z);
  return root;
}

// Counts the whole car, unlike the centre distance above, plus the buffers that stick out behind
// it; the result is positive.
float DisplayTrainRearReach_m(const TrainModel& model) {
  return 0.5f * model.engine_length_m + RailConsist::kDefaultCouplingGap_m + model.car_length_m +
         kBufferReach_m;
}

}  // namespace sw
