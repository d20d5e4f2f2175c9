/*
 * Puts moving traffic into a level: queues of cars at a crossing and trains on tracks of their
 * own. In both cases the vehicles are placed first, then given waypoints and a mover, and the
 * mover is handed to a TrainAIEnableOnTrigger on the level's route, which sets it going. An AI
 * train is the ordinary train model with its controls stripped; it stays inactive from
 * BuildTrainModel until BuildAiTrain has placed and wired it, and that order has to be kept.
 */
#include "content/scenes/traffic_builder.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/scenes/level_objects.h"
#include "content/scenes/scene_meshes.h"
#include "content/scenes/theme_style.h"
#include "content/scenes/track_builder.h"
#include "content/trains/train_builder.h"
#include "game/traffic/ai_way_point_movement.h"
#include "game/traffic/ho_move.h"
#include "game/traffic/path_manager.h"
#include "game/traffic/train_ai.h"
#include "game/traffic/train_ai_enable_on_trigger.h"
#include "game/traffic/waypoint_manager.h"
#include "game/train/train_collision_handler.h"
#include "game/train/train_movement_script.h"
#include "game/train/train_wheels.h"
#include "game/train/train_wheels_script.h"
#include "game/train/trigger_properties_for_train.h"
#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/rail_consist.h"
#include "platform/physics/track_shapes.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

using game::eTRIGGER_STATE;

constexpr char kTraffic[] = "Traffic";
constexpr char kCarStart[] = "CarStart";
constexpr char kCarPrefix[] = "Car_";
constexpr char kCarPaths[] = "CarPaths";
constexpr char kCarPathPrefix[] = "CarPath_";
constexpr char kCarBody[] = "CarBody";
constexpr char kWaypointPrefix[] = "Waypoint_";
constexpr char kAiTrainPrefix[] = "AITrain_";
constexpr char kTrack[] = "Track";
constexpr char kPath[] = "Path";
constexpr char kStartVolume[] = "StartVolume";
constexpr char kRoadBlockersAi[] = "RoadBlockers_Ai";
constexpr char kAiCarPrefix[] = "AI";
// The cameras find the player's train by these anchors' names.
constexpr std::array<const char*, 5> kCameraAnchors{
    "DriverView", "FreeHandDriverView", "TrainFullView", "StationViewLeft", "StationViewRight"};

constexpr float kCarMass_kg = 1200.0f;
constexpr std::array<Vec4, 5> kCarColors{
    Vec4(0.75f, 0.12f, 0.1f, 1.0f), Vec4(0.15f, 0.3f, 0.7f, 1.0f), Vec4(0.9f, 0.75f, 0.2f, 1.0f),
    Vec4(0.85f, 0.85f, 0.88f, 1.0f), Vec4(0.2f, 0.45f, 0.25f, 1.0f)};
const Vec4 kBlockerColor(0.75f, 0.15f, 0.1f, 1.0f);
constexpr Vec3 kBlockerSize_m{4.0f, 2.0f, 1.0f};
// The last car's rear stands this far along the track from its start.
constexpr float kTrainStandsFrom_m = 1.0f;

// A value other than kLoop or kPingPong becomes none.
game::hoMove::LoopType LoopOf(TrafficLoop loop) {
  switch (loop) {
    case TrafficLoop::kLoop:
      return game::hoMove::LoopType::loop;
    case TrafficLoop::kPingPong:
      return game::hoMove::LoopType::pingPong;
    default:
      return game::hoMove::LoopType::none;
  }
}

// The objects are children of `parent`, numbered from 0, and the returned list keeps the order of
// `points`, which is the order of travel for the movers that take it.
std::vector<Ref<SceneObject>> MakeWaypoints(SceneObject& parent, const std::vector<Vec3>& points) {
  std::vector<Ref<SceneObject>> waypoints;
  for (size_t i = 0; i < points.size(); ++i) {
    SceneObject& point =
        parent.GetScene().CreateObject(kWaypointPrefix + std::to_string(i), &parent);
    point.SetPosition(points[i]);
    waypoints.emplace_back(&point);
  }
  return waypoints;
}

// The returned component names no mover yet. The caller has to fill in the slot that fits its
// mover: _CarsAIScript, _TrainAIScript or TrainAi.
game::TrainAIEnableOnTrigger& MakeStartVolume(SceneObject& parent, const char* name,
                                              const RoutePose& pose, eTRIGGER_STATE kind) {
  return MakeVolume(parent, name, pose, kVolumeDepth_m, kind)
      .Object()
      .AddComponent<game::TrainAIEnableOnTrigger>();
}

