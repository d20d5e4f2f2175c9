// What a level's junctions, road traffic and AI trains do once built, in small levels of their
// own: a junction left alone keeps the train on its current track and one switched sends it the
// other way, each line ending at a buffer that is a crash; crossing traffic drives over the
// track and parks clear of the barriers; AI trains stand on their track and run it to its end.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/level/crossing_layout.h"
#include "content/level/level_loader.h"
#include "content/level/route_geometry.h"
#include "content/scenes/level_library.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/traffic/ho_move.h"
#include "game/traffic/path_manager.h"
#include "game/traffic/train_ai_enable_on_trigger.h"
#include "game/train/train_collision_handler.h"
#include "game/train/train_movement_script.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/rail_consist.h"
#include "platform/ui/slider.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

using game::GlobalVariables;
using nlohmann::json;

constexpr int kLevel = 10;

// A straight kilometre and a half with a limit and a station near its end; `events` join it.
json LevelWith(std::vector<json> events,
               json pieces = json::array({{{"straight", {{"length_m", 1500}}}}})) {
  json doc = {{"format", "steelway-level"},
              {"version", 3},
              {"theme", "DesertTheme2_New"},
              {"level_data",
               {{"mi_Level", kLevel},
                {"mf_TimeInSec", {300}},
                {"_iMaximumRewards", 100},
                {"_iMaximumXPToGainForRewards", 100}}},
              {"route", {{"pieces", pieces}}},
              {"events", json::array({{{"at_m", 20}, {"speed_limit", {{"limit", 180}}}}})}};
  for (json& event : events)
    doc["events"].push_back(std::move(event));
  doc["events"].push_back({{"at_m", 1350}, {"station", {{"zone_length_m", 50}, {"side", "left"}}}});
  return doc;
}

class TrackObjects : public ThemeSceneFixture {
 protected:
  void Load(const json& doc) {
    const LevelLoadResult result = ParseLevel(doc.dump(), "fixture.json");
    ASSERT_TRUE(result.level) << (result.errors.empty() ? "" : result.errors.front().Text());
    level_ = *result.level;
    library_.Put(level_, "fixture.json");
    LoadLevel(kLevel, library_);
    root_ = engine.Find("Level" + std::to_string(kLevel));
    ASSERT_NE(root_, nullptr);
  }

  SceneObject* Find(const std::string& path) const { return root_->FindChild(path); }

  // Full throttle until the level ends, with the direction slider held at `swipe` once the
  // engine has passed `swipe_from_z` (the route runs along +z from the origin).
  void DriveFlatOut(float swipe = 0.0f, float swipe_from_z = 0.0f) {
    GlobalVariables::i_CurrentTrainSelected = 9;
    for (int frame = 0; frame < 120 * 60; ++frame) {
      backend.RunFrames(1);
      auto* manager = game::GamePlayManager::Instance.Get();
      auto* train = game::TrainMovementScript::Instance.Get();
      if (!manager || !train || !manager->_gAccelSlider) continue;
      const eGAME_STATE state = GlobalVariables::mGameState;
      if (state == game::eGAME_STATE::LevelFailed || state == game::eGAME_STATE::LevelComplete)
        return;
      manager->_gAccelSlider->SetValue(1.0f);
      if (game::TrainMovementScript::InfreezeState) manager->OnAccelSliderClick();
      const bool past = train->_EngineRigidBody->Object().Position().z > swipe_from_z;
      manager->_gDirectionChangeSlider->SetValue(past ? swipe : 0.0f);
    }
  }

  Vec3 CrashPoint() const {
    const SceneObject* point = engine.Find("LevelFailedCameraView");
    EXPECT_NE(point, nullptr);
    return point ? point->Position() : Vec3(0.0f);
  }

  using eGAME_STATE = game::eGAME_STATE;
  LevelDefinition level_;
  LevelLibrary library_;
  SceneObject* root_ = nullptr;
};

// The route leaves the straight-on line to the right at 300 m.
json JunctionLevel(bool must_switch, json track) {
  json pieces = json::array({{{"straight", {{"length_m", 300}}}},
                             {{"arc", {{"radius_m", 400}, {"angle_deg", 30}, {"turn", "right"}}}},
                             {{"straight", {{"length_m", 1000}}}}});
  if (!must_switch) pieces = json::array({{{"straight", {{"length_m", 1500}}}}});
  return LevelWith(
      {{{"at_m", 300},
        {"junction",
         {{"side", "right"}, {"switch", must_switch}, {"track", {{"pieces", track}}}}}}},
      pieces);
}

