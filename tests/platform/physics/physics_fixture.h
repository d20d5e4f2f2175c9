#pragma once
// Small physics scenes built in code: straight and curved track, a train of cars on bogies
// with wheel bodies, and components that push wheels and record physics events.

#include <string>
#include <vector>

#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rail_consist.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {

// Writes "<label>enter:<other>", "<label>exit:<other>" and "<label>contact:<other>".
class PhysicsRecorder : public Behaviour<PhysicsRecorder> {
 public:
  PhysicsRecorder(Journal* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void OnTriggerEnter(Collider& other) override { Note("enter:", other); }
  void OnTriggerExit(Collider& other) override { Note("exit:", other); }
  void OnContact(const Contact& contact) override {
    Note("contact:", *contact.other);
    contacts.push_back(
        {nullptr, nullptr, contact.points, contact.normal, contact.relative_velocity});
  }
  std::vector<Contact> contacts;  // without the pointers, which are good for the call only

 private:
  void Note(const char* what, Collider& other) {
    journal_->push_back(label_ + what + other.Object().Name());
  }
  Journal* journal_;
  std::string label_;
};

// Adds a relative torque about the axle to each wheel every step, as a driver would.
class WheelDriver : public Behaviour<WheelDriver> {
 public:
  void OnStep() override {
    for (const Ref<Body>& wheel : wheels) {
      if (Body* w = wheel.Get()) w->AddRelativeTorque({torque_nm, 0.0f, 0.0f});
    }
  }
  std::vector<Ref<Body>> wheels;
  float torque_nm = 0.0f;
};

struct Train {
  SceneObject* root = nullptr;
  RailConsist* consist = nullptr;
  WheelDriver* driver = nullptr;
  std::vector<Body*> cars;
  std::vector<Body*> wheels;  // four per car, front bogie first
};

struct TrainSpec {
  int cars = 3;
  float car_mass_kg = 1000.0f;
  float wheel_mass_kg = 100.0f;
  float wheel_radius_m = 0.5f;
  float max_angular_velocity = 100.0f;  // rad/s: no cap in these scenes unless asked
  bool driven_first_car_only = true;
};

struct PhysicsFixture : EngineFixture {
  // Cars are 12 m over their ends with bogies at +-4 m; their boxes stop 0.1 m short of the
  // ends, so coupled cars never touch.
  static constexpr float kCarHalfLength_m = 6.0f;
  static constexpr float kBoxHalfLength_m = 5.9f;

  PhysicsFixture() { backend.SetFrameLength(Clock::kPhysicsStep_s); }  // one step a frame
  PhysicsWorld& World() { return engine.Physics(); }
  void Steps(int count) { backend.RunFrames(count); }

  TrackSegment& Track(const std::string& name, const TrackPiece& piece) {
    return TrackSegment::Build(Make(name), piece.points);
  }

  Train MakeTrain(const TrainSpec& spec = {}) {
    Train train;
    std::vector<CarLayout> layouts;
    train.root = &Make("Train");
    for (int i = 0; i < spec.cars; ++i) {
      SceneObject& car = Make("Car" + std::to_string(i), train.root);
      car.SetLocalPosition({0.0f, 0.0f, -13.0f * static_cast<float>(i)});
      Body& body = car.AddComponent<Body>(spec.car_mass_kg);
      car.AddComponent<Collider>(Vec3(2.8f, 3.5f, 2.0f * kBoxHalfLength_m), Vec3(0, 2.25f, 0));
      train.cars.push_back(&body);
      CarLayout layout;
      for (int b = 0; b < 2; ++b) {
        SceneObject& bogie = Make("Bogie" + std::to_string(i) + (b == 0 ? "F" : "R"), &car);
        bogie.SetLocalPosition({0.0f, 0.5f, b == 0 ? 4.0f : -4.0f});
        (b == 0 ? layout.front_bogie : layout.rear_bogie) = &bogie;
        for (int w = 0; w < 2; ++w) {
          SceneObject& wheel = Make("Wheel", &bogie);
          wheel.SetLocalPosition({0.0f, 0.0f, w == 0 ? 1.0f : -1.0f});
          Body& wheel_body = wheel.AddComponent<Body>(spec.wheel_mass_kg);
          wheel_body.SetWheelRadius(spec.wheel_radius_m);
          wheel_body.SetMaxAngularVelocity(spec.max_angular_velocity);
          train.wheels.push_back(&wheel_body);
        }
      }
      layouts.push_back(layout);
    }
    train.consist = &train.root->AddComponent<RailConsist>();
    for (size_t i = 0; i < train.cars.size(); ++i) {
      train.consist->AddCar(*train.cars[i], layouts[i]);
    }
    train.driver = &train.root->AddComponent<WheelDriver>();
    const size_t driven = spec.driven_first_car_only ? 4 : train.wheels.size();
    for (size_t i = 0; i < driven; ++i)
      train.driver->wheels.emplace_back(train.wheels[i]);
    return train;
  }

  // How far `position` lies from the line of `segment`.
  static float OffTrack(const TrackSegment& segment, Vec3 position) {
    return glm::distance(segment.PointAt(segment.NearestDistance(position)).position, position);
  }
};

}  // namespace sw::test