// Takes the player's controls off a train built by BuildTrainModel: what is left is its looks,
// its colliders and its bodies, which stay on a consist for a physics train and are otherwise
// kinematic (the wheels go). A physics train keeps its collision handlers, with no engine among
// them, so that a road blocker stops it. The cars' names take a prefix and the camera anchors go,
// so that nothing that looks the player's train up by name finds this one. Returns the engine's
// wheels.
std::vector<Ref<Body>> StripControls(SceneObject& root, bool physics) {
  // The script and the consist are used without a check, so `root` must come straight from
  // BuildTrainModel, which adds both.
  root.GetComponent<game::TrainMovementScript>()->Destroy();
  if (!physics) root.GetComponent<RailConsist>()->Destroy();
  for (const char* anchor : kCameraAnchors) {
    // BuildTrainModel hangs its camera anchors on the engine, its first child, so the other cars
    // need no search.
    if (SceneObject* object = root.Children().front()->FindChild(anchor)) object->Destroy();
  }
  std::vector<Ref<Body>> engine_wheels;
  for (SceneObject* car : root.Children()) {
    // "Engine" becomes "AIEngine" and "Car1" becomes "AICar1".
    car->SetName(kAiCarPrefix + car->Name());
    car->SetTag(kObstacleTag);
    if (auto* handler = car->GetComponent<game::TrainCollisionHandler>()) {
      handler->IsEngine = false;
      if (!physics) handler->Destroy();
    }
    // Without a consist nothing holds the car on the rails, so its body turns kinematic and
    // follows the mover. TrainWheels goes too, because the wheels it refers to are destroyed
    // below.
    if (!physics) {
      car->GetComponent<game::TrainWheels>()->Destroy();
      car->GetComponent<Body>()->SetKinematic(true);
    }
    for (game::TrainWheelsScript* script :
         car->GetComponentsInChildren<game::TrainWheelsScript>(true))
      script->Destroy();
    for (Body* body : car->GetComponentsInChildren<Body>(true)) {
      // The builder gives a radius to wheel bodies only, so this passes over the car's own body.
      if (body->WheelRadius() <= 0.0f) continue;
      if (!physics) {
        body->Destroy();
      } else if (car == root.Children().front()) {
        // Only the first car's wheels are collected, two axles on each of two bogies, so four in
        // all. For a train that is not physics driven the list stays empty.
        engine_wheels.emplace_back(body);
      }
    }
  }
  return engine_wheels;
}

}  // namespace