TEST_F(TrackObjects, LeftAloneAJunctionToTakeRunsTheTrainIntoTheBufferStraightOn) {
  Load(JunctionLevel(true, json::array({{{"straight", {{"length_m", 150}}}}})));
  DriveFlatOut();
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  const Vec3 crash = CrashPoint();
  EXPECT_NEAR(crash.x, 0.0f, 2.0f);
  EXPECT_NEAR(crash.z, 300.0f + 150.0f - 5.0f, 4.0f);
}

TEST_F(TrackObjects, SwipingAtATrapJunctionTakesTheTrainIntoItsBranch) {
  Load(JunctionLevel(
      false, json::array({{{"arc", {{"radius_m", 300}, {"angle_deg", 20}, {"turn", "right"}}}},
                          {{"straight", {{"length_m", 100}}}}})));
  DriveFlatOut(1.0f, 200.0f);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  // The branch's buffer, beside the route to the right.
  const Route branch =
      RouteFrom(RouteGeometry(level_.route).PoseAt(300.0f), level_.junctions[0].track);
  const RouteGeometry geometry(branch);
  const Vec3 buffer = geometry.PoseAt(geometry.Length_m() - 5.0f).position;
  EXPECT_GT(buffer.x, 20.0f);
  EXPECT_LT(glm::distance(CrashPoint() * Vec3(1, 0, 1), buffer * Vec3(1, 0, 1)), 4.0f);
}

TEST_F(TrackObjects, CrossingTrafficDrivesOverTheTrackAndParksClearOfTheBarriers) {
  json crossing = {{"at_m", 600},
                   {"level_crossing",
                    {{"angle_deg", 70},
                     {"road_traffic",
                      {{"cars",
                        {{{"from", "left"}, {"speed_mps", 10}},
                         {{"from", "left"}, {"speed_mps", 10}, {"delay_s", 1.5}},
                         {{"from", "right"}, {"speed_mps", 8}}}}}}}}};
  Load(LevelWith({crossing}));
  const LevelCrossingEvent& event = level_.crossings.front();
  const CrossingLayout layout = LayOutCrossing(RouteGeometry(level_.route), event);
  const Vec3 along = HeadingDirection(layout.road_heading_deg);
  const auto from_centre = [&](const SceneObject& car) {
    return glm::dot(car.Position() - layout.centre, along);
  };
  std::vector<SceneObject*> cars;
  for (int i = 1; i <= 3; ++i) {
    cars.push_back(Find("Crossing_1/Traffic/Car_" + std::to_string(i)));
    ASSERT_NE(cars.back(), nullptr);
    EXPECT_TRUE(cars.back()->CompareTag("Obstacle"));
    const auto* body = cars.back()->GetComponent<Body>();
    EXPECT_TRUE(body && body->IsKinematic());
  }
  // Queued on the left, the first nearer the track; the right-hand car at its own end.
  EXPECT_NEAR(from_centre(*cars[1]) - from_centre(*cars[0]), -RoadCar::kSpacing_m, 0.01f);
  EXPECT_LT(from_centre(*cars[0]), -event.BarrierDistance_m());
  EXPECT_GT(from_centre(*cars[2]), event.BarrierDistance_m());

  auto* start = Find("Crossing_1/Traffic/CarStart")->GetComponent<game::TrainAIEnableOnTrigger>();
  ASSERT_NE(start, nullptr);
  start->OnTriggerToEnableAIMovement();
  float passed_m = 0.0f;  // how near the middle car came to the track's centre line
  float nearest_m = 1e9f;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    backend.RunFrames(1);
    nearest_m = std::min(nearest_m, std::abs(from_centre(*cars[0])));
    passed_m = std::max(passed_m, from_centre(*cars[1]));
  }
  EXPECT_LT(nearest_m, 1.0f);
  // Parked on the far side in order, clear of the barrier, on the lane they drove.
  EXPECT_GT(from_centre(*cars[0]), event.BarrierDistance_m());
  EXPECT_NEAR(from_centre(*cars[0]) - from_centre(*cars[1]), RoadCar::kSpacing_m, 0.05f);
  EXPECT_LT(from_centre(*cars[2]), -event.BarrierDistance_m());
  EXPECT_NEAR(passed_m, from_centre(*cars[1]), 0.05f) << "it parked where it went furthest";
  const Vec3 kerb = RightOfHeading(layout.road_heading_deg);
  EXPECT_NEAR(glm::dot(cars[0]->Position() - layout.centre, kerb), 0.25f * event.road_width_m,
              0.05f);
  EXPECT_NEAR(glm::dot(cars[2]->Position() - layout.centre, kerb), -0.25f * event.road_width_m,
              0.05f);
}

