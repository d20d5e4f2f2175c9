// One physics step of a 5 km level: a 10-car train (40 wheel bodies, all with boxes) driven at
// speed over a winding route dense with 2,000 trigger volumes over the track and 5,000 solid
// boxes beside it. PhysicsStep times PhysicsWorld::Step alone, with range(0) more 10-car trains
// parked along the route (as a level's AI trains wait for their start); FrameWithOneStep times
// a whole headless frame, the engine's hooks over the ~8,000 scene objects included.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rail_consist.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"

namespace sw {
namespace {

// Lays a route of joined track segments, sets trigger and solid boxes along it, and drives a train
// over it while physics steps or whole frames are timed. Level builds everything in its
// constructor, so the timed loops hold just Drive, which pushes the wheels, and then one step or
// frame. Its raw pointers refer to objects made through its own engine. Drive returns the train to
// the start once its front is on the last segment.
constexpr float kRoute_m = 5000.0f;
constexpr int kTriggers = 2000;
constexpr int kSolids = 5000;
constexpr int kCars = 10;

// Counts the trigger volumes the engine car enters, to show the scene is doing its work.
class EnterCounter : public Behaviour<EnterCounter> {
 public:
  void OnTriggerEnter(Collider&) override { ++enters; }
  int64_t enters = 0;
};

struct Level {
  Engine engine;
  std::vector<TrackSegment*> segments;
  RailConsist* consist = nullptr;
  EnterCounter* counter = nullptr;
  std::vector<Body*> wheels;

  explicit Level(int parked = 0) {
    // The order matters: dressing and sidings sample the finished route through At, and Restart
    // needs consist to be set.
    BuildRoute();
    DressRoute();
    consist = &BuildTrain(true);
    // Parked trains divide the route evenly and keep off both ends: 19 of them stand at 250 m, 500
    // m and so on to 4,750 m.
    for (int i = 0; i < parked; ++i)
      BuildTrain(false).PlaceOnTrack(Siding(kRoute_m * static_cast<float>(i + 1) / (parked + 1)),
                                     10.0f);
    Restart();
    engine.Physics().Step(Clock::kPhysicsStep_s);  // files every collider
  }

  void BuildRoute() {
    TrackPose pose;
    float laid = 0.0f;
    for (int i = 0; laid < kRoute_m; ++i) {
      // Arcs turn right at i = 1, 5, 9 and left at i = 3, 7, 11, so the route winds instead of
      // circling back on itself.
      const TrackPiece piece =
          i % 2 == 0
              ? StraightTrack(pose, 300.0f)
              : ArcTrack(pose, 800.0f, 20.0f, i % 4 == 1 ? TurnSide::kRight : TurnSide::kLeft);
      TrackSegment& segment =
          TrackSegment::Build(engine.CreateObject("Track" + std::to_string(i)), piece.points);
      if (!segments.empty()) TrackSegment::Connect(*segments.back(), segment);
      segments.push_back(&segment);
      laid += segment.Length();
      pose = piece.end;
    }
  }

  // Samples the route at `distance_m` from its start.
  TrackPoint At(float distance_m) const {
    // Takes off each segment's length until the rest fits: with a first segment of 300 m, 350 m is
    // 50 m into the second. A distance past the end gives the route's last point.
    for (TrackSegment* segment : segments) {
      if (distance_m <= segment->Length()) return segment->PointAt(distance_m);
      distance_m -= segment->Length();
    }
    return segments.back()->PointAt(segments.back()->Length());
  }

  // A short straight beside the route, `distance_m` along it, for a parked train.
  TrackSegment& Siding(float distance_m) {
    const TrackPoint p = At(distance_m);
    TrackPose pose;
    pose.position = p.position + glm::normalize(glm::cross(kUp, p.tangent)) * 14.0f;
    pose.heading = glm::normalize(Vec3(p.tangent.x, 0.0f, p.tangent.z));
    return TrackSegment::Build(engine.CreateObject("Siding"), StraightTrack(pose, 150.0f).points);
  }