// The crossing must have road_traffic, which is read without a check. The cars of both directions
// share one start volume, and each gets a path of its own.
void BuildRoadTraffic(SceneObject& crossing_group, const LevelCrossingEvent& crossing,
                      const CrossingLayout& layout, const RouteGeometry& geometry) {
  const RoadTraffic& traffic = *crossing.road_traffic;
  Scene& scene = crossing_group.GetScene();
  SceneObject& group = scene.CreateObject(kTraffic, &crossing_group);
  auto& start = MakeStartVolume(group, kCarStart, geometry.PoseAt(crossing.TrafficStartAt_m()),
                                eTRIGGER_STATE::AICarStart);
  SceneObject& paths = scene.CreateObject(kCarPaths, &group);
  std::array<size_t, 2> queued{0, 0};  // from the left, from the right
  for (size_t i = 0; i < traffic.cars.size(); ++i) {
    const RoadCar& car = traffic.cars[i];
    const bool from_left = car.from == Side::kLeft;
    const size_t place = queued[from_left ? 0 : 1]++;
    // Cars from one side are listed front to back. With three of them, `place` runs 0, 1, 2 and
    // `behind` 2, 1, 0: the first starts nearest the crossing and parks farthest along, leaving
    // room for the others. The two add up to the count less one, so start and end lie equally far
    // apart for each car of a side. This relies on CountFrom counting the same cars as this loop.
    const size_t behind = traffic.CountFrom(car.from) - 1 - place;
    const float heading_deg = layout.road_heading_deg + (from_left ? 0.0f : 180.0f);
    const Vec3 ahead = HeadingDirection(heading_deg);
    // A quarter of the road's width to the right of the car's own heading is the middle of its
    // lane: 1.5 m on a 6 m road. The heading is turned by 180 degrees for cars from the right, so
    // the two directions get opposite lanes.
    const Vec3 lane = RightOfHeading(heading_deg) * (0.25f * crossing.road_width_m);
    const Vec3 road_start = from_left ? layout.road_left_end : layout.road_right_end;
    const Vec3 road_end = from_left ? layout.road_right_end : layout.road_left_end;
    // Positions are car centres, so half a length keeps the outermost car within the road's end.
    const float half = 0.5f * RoadCar::kLength_m;
    const std::vector<Vec3> points{
        road_start + ahead * (half + RoadCar::kSpacing_m * static_cast<float>(behind)) + lane,
        layout.centre + lane,
        road_end - ahead * (half + RoadCar::kSpacing_m * static_cast<float>(place)) + lane};

    const std::string number = std::to_string(i + 1);
    // Named after the crossing too: the scene's path registry holds every crossing's paths.
    SceneObject& path_object =
        scene.CreateObject(crossing_group.Name() + "_" + kCarPathPrefix + number, &paths);
    auto& path = path_object.AddComponent<game::PathManager>();
    path.waypoints = MakeWaypoints(path_object, points);

    SceneObject& object = scene.CreateObject(kCarPrefix + number, &group);
    object.SetPosition(points.front());
    object.SetRotation(EulerDegrees({0.0f, heading_deg, 0.0f}));
    object.SetTag(kObstacleTag);
    object.AddComponent<Body>(kCarMass_kg).SetKinematic(true);
    AddSolidBox(object, {RoadCar::kWidth_m, RoadCar::kHeight_m, RoadCar::kLength_m});
    // The scale that sizes the mesh sits on a child, so the object with the collider, whose box is
    // already in metres, stays unscaled.
    SceneObject& body = scene.CreateObject(kCarBody, &object);
    body.SetLocalScale({RoadCar::kWidth_m, RoadCar::kHeight_m, RoadCar::kLength_m});
    // The colours repeat after five cars, so the sixth looks like the first.
    body.AddComponent<MeshRenderer>(kCarMesh, Paint(kCarColors[i % kCarColors.size()]));

    auto& mover = object.AddComponent<game::hoMove>();
    mover.pathContainer = &path;
    mover.pathtype = PathCurve::kStraight;
    mover.orientToPath = true;
    mover.timeValue = game::hoMove::TimeValue::speed;
    // With timeValue set to speed this is a velocity and not the duration of the run.
    mover.speed = car.speed_mps;
    mover.looptype = LoopOf(car.loop);
    mover.delaytime = car.delay_s;
    start._CarsAIScript.emplace_back(&mover);
  }
  // Made last, so that it finds every path when its level is switched on.
  paths.AddComponent<game::WaypointManager>();
}