json AiTrainEvent(const std::string& mover) {
  return {{"at_m", 100},
          {"ai_train",
           {{"mover", mover},
            {"track",
             {{"start", {{"position", {20, 0, 0}}}},
              {"pieces", {{{"straight", {{"length_m", 400}}}}}}}},
            {"cars", 3},
            {"speed_mps", 12},
            {"torque_nm", 20000}}}};
}

// The cars of the AI train in `group`, engine first.
std::vector<SceneObject*> AiCars(const SceneObject& group) {
  for (SceneObject* child : group.Children()) {
    if (child->ChildCount() > 0 && child->Child(0)->Name() == "AIEngine") return child->Children();
  }
  return {};
}

class AiTrainMovers : public TrackObjects, public ::testing::WithParamInterface<std::string> {};

TEST_P(AiTrainMovers, StandOnTheirTrackAndRunItToItsEnd) {
  Load(LevelWith({AiTrainEvent(GetParam())}));
  const SceneObject* group = Find("AITrain_1");
  ASSERT_NE(group, nullptr);
  const std::vector<SceneObject*> cars = AiCars(*group);
  ASSERT_EQ(cars.size(), 3u);
  EXPECT_EQ(cars[1]->Name(), "AICar1");
  for (size_t i = 0; i < cars.size(); ++i) {
    EXPECT_TRUE(cars[i]->CompareTag("Obstacle"));
    EXPECT_NEAR(cars[i]->Position().x, 20.0f, 0.01f);
    if (i > 0) {
      EXPECT_LT(cars[i]->Position().z, cars[i - 1]->Position().z - 10.0f);
    }
    const auto* handler = cars[i]->GetComponent<game::TrainCollisionHandler>();
    EXPECT_TRUE(!handler || !handler->IsEngine) << "an AI car reacts to no volume";
  }
  EXPECT_GE(cars.back()->Position().z, 0.0f);
  // The player's train is the only one with controls, and the cameras' anchors are its own.
  backend.RunFor(0.5);
  ASSERT_NE(game::TrainMovementScript::Instance.Get(), nullptr);
  EXPECT_FALSE(engine.Find("DriverView")->IsChildOf(*group));

  GlobalVariables::mGameState = game::eGAME_STATE::GamePlay;  // the waypoint mover waits for it
  auto* start = Find("AITrain_1/StartVolume")->GetComponent<game::TrainAIEnableOnTrigger>();
  ASSERT_NE(start, nullptr);
  if (GetParam() == "physics") {
    start->OnTriggerMoveAi();
  } else {
    start->OnTriggerToEnableAIMovement();
  }
  backend.RunFor(60.0);
  const float gap_m = cars[0]->Position().z - cars[1]->Position().z;
  const float end_z = cars[0]->Position().z;
  backend.RunFor(2.0);
  EXPECT_NEAR(cars[0]->Position().z, end_z, 0.01f) << "it has stopped";
  EXPECT_NEAR(cars[0]->Position().x, 20.0f, 0.05f);
  if (GetParam() == "physics") {
    // Held by the road blocker before the track's end.
    EXPECT_GT(end_z, 400.0f - 30.0f);
    EXPECT_LT(end_z, 400.0f);
    EXPECT_TRUE(cars[0]->GetComponent<Body>()->IsKinematic());
  } else {
    EXPECT_NEAR(end_z, 400.0f, 1.0f);
    EXPECT_GT(gap_m, 10.0f);
    EXPECT_LT(gap_m, 20.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Movers, AiTrainMovers, ::testing::Values("path", "waypoints", "physics"));

}  // namespace
}  // namespace sw::test