  void DressRoute() {
    for (int i = 0; i < kTriggers; ++i) {
      // The half step centres each zone in its share of the route: 2.5 m apart, the first at 1.25
      // m.
      const TrackPoint p = At(kRoute_m * (static_cast<float>(i) + 0.5f) / kTriggers);
      SceneObject& zone = engine.CreateObject("Zone");
      zone.SetPositionAndRotation(p.position, glm::quatLookAtLH(p.tangent, kUp));
      zone.AddComponent<Collider>(Vec3(5, 4, 1), Vec3(0, 2, 0), true);
    }
    for (int i = 0; i < kSolids; ++i) {
      const TrackPoint p = At(kRoute_m * (static_cast<float>(i) + 0.5f) / kSolids);
      const Vec3 side = glm::normalize(glm::cross(kUp, p.tangent));
      // Sides alternate while the distance cycles through 6, 10 and so on to 30 m: i = 9 is odd
      // and 9 % 7 = 2, which gives -14 m.
      const float offset = (i % 2 == 0 ? 1.0f : -1.0f) * (6.0f + static_cast<float>(i % 7) * 4.0f);
      SceneObject& prop = engine.CreateObject("Prop");
      prop.SetPosition(p.position + side * offset);
      prop.AddComponent<Collider>(Vec3(1.5f, 6.0f, 1.5f), Vec3(0, 3, 0));
    }
  }

  RailConsist& BuildTrain(bool driven) {
    SceneObject& root = engine.CreateObject("Train");
    std::vector<std::pair<Body*, CarLayout>> cars;
    for (int i = 0; i < kCars; ++i) {
      SceneObject& car = engine.CreateObject("Car", &root);
      Body& body = car.AddComponent<Body>(20000.0f);
      car.AddComponent<Collider>(Vec3(2.8f, 3.5f, 11.8f), Vec3(0, 2.25f, 0));
      CarLayout layout;
      for (int b = 0; b < 2; ++b) {
        SceneObject& bogie = engine.CreateObject("Bogie", &car);
        bogie.SetLocalPosition({0, 0.5f, b == 0 ? 4.0f : -4.0f});
        (b == 0 ? layout.front_bogie : layout.rear_bogie) = &bogie;
        for (int w = 0; w < 2; ++w) {
          SceneObject& wheel = engine.CreateObject("Wheel", &bogie);
          // With the bogies at 4 and -4 m, the wheels sit 5, 3, -3 and -5 m from the car's middle.
          wheel.SetLocalPosition({0, 0, w == 0 ? 1.0f : -1.0f});
          Body& wheel_body = wheel.AddComponent<Body>(500.0f);
          // The 0.5 m radius times the 60 rad/s cap below gives 30 m/s, the speed Restart sets.
          wheel_body.SetWheelRadius(0.5f);
          wheel_body.SetMaxAngularVelocity(60.0f);  // 30 m/s
          wheel.AddComponent<Collider>(Vec3(0.2f, 1.0f, 1.0f));
          // Drive pushes what is in this list, so parked trains get no torque.
          if (driven) wheels.push_back(&wheel_body);
        }
      }
      if (driven && i == 0) counter = &car.AddComponent<EnterCounter>();
      cars.emplace_back(&body, layout);
    }
    RailConsist& train = root.AddComponent<RailConsist>();
    for (auto& [body, layout] : cars)
      train.AddCar(*body, layout);
    return train;
  }

  void Restart() {
    consist->PlaceOnTrack(*segments.front(), 200.0f);
    consist->SetSpeed(30.0f);
  }

  void Drive() {
    for (Body* wheel : wheels)
      wheel->AddRelativeTorque({2000.0f, 0, 0});
    if (consist->FrontSegment() == segments.back()) Restart();
  }
};

void PhysicsStep(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    level.Drive();
    level.engine.Physics().Step(Clock::kPhysicsStep_s);
  }
  state.SetLabel(std::to_string(state.range(0) + 1) + " trains, 2,000 triggers, 5,000 solid boxes");
  // The total is divided by the iterations; it also holds any enters from the step in Level's
  // constructor.
  state.counters["engine_enters_per_step"] = benchmark::Counter(
      static_cast<double>(level.counter->enters), benchmark::Counter::kAvgIterations);
  state.counters["speed_mps"] = level.consist->Speed();
}
// 0 and 19 parked trains make 1 and 20 in all, or 40 and 800 wheel bodies.
BENCHMARK(PhysicsStep)->Arg(0)->Arg(19)->Unit(benchmark::kMicrosecond);

void FrameWithOneStep(benchmark::State& state) {
  Level level;
  // A frame as long as the physics step makes each frame run one step.
  HeadlessBackend backend(level.engine, Clock::kPhysicsStep_s);
  for (auto _ : state) {
    level.Drive();
    backend.RunFrames(1);
  }
}
BENCHMARK(FrameWithOneStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sw