// Two lines are in play: `geometry` is the level's route and serves only to place the start volume
// at train.at_m, while the train stands and runs on `track`, made from its own entry. Distances
// such as engine_at_m are measured along `track`.
SceneObject& BuildAiTrain(SceneObject& parent, const AiTrainEvent& train, int number,
                          const RouteGeometry& geometry, std::span<const TrainModel> looks,
                          LevelMeshes* meshes, std::vector<Vec3>& track_points) {
  Scene& scene = parent.GetScene();
  SceneObject& group = scene.CreateObject(kAiTrainPrefix + std::to_string(number), &parent);
  const RouteGeometry track(train.track);
  LayTrack(scene.CreateObject(kTrack, &group), train.track, track, meshes, false);
  for (const RoutePose& pose : track.Sample(kStraightSpacing_m))
    track_points.push_back(pose.position);

  // A negative look turns into a huge index in the cast and so also takes the default model. The
  // model is a copy, so setting its car count leaves the table as it was.
  TrainModel model = static_cast<size_t>(train.look) < looks.size()
                         ? looks[static_cast<size_t>(train.look)]
                         : TrainModel{};
  model.car_count = train.cars;
  SceneObject& root = BuildTrainModel(scene, model, &group);
  const bool physics = train.mover == AiTrainMover::kPhysics;
  const std::vector<Ref<Body>> engine_wheels = StripControls(root, physics);

  // The engine stands where the whole train fits behind it; each car on the track under it.
  const SceneObject& last = *root.Children().back();
  const float last_half_m =
      0.5f * (root.ChildCount() > 1 ? model.car_length_m : model.engine_length_m);
  // The engine's centre is at local z 0 and the cars' are negative. With the last centre at -40
  // and a car 18 m long, the engine goes to 1 + 9 + 40 = 50 m, which leaves the last car's rear at
  // 50 - 40 - 9 = 1 m. The result is capped at the track's length.
  const float engine_at_m =
      std::min(track.Length_m(), kTrainStandsFrom_m + last_half_m - last.LocalPosition().z);
  const RoutePose engine_pose = track.PoseAt(engine_at_m);
  root.SetPosition(engine_pose.position + kUp * kRailTop_m);
  root.SetRotation(EulerDegrees({0.0f, engine_pose.heading_deg, 0.0f}));
  // The root is placed first, since moving it afterwards would carry the cars off the track. Each
  // car's local z is its offset from the engine in the straight train and must be read before
  // SetPosition replaces it; the car then takes the height and heading of the track at that
  // distance.
  for (SceneObject* car : root.Children()) {
    const RoutePose pose = track.PoseAt(engine_at_m + car->LocalPosition().z);
    car->SetPosition(pose.position + kUp * kRailTop_m);
    car->SetRotation(EulerDegrees({0.0f, pose.heading_deg, 0.0f}));
  }

  std::vector<Vec3> points{engine_pose.position + kUp * kRailTop_m};
  for (const RoutePose& pose : track.Sample(kAiWaypointSpacing_m)) {
    // The engine's own place is the first point, so samples behind it or less than half a spacing
    // ahead are left out. With the engine at 47 m, a sample at 50 is dropped and one at 60 kept,
    // which avoids a tiny first leg.
    if (pose.distance_m > engine_at_m + 0.5f * kAiWaypointSpacing_m)
      points.push_back(pose.position + kUp * kRailTop_m);
  }
  SceneObject& path_object = scene.CreateObject(kPath, &group);
  const std::vector<Ref<SceneObject>> waypoints = MakeWaypoints(path_object, points);

  const RoutePose start_pose = geometry.PoseAt(train.at_m);
  switch (train.mover) {
    case AiTrainMover::kWaypoints: {
      auto& start = MakeStartVolume(group, kStartVolume, start_pose, eTRIGGER_STATE::AITrainStart);
      // This mover sits on the root, so the cars keep the places relative to each other that they
      // were given above.
      auto& mover = root.AddComponent<game::AIWayPointMovement>();
      mover._WayPoints = waypoints;
      mover.mf_Speed = train.speed_mps;
      mover.mb_IsOrientToPath = true;
      start._TrainAIScript = &mover;
      break;
    }
    case AiTrainMover::kPath: {
      auto& start = MakeStartVolume(group, kStartVolume, start_pose, eTRIGGER_STATE::AITrainStart);
      auto& path = path_object.AddComponent<game::PathManager>();
      path.waypoints = waypoints;
      // Each car runs the same path at the same speed, so the gaps hold. The engine already stands
      // on the first waypoint; the cars behind must first travel up to it.
      for (SceneObject* car : root.Children()) {
        const bool engine = car == root.Children().front();
        auto& mover = car->AddComponent<game::hoMove>();
        mover.pathContainer = &path;
        mover.moveToPath = !engine;  // from its place behind the engine onto the path
        mover.orientToPath = true;
        mover.timeValue = game::hoMove::TimeValue::speed;
        mover.speed = train.speed_mps;
        mover.looptype = game::hoMove::LoopType::none;
        mover.Isengine = engine;
        start._CarsAIScript.emplace_back(&mover);
      }
      break;
    }
    case AiTrainMover::kPhysics: {
      auto& start =
          MakeStartVolume(group, kStartVolume, start_pose, eTRIGGER_STATE::AICurveTrigger);
      auto& drive = root.AddComponent<game::Train_ai>();
      drive._WheelRigidBodys = engine_wheels;
      drive._iConstantForMoveVelocity = train.torque_nm;
      // Switched off before the root becomes active, so that the train does not drive away before
      // its volume fires.
      drive.SetEnabled(false);
      start.TrainAi = &drive;
      // Its wheels turn no faster than its speed allows.
      for (Body* wheel : root.GetComponentsInChildren<Body>(true)) {
        // Angular limit is speed over radius: 10 m/s on a 0.5 m wheel gives 20 rad/s. It covers
        // the wheels of all the cars, not just the driven ones.
        if (wheel->WheelRadius() > 0.0f)
          wheel->SetMaxAngularVelocity(train.speed_mps / wheel->WheelRadius());
      }
      const RoutePose end = track.PoseAt(track.Length_m() - kAiBlockerBeforeEnd_m);
      SceneObject& blocker = MakeAt(group, kRoadBlockersAi, end, 0.0f, kRailTop_m);
      // Turned by half a circle from the track's heading, to face the train that comes up to it.
      blocker.SetRotation(EulerDegrees({0.0f, end.heading_deg + 180.0f, 0.0f}));
      blocker.AddComponent<MeshRenderer>(kBufferStopMesh, Paint(kBlockerColor));
      AddSolidBox(blocker, kBlockerSize_m);
      break;
    }
  }
  // Comes last, so that the components first wake with the controls gone, the cars on the track
  // and the mover set up.
  root.SetActive(true);
  return group;
}

}  // namespace sw
