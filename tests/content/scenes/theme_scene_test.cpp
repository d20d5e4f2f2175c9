// Theme scenes built from the shipped levels: the level enabler leaves only the chosen level
// active, every name the gameplay start-up and the camera look up is there, the track is one
// chain along the route, and every volume stands across the track where its event says.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/level/crossing_layout.h"
#include "content/level/route_geometry.h"
#include "content/scenes/ground_grid.h"
#include "content/scenes/level_builder.h"
#include "game/audio/sound_controller.h"
#include "game/camera/camera_smooth_follow_with_rotation.h"
#include "game/camera/smooth_follow_cs.h"
#include "game/camera/train_static_camera.h"
#include "game/effects/station_point_animation.h"
#include "game/gameplay/character_anim_selector.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/level_enabler.h"
#include "game/traffic/ho_move.h"
#include "game/traffic/path_manager.h"
#include "game/traffic/train_ai_enable_on_trigger.h"
#include "game/traffic/waypoint_manager.h"
#include "game/train/on_trigger_functionalities.h"
#include "game/train/track_change_handler.h"
#include "game/train/train_movement_script.h"
#include "game/train/train_signal_controller.h"
#include "game/train/train_wheels_script.h"
#include "game/train/trigger_properties_for_train.h"
#include "game/train/trigger_texture_changes.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/track_segment.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_library.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

using game::eTRIGGER_STATE;
using game::TriggerPropertiesForTrain;

// What the gameplay controller, the level timer and the camera look up by name at start-up.
const char* const kStartUpNames[] = {"Accelerometer",
                                     "DirectionChangeSlider",
                                     "WarningText",
                                     "SpeedText",
                                     "MaxSpeedText",
                                     "XPGained",
                                     "Sound",
                                     "LevelComplete",
                                     "LevelFailed",
                                     "PausePopUp",
                                     "GamePlayUICanvas",
                                     "Star1",
                                     "Star2",
                                     "Star3",
                                     "LC_Star1",
                                     "LC_Star2",
                                     "LC_Star3",
                                     "LC_XP1",
                                     "LC_XP2",
                                     "LC_XP3",
                                     "LC_XPEarned",
                                     "LC_RewardEarned",
                                     "LC_LevleNo",
                                     "LF_LevelNo",
                                     "LF_Title",
                                     "CurrentLevel",
                                     "TimerText"};
// Looked up by name too, and each must be the chosen level's own.
const char* const kLevelNames[] = {"TrainPos", "LevelData", "Pos1", "Pos2", "Pos3"};
// The camera's anchors on the train that start-up spawns at "TrainPos".
const char* const kTrainAnchors[] = {"DriverView", "FreeHandDriverView", "TrainFullView",
                                     "StationViewLeft", "StationViewRight"};

// Projects the offset from the box's centre on each of its axes, so a turned box is tested as
// exactly as an upright one. The 1e-3 slack keeps points on a face inside despite float rounding:
// with a half extent of 1.6, an offset of 1.6005 is inside and 1.602 is not.
bool Contains(const OrientedBox& box, Vec3 point) {
  const Vec3 offset = point - box.center;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(glm::dot(offset, box.axes[axis])) > box.half_extents[axis] + 1e-3f) return false;
  }
  return true;
}

// Looks at direct children only and returns the first of that name, or null. The same name deeper
// down or under another level's root is not found, unlike with engine.Find, so a match also shows
// where the object hangs.
SceneObject* Child(const SceneObject& parent, const std::string& name) {
  for (SceneObject* child : parent.Children()) {
    if (child->Name() == name) return child;
  }
  return nullptr;
}

// Matches by prefix, so "Station_" takes in Station_1 and Station_12 alike. The children's order
// is kept, and the list is empty when nothing matches; a loop over it then checks nothing, so
// callers that need a match must ask for one.
std::vector<SceneObject*> ChildrenNamed(const SceneObject& parent, std::string_view prefix) {
  std::vector<SceneObject*> out;
  for (SceneObject* child : parent.Children()) {
    if (child->Name().starts_with(prefix)) out.push_back(child);
  }
  return out;
}

// One instance runs per level number. SetUp loads the level, and the checks then read it through
// level_ and root_. The checks are void methods because gtest's ASSERT macros return from the
// function they stand in, which ends that check but not the test.
class ShippedLevelScene : public ThemeSceneFixture, public ::testing::WithParamInterface<int> {
 public:
  // Each check of the loaded level, run one after another by the test below.
  void OnlyTheChosenLevelIsActiveAndEveryLookedUpNameIsThere();
  void TrackIsOneChainFromTrainPosAsLongAsTheRoute();
  void VolumesStandAcrossTheTrackAtTheirDistances();
  void HornZonesCrossingsAndPassengersStandWhereTheFileSays();
  void NothingSolidOrDrawnStandsInTheTrainsWay();
  void WindmillsStandClearOfTheLineAndTurn();
  void EveryRendererOfTheLevelNamesARegisteredMeshAndTexture();

 protected:
  // A fatal failure here keeps the test body from running, so the checks may use level_ and root_
  // without testing them for null.
  void SetUp() override {
    level_ = ShippedLevels().Find(GetParam());
    ASSERT_NE(level_, nullptr);
    LoadLevel(GetParam());
    root_ = engine.Find("Level" + std::to_string(GetParam()));
    ASSERT_NE(root_, nullptr);
  }

  // The volume named `name` under the level root: across the track at `at_m`, `depth_m` long.
  const TriggerPropertiesForTrain* ExpectVolume(const SceneObject& parent, const std::string& name,
                                                float at_m, float depth_m, eTRIGGER_STATE kind) {
    // Uses EXPECT throughout, since gtest's ASSERT macros do not compile in a function that
    // returns a value. A missing volume is recorded here and comes back as null, so callers assert
    // on the pointer before they read its fields.
    SceneObject* volume = Child(parent, name);
    EXPECT_NE(volume, nullptr) << name;
    if (!volume) return nullptr;
    const auto* collider = volume->GetComponent<Collider>();
    const auto* properties = volume->GetComponent<TriggerPropertiesForTrain>();
    EXPECT_TRUE(collider && collider->IsTrigger()) << name;
    EXPECT_TRUE(properties && properties->mTriggerState == kind) << name;
    // Without a collider there is no box to measure, and the failure is already recorded above.
    // The properties are still returned so that the caller can go on checking them.
    if (!collider) return properties;
    const RouteGeometry geometry(level_->route);
    const OrientedBox box = collider->WorldBox();
    // Samples the middle and 45% of the depth to either side, which leaves a margin at both ends:
    // a 1 m volume is tried at -0.45, 0 and 0.45 m, a 40 m zone at -18, 0 and 18 m. Each sample
    // takes its own pose from the route, so on a bend the box must hold the curved track and not
    // just its chord.
    for (float along : {-0.45f * depth_m, 0.0f, 0.45f * depth_m}) {
      const RoutePose pose = geometry.PoseAt(at_m + along);
      // Three places across the track and two heights at each sample make 18 points per volume.
      // Together they show that a train cannot pass beside, over or under the volume within that
      // width and height.
      for (float across : {-TrackSegment::kHalfWidth_m, 0.0f, TrackSegment::kHalfWidth_m}) {
        for (float up : {0.2f, 3.5f}) {
          EXPECT_TRUE(Contains(box, pose.position + pose.right * across + kUp * up))
              << name << " misses the track " << along << " m along, " << across << " m across, "
              << up << " m up";
        }
      }
    }
    return properties;
  }

  // Borrowed from the shipped library, a static that outlives every test.
  const LevelDefinition* level_ = nullptr;
  // Belongs to the scene that SetUp loaded. It is of no use once another level has been loaded in
  // its place.
  SceneObject* root_ = nullptr;
};

// Works in two stages: first it reads the scene as built, then it runs the level briefly and looks
// for the spawned train and its anchors. The built state has to be read before the run, because
// start-up changes it.
void ShippedLevelScene::OnlyTheChosenLevelIsActiveAndEveryLookedUpNameIsThere() {
  const auto* enabler = game::LevelEnabler::mee.Get();
  ASSERT_NE(enabler, nullptr);
  const auto theme_levels = ShippedLevels().LevelsOfTheme(level_->theme);
  ASSERT_EQ(enabler->levels_all.size(), theme_levels.size());
  // One comparison covers both directions: the chosen root must be active, and every other root in
  // the enabler's list must not be.
  for (const auto& level_root : enabler->levels_all) {
    ASSERT_TRUE(level_root);
    EXPECT_EQ(level_root->IsActiveInHierarchy(), level_root.Get() == root_) << level_root->Name();
  }
  for (const char* name : kStartUpNames)
    EXPECT_NE(engine.Find(name), nullptr) << name;
  // Being found is not enough here. Another level of the theme could answer to the same name, so
  // the object must also descend from the chosen level's root.
  for (const char* name : kLevelNames) {
    SceneObject* found = engine.Find(name);
    EXPECT_TRUE(found && found->IsChildOf(*root_)) << name;
  }
  const auto* data = engine.Find("LevelData")->GetComponent<game::LevelData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->mi_Level, GetParam());
  EXPECT_EQ(data->mf_TimeInSec, level_->level_data.mf_TimeInSec);
  // The component and the level file call this value by different names; both must hold the same
  // number.
  EXPECT_EQ(data->mi_XPRequired3, level_->level_data._iMaximumXPToGainForRewards);

  // The camera is reached through the enabler's own reference. The camera component and both
  // follow scripts must sit on that one object.
  SceneObject* camera = enabler->Camera_manager.Get();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->CompareTag("MainCamera"));
  EXPECT_NE(camera->GetComponent<Camera>(), nullptr);
  EXPECT_NE(camera->GetComponent<game::CameraSmoothFollowWithRotation>(), nullptr);
  EXPECT_NE(camera->GetComponent<game::SmoothFollowCs>(), nullptr);

  const auto* manager = game::GamePlayManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  // One entry per row of the train table. All of them must be inactive at this point, as the level
  // has not run yet and the train that drives is looked for only after the run below.
  EXPECT_EQ(manager->_DiffTrains.size(), ShippedTrains().size());
  for (const auto& model : manager->_DiffTrains)
    EXPECT_TRUE(model && !model->IsActiveInHierarchy());
  // The manager's three station lists run parallel to the level file's stations, so entry i of
  // each belongs to station i. An entry too many or too few would shift the zones, blockers and
  // characters against each other.
  const size_t stations = level_->stations.size();
  ASSERT_EQ(manager->_StationTrigger.size(), stations);
  ASSERT_EQ(manager->_StationRoadBlocker.size(), stations);
  EXPECT_EQ(manager->_StationCharacters.size(), stations);
  for (size_t i = 0; i < stations; ++i) {
    // GoAgain switches off the served zone's parent: that must be its station's trigger group.
    const Collider* zone = manager->_StationTrigger[i].Get();
    ASSERT_NE(zone, nullptr);
    const SceneObject* group = zone->Object().Parent();
    ASSERT_TRUE(group && group->Parent());
    // Object names count from 1 while the lists count from 0: entry 0 belongs to "Station_1".
    // Checking the name of the grandparent ties the list's order to the file's order.
    EXPECT_EQ(group->Parent()->Name(), "Station_" + std::to_string(i + 1));
    const SceneObject* blocker = manager->_StationRoadBlocker[i].Get();
    ASSERT_NE(blocker, nullptr);
    EXPECT_FALSE(blocker->IsChildOf(*group)) << "the blocker must outlast the trigger group";
  }

  // From here on the level runs. A fifth of a second is enough for start-up to spawn the train,
  // and the half metre allowed below leaves room for it to move a little in that time.
  backend.RunFor(0.2);
  const auto* train = game::TrainMovementScript::Instance.Get();
  ASSERT_NE(train, nullptr);
  EXPECT_LT(glm::distance(train->Object().Position(), engine.Find("TrainPos")->Position()), 0.5f);
  // These anchors hang on the spawned train, so they can be looked up only after the run. Being
  // its descendants shows that the names do not resolve to some other object.
  for (const char* name : kTrainAnchors) {
    const SceneObject* anchor = engine.Find(name);
    EXPECT_TRUE(anchor && anchor->IsChildOf(train->Object())) << name;
  }
}

// The route's segments are the track's, and at each junction the three after it, moved to the
// junction; its own line leaves the segment that ends at the junction point.
void ShippedLevelScene::TrackIsOneChainFromTrainPosAsLongAsTheRoute() {
  const SceneObject* track = Child(*root_, "Track");
  ASSERT_NE(track, nullptr);
  // Segments that were moved to a junction are no longer children of "Track", so both places are
  // pooled. The order in the pool does not matter, because the walk below follows the links
  // between segments.
  std::vector<const SceneObject*> groups{track};
  for (const SceneObject* junction : ChildrenNamed(*root_, "Junction_")) {
    ASSERT_NE(Child(*junction, "RouteTrack"), nullptr);
    groups.push_back(Child(*junction, "RouteTrack"));
  }
  std::vector<TrackSegment*> segments;
  for (const SceneObject* group : groups) {
    for (SceneObject* child : group->Children()) {
      if (auto* segment = child->GetComponent<TrackSegment>()) segments.push_back(segment);
    }
  }
  // Tells the two ways out of a junction apart: a segment in the pool continues the route, and one
  // outside it is a junction's own line.
  const auto on_route = [&](const TrackSegment* s) {
    return std::find(segments.begin(), segments.end(), s) != segments.end();
  };
  const Vec3 start = engine.Find("TrainPos")->Position();
  // The first segment begins within a millimetre of "TrainPos" and leads on to another. The
  // lead-in is ruled out by name because it lies behind the start and would add its length to the
  // route's.
  auto first = std::find_if(segments.begin(), segments.end(), [&](TrackSegment* s) {
    return glm::distance(s->Points().front(), start) < 1e-3f && !s->Next().empty() &&
           s->Object().Name() != "Track_LeadIn";
  });
  ASSERT_NE(first, segments.end());
  size_t walked = 0;
  size_t branches = 0;
  // Summed in double, so that adding up many float lengths does not gather rounding error.
  double length_m = 0.0;
  // Follows the on-route successor from segment to segment and ends at the one that has none. A
  // break in the links would end the walk early, which the segment count and the length after the
  // loop would both show.
  for (TrackSegment* s = *first; s;) {
    ++walked;
    length_m += s->Length();
    // At most two ways out: the next segment of the route and, at a junction, that junction's
    // line.
    ASSERT_LE(s->Next().size(), 2u);
    TrackSegment* next = nullptr;
    for (const Ref<TrackSegment>& joined : s->Next()) {
      // A junction's line is laid from its own pose on the route: kilometres out, in floats,
      // its ends land up to a couple of centimetres from the track's.
      EXPECT_LT(glm::distance(s->Points().back(), joined->Points().front()), 0.05f);
      if (on_route(joined.Get())) {
        next = joined.Get();
      } else {
        ++branches;
        EXPECT_EQ(joined->Object().Parent()->Name(), "Line");
      }
    }
    s = next;
  }
  // Fewer branches than junctions would mean a line that is not joined to the track, and more
  // would mean a link that the file does not ask for.
  EXPECT_EQ(branches, level_->junctions.size());
  // Rails are drawn from the points in world axes, so no segment of any track may stand turned.
  for (const TrackSegment* segment : root_->GetComponentsInChildren<TrackSegment>(true)) {
    // The absolute value is taken because a quaternion and its negative are the same rotation. The
    // tolerance is tight: a turn of one degree gives w = cos(0.5°), about 0.99996, which is 4e-5
    // off and fails.
    const Quat turn = segment->Object().Rotation();
    EXPECT_NEAR(std::abs(turn.w), 1.0f, 1e-5f) << segment->Object().Parent()->Name();
  }
  // Every segment but the lead-in behind the start is on the chain.
  EXPECT_EQ(walked + 1, segments.size());
  // Lengths along the rails: a slope is a little longer than its run in plan.
  const float plan_m = RouteGeometry(level_->route).Length_m();
  // The tolerance is a thousandth of the route, so 0.9 m on a route of 900 m. It has to cover the
  // extra length of slopes and nothing more.
  EXPECT_NEAR(length_m, plan_m, 0.001 * plan_m);
}

// Event i of each kind in the file must have an object numbered i + 1 in the scene. Its volumes
// are checked at the distances the event gives, and its components against the event's values and
// against each other. A kind that the level lacks is passed over, as its list is empty.
void ShippedLevelScene::VolumesStandAcrossTheTrackAtTheirDistances() {
  for (size_t i = 0; i < level_->speed_limits.size(); ++i) {
    const SpeedLimitEvent& limit = level_->speed_limits[i];
    const auto* properties = ExpectVolume(*root_, "SpeedLimit_" + std::to_string(i + 1), limit.at_m,
                                          1.0f, eTRIGGER_STATE::SpeedLimiter);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->SpeedLimit, limit.limit);
    const SceneObject* sign = Child(properties->Object(), "SpeedSign");
    ASSERT_NE(sign, nullptr);
    const auto* faces = sign->GetComponent<game::TriggerTextureChanges>();
    ASSERT_NE(faces, nullptr);
    // The sign must take its limit from this very volume. A link to another one would show the
    // driver a limit that does not apply here.
    EXPECT_EQ(faces->_scr.Get(), properties);
  }
  for (size_t i = 0; i < level_->stations.size(); ++i) {
    const StationEvent& station = level_->stations[i];
    const SceneObject* group = Child(*root_, "Station_" + std::to_string(i + 1));
    ASSERT_NE(group, nullptr);
    const SceneObject* triggers = Child(*group, "StationTriggers");
    ASSERT_NE(triggers, nullptr);
    // ExpectVolume measures from the middle, so a zone is handed over as its midpoint and length.
    // A zone from 500 to 540 m is checked around 520 m, at 502, 520 and 538 m.
    ExpectVolume(*triggers, "StationStop", 0.5f * (station.at_m + station.ZoneEnd_m()),
                 station.zone_length_m, eTRIGGER_STATE::StationStop);
    // A station has a single side trigger, and the file's side decides its kind. A swapped kind
    // would report the platform on the wrong side of the train.
    ExpectVolume(*triggers, "PlatformSide", station.SideTriggerAt_m(), 1.0f,
                 station.side == Side::kLeft ? eTRIGGER_STATE::LeftTrainStationTrigger
                                             : eTRIGGER_STATE::RightTrainStationTrigger);
    const SceneObject* blocker = Child(*group, "StationRoadBlocker");
    ASSERT_NE(blocker, nullptr);
    // This collider must be solid where the volumes above are triggers: a trigger would let the
    // train pass through the buffer stop.
    const Collider* solid = blocker->GetComponent<Collider>();
    ASSERT_TRUE(solid && !solid->IsTrigger());
    EXPECT_TRUE(blocker->CompareTag("Obstacle")) << "an overrun into the buffer stop is a crash";
    const RoutePose at = RouteGeometry(level_->route).PoseAt(station.BlockerAt_m());
    EXPECT_TRUE(Contains(solid->WorldBox(), at.position + kUp * 1.0f));
    // Where to stop: a board and a pulsing line across the track, at the zone's middle.
    const SceneObject* marker = Child(*group, "StopMarker");
    ASSERT_NE(marker, nullptr);
    const SceneObject* line = Child(*marker, "StopLine");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->GetComponent<game::StationPointAnimation>(), nullptr);
    const RoutePose middle =
        RouteGeometry(level_->route).PoseAt(0.5f * (station.at_m + station.ZoneEnd_m()));
    // Multiplying by (1, 0, 1) drops the height from both points, so the line may lie above the
    // route's own height and only its place in plan has to agree.
    EXPECT_LT(glm::distance(line->Position() * Vec3(1, 0, 1), middle.position * Vec3(1, 0, 1)),
              0.01f);
  }
  for (size_t i = 0; i < level_->camera_zones.size(); ++i) {
    const CameraZoneEvent& zone = level_->camera_zones[i];
    const std::string number = std::to_string(i + 1);
    const auto* entry = ExpectVolume(*root_, "CameraZone_" + number, zone.at_m, 1.0f,
                                     eTRIGGER_STATE::StaticCameraEntry);
    // A camera zone is two thin volumes rather than one long one: the entry at its start and the
    // exit a zone length further on.
    ExpectVolume(*root_, "CameraZoneExit_" + number, zone.at_m + zone.length_m, 1.0f,
                 eTRIGGER_STATE::StaticCameraExit);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->cammode, zone.mode);
    const auto* marker = entry->Object().GetComponent<game::TrainStaticCamera>();
    ASSERT_NE(marker, nullptr);
    if (zone.viewpoint) {
      // A bridge view: its anchor is the one the camera finds by name.
      const SceneObject* anchor = marker->_staticCameraTransform.Get();
      ASSERT_NE(anchor, nullptr);
      // The camera looks the anchor up by name, so it is not enough that the marker points to it.
      // A second object of the same name found first would give the camera the wrong view.
      EXPECT_EQ(engine.Find(anchor->Name()), anchor);
      EXPECT_TRUE(anchor->Name().starts_with("BridgeView_"));
    } else {
      EXPECT_FALSE(marker->_staticCameraTransform);
    }
  }
  for (size_t i = 0; i < level_->junctions.size(); ++i) {
    const JunctionEvent& junction = level_->junctions[i];
    const SceneObject* group = Child(*root_, "Junction_" + std::to_string(i + 1));
    ASSERT_NE(group, nullptr);
    // The switch is armed at one distance and disarmed at another. The properties to compare sit
    // on the arming volume, so only that one is kept.
    const auto* enable = ExpectVolume(*group, "DirectionChangeEnable", junction.ArmAt_m(), 1.0f,
                                      eTRIGGER_STATE::DirectionChangeEnable);
    ExpectVolume(*group, "DirectionChangeDisable", junction.DisarmAt_m(), 1.0f,
                 eTRIGGER_STATE::DirectionChangeDisable);
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable->mDirection, DirectionOf(junction.side));
    // The flag must say whether the file gives a fake direction at all. The direction itself means
    // something only when it does, so it is compared in that case alone.
    EXPECT_EQ(enable->mb_IsFakeDirectionAvalaiable, junction.fake_direction.has_value());
    if (junction.fake_direction) {
      EXPECT_EQ(enable->mFakeDirection, DirectionOf(*junction.fake_direction));
    }
    const auto* handler = group->GetComponent<game::TrackChangeHandler>();
    ASSERT_NE(handler, nullptr);
    // The current track is the one the train takes if nobody switches. Where the driver must
    // switch, that is the junction's line, and the route is reached as the new track; otherwise
    // the train stays on the route by itself and the line is the new track.
    EXPECT_EQ(handler->_CurrentTrack->Name(), junction.must_switch ? "Line" : "RouteTrack");
    EXPECT_EQ(handler->_NewTrack->Name(), junction.must_switch ? "RouteTrack" : "Line");
    // Taken by index on purpose: the sign has to be the junction's first child, so anything added
    // to the group must come after it.
    EXPECT_EQ(group->Child(0)->Name(), "JunctionSign");
  }
  for (size_t i = 0; i < level_->signals.size(); ++i) {
    const SignalEvent& signal = level_->signals[i];
    const SceneObject* group = Child(*root_, "Signal_" + std::to_string(i + 1));
    ASSERT_NE(group, nullptr);
    const auto* alert = ExpectVolume(*group, "SignalAlert", signal.AlertAt_m(), 1.0f,
                                     eTRIGGER_STATE::TrainSignalAlert);
    const auto* exit =
        ExpectVolume(*group, "SignalExit", signal.at_m, 1.0f, eTRIGGER_STATE::TrainSignalAlertExit);
    ASSERT_TRUE(alert && exit);
    const auto* controller = alert->Object().GetComponent<game::TrainSignalController>();
    ASSERT_NE(controller, nullptr);
    // The controller on the alert volume must hold the exit collider of its own signal. With
    // several signals in a level, a crossed link would tie this alert to another signal's exit.
    EXPECT_EQ(controller->_trainAlertExitCollider.Get(), exit->Object().GetComponent<Collider>());
    EXPECT_EQ(controller->mf_TargetTime, signal.wait_s);
    EXPECT_EQ(controller->mg_signalIndicator->Name(), "SignalArm");
    // The order of the two lights matters: index 0 is the red one and index 1 the green one.
    EXPECT_EQ(controller->SignalEffect[0]->Name(), "RedLight");
    EXPECT_EQ(controller->SignalEffect[1]->Name(), "GreenLight");
  }
  for (size_t i = 0; i < level_->crossings.size(); ++i) {
    const LevelCrossingEvent& crossing = level_->crossings[i];
    // A crossing without road traffic has no cars to start, so no traffic group is expected under
    // it.
    if (!crossing.road_traffic) continue;
    const SceneObject* traffic =
        Child(*Child(*root_, "Crossing_" + std::to_string(i + 1)), "Traffic");
    ASSERT_NE(traffic, nullptr);
    const auto* start = ExpectVolume(*traffic, "CarStart", crossing.TrafficStartAt_m(), 1.0f,
                                     eTRIGGER_STATE::AICarStart);
    ASSERT_NE(start, nullptr);
    const auto* cars = start->Object().GetComponent<game::TrainAIEnableOnTrigger>();
    ASSERT_NE(cars, nullptr);
    EXPECT_EQ(cars->_CarsAIScript.size(), crossing.road_traffic->cars.size());
  }
  for (size_t i = 0; i < level_->ai_trains.size(); ++i) {
    const AiTrainEvent& train = level_->ai_trains[i];
    const SceneObject* group = Child(*root_, "AITrain_" + std::to_string(i + 1));
    ASSERT_NE(group, nullptr);
    // The file's mover decides which kind of event starts the train: a physics train answers to
    // AICurveTrigger and the others to AITrainStart.
    const bool physics = train.mover == AiTrainMover::kPhysics;
    const auto* start =
        ExpectVolume(*group, "StartVolume", train.at_m, 1.0f,
                     physics ? eTRIGGER_STATE::AICurveTrigger : eTRIGGER_STATE::AITrainStart);
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->Object().GetComponent<game::TrainAIEnableOnTrigger>(), nullptr);
  }
  for (size_t i = 0; i < level_->obstacles.size(); ++i) {
    const SceneObject* obstacle = Child(*root_, "Obstacle_" + std::to_string(i + 1));
    ASSERT_NE(obstacle, nullptr);
    EXPECT_TRUE(obstacle->CompareTag("Obstacle"));
    const Collider* solid = obstacle->GetComponent<Collider>();
    EXPECT_TRUE(solid && !solid->IsTrigger());
  }
}

// Horn zones hold the track over their length; each crossing's gate-close volume stands on the
// track before it and holds its two raised barriers, which stand beside the road clear of the
// train; the passengers stand on their platform and are their station's characters.
void ShippedLevelScene::HornZonesCrossingsAndPassengersStandWhereTheFileSays() {
  const RouteGeometry geometry(level_->route);
  for (size_t i = 0; i < level_->horn_zones.size(); ++i) {
    const HornZoneEvent& zone = level_->horn_zones[i];
    ExpectVolume(*root_, "HornZone_" + std::to_string(i + 1), 0.5f * (zone.at_m + zone.End_m()),
                 zone.length_m, eTRIGGER_STATE::Horn);
  }
  for (size_t i = 0; i < level_->crossings.size(); ++i) {
    const LevelCrossingEvent& crossing = level_->crossings[i];
    const SceneObject* group = Child(*root_, "Crossing_" + std::to_string(i + 1));
    ASSERT_NE(group, nullptr);
    // The gate has to close while the train is still short of the road, so its distance along the
    // route must be the smaller one.
    EXPECT_LT(crossing.GateCloseAt_m(), crossing.RoadStart_m());
    ExpectVolume(*group, "GateClose", crossing.GateCloseAt_m(), 1.0f,
                 eTRIGGER_STATE::HornGateClose);
    const auto* gate = Child(*group, "GateClose")->GetComponent<game::OnTriggerFunctionalities>();
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->_ArrayOfObjects.size(), 2u);
    // The expected places come from the same layout function, fed with the file's crossing.
    // Barrier b of the layout is compared with arm b of the gate, so both must list the barriers
    // in the same order.
    const CrossingLayout layout = LayOutCrossing(geometry, crossing);
    for (size_t b = 0; b < 2; ++b) {
      const SceneObject* arm = gate->_ArrayOfObjects[b].Get();
      ASSERT_TRUE(arm && arm->IsChildOf(*group));
      // Raised: the arm points up; lowered (pitch 0) its tip reaches across the road.
      EXPECT_GT(arm->Forward().y, 0.9f);
      // Compared in plan only, so the height at which the arm sits on its post does not count.
      const Vec3 post = layout.barriers[b].post;
      EXPECT_LT(glm::distance(Vec2(arm->Position().x, arm->Position().z), Vec2(post.x, post.z)),
                1e-3f);
      // Square to the track, the post keeps the arm's clearance from its centre line.
      const RoutePose at = geometry.PoseAt(crossing.at_m);
      EXPECT_GE(std::abs(glm::dot(post - layout.centre, at.right)),
                crossing.barrier_clearance_m - 1e-3f);
    }
    const SceneObject* road = Child(*group, "Road");
    ASSERT_NE(road, nullptr);
    EXPECT_NE(road->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_LT(glm::distance(road->Position(), layout.centre), 0.1f);
  }
  const auto* manager = game::GamePlayManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->_StationCharacters.size(), level_->stations.size());
  for (size_t i = 0; i < level_->stations.size(); ++i) {
    const StationEvent& station = level_->stations[i];
    const game::StationCharacters& characters = manager->_StationCharacters[i];
    // Both sides are looked at, since a station may have people on the platform opposite its stop
    // too. A side with no passengers must have an empty list, and the inner loop then does
    // nothing.
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const auto& listed = side == Side::kLeft ? characters._characterInStationLeftSide
                                               : characters._characterInStationRightSide;
      ASSERT_EQ(listed.size(), static_cast<size_t>(station.PassengersOn(side)));
      for (const auto& passenger : listed) {
        ASSERT_TRUE(passenger);
        const auto* animator = passenger->GetComponent<Animator>();
        ASSERT_TRUE(animator && passenger->GetComponent<game::CharacterAnimSelector>());
        EXPECT_TRUE(animator->HasParameter("Walk") && animator->HasParameter("NormalWalk"));
        // Holds for the level as loaded, which is why this check has to come before those that run
        // it.
        EXPECT_EQ(animator->CurrentState(), "idle");
        // On the platform: inside its stretch, on the right side, standing on its top.
        const Vec3 at = passenger->Position();
        // Finds the place on the route nearest to the passenger by trying a pose every metre. On
        // straight track the answer can be half a metre off along the route, which the 1 m slack
        // on the platform's ends takes up.
        float best_m = 1e9f;
        RoutePose nearest;
        for (const RoutePose& pose : geometry.Sample(1.0f)) {
          if (const float d = glm::distance(pose.position, at); d < best_m) {
            best_m = d;
            nearest = pose;
          }
        }
        EXPECT_GE(nearest.distance_m, station.PlatformStart_m() - 1.0f);
        EXPECT_LE(nearest.distance_m, station.PlatformEnd_m() + 1.0f);
        // A signed offset: positive to the right of the track, negative to the left. The sign is
        // turned for the left side, so a passenger at -3 m counts as 3 m out on that side and as
        // -3 m, a failure, on the right.
        const float across = glm::dot(at - nearest.position, nearest.right);
        EXPECT_GT(side == Side::kRight ? across : -across, kPlatformEdge_m);
        EXPECT_LT(std::abs(across), kPlatformEdge_m + kPlatformWidth_m);
        // The height is held to 1 m above the track, within 5 cm, only on the side where the train
        // stops.
        if (side == station.side) {
          EXPECT_NEAR(at.y - nearest.position.y, 1.0f, 0.05f);
        }
      }
    }
  }
}

// The platforms and the scenery keep clear of a train on the track.
void ShippedLevelScene::NothingSolidOrDrawnStandsInTheTrainsWay() {
  const RouteGeometry geometry(level_->route);
  const std::vector<RoutePose> poses = geometry.Sample(2.0f);
  constexpr float kCarHalfWidth_m = 1.6f;
  for (const SceneObject* station : ChildrenNamed(*root_, "Station_")) {
    for (const SceneObject* platform : ChildrenNamed(*station, "Platform")) {
      const OrientedBox box = platform->GetComponent<Collider>()->WorldBox();
      for (const RoutePose& pose : poses) {
        // Skips poses too far away to matter; the 40 m are measured to the middle of the
        // platform's box. The points tried are half a metre above the track, below a platform top
        // at about 1 m, so a platform reaching into the train's width would contain them.
        if (glm::distance(pose.position, box.center) > 40.0f) continue;
        for (float across : {-kCarHalfWidth_m, 0.0f, kCarHalfWidth_m})
          EXPECT_FALSE(Contains(box, pose.position + pose.right * across + kUp * 0.5f))
              << station->Name() << " at " << pose.distance_m << " m";
      }
    }
  }
  const MeshLibrary& meshes = MeshLibrary::Shared();
  constexpr float kSceneryGap_m = 5.0f;
  const auto flat = [](Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); };
  size_t vertices = 0;
  for (const SceneObject* chunk : ChildrenNamed(*Child(*root_, "Scenery"), "Scenery_")) {
    const MeshId mesh = chunk->GetComponent<MeshRenderer>()->ResolveMesh(meshes);
    ASSERT_NE(mesh, kNoMesh) << chunk->Name();
    std::vector<Vec3> points;
    // The chunk's radius in plan, measured from its own position to its farthest vertex. It grows
    // with the points in the same pass and is used below to leave out distant poses.
    float reach_m = 0.0f;
    for (const Vec3& local : meshes.Data(mesh).positions) {
      points.push_back(chunk->TransformPoint(local));
      reach_m = std::max(reach_m, flat(points.back(), chunk->Position()));
    }
    vertices += points.size();
    for (const RoutePose& pose : poses) {
      // No vertex lies farther from the chunk's position than reach_m, so beyond reach_m plus the
      // gap none can be too close. With a reach of 60 m, a pose 66 m away is skipped, as its
      // nearest vertex is at least 6 m off. Without this, each pose would be measured against
      // every vertex.
      if (flat(pose.position, chunk->Position()) > reach_m + kSceneryGap_m) continue;
      for (const Vec3& point : points)
        ASSERT_GE(flat(point, pose.position), kSceneryGap_m)
            << chunk->Name() << " at " << pose.distance_m << " m";
    }
  }
  // Keeps the check from passing on nothing: with no scenery chunks, the loops above would not
  // compare a single point.
  EXPECT_GT(vertices, 0u);
}

// First measures each windmill against the route in plan, then compares its rotor before and after
// a run. The rotations are stored in the windmills' order, so entry i of both lists is the same
// mill.
void ShippedLevelScene::WindmillsStandClearOfTheLineAndTurn() {
  const std::vector<SceneObject*> windmills = ChildrenNamed(*Child(*root_, "Scenery"), "Windmill");
  ASSERT_FALSE(windmills.empty());
  const RouteGeometry geometry(level_->route);
  const std::vector<RoutePose> poses = geometry.Sample(2.0f);
  std::vector<Quat> before;
  for (const SceneObject* windmill : windmills) {
    for (const RoutePose& pose : poses) {
      const Vec3 off = windmill->Position() - pose.position;
      ASSERT_GE(glm::length(Vec2(off.x, off.z)), 10.0f) << pose.distance_m << " m";
    }
    before.push_back(Child(*windmill, "WindmillRotor")->Rotation());
  }
  backend.RunFor(0.5);
  // One far from every camera may stand until a camera comes to it, and shows the turn then.
  SceneObject& eye = engine.CreateObject("Eye");
  eye.AddComponent<Camera>();
  for (size_t i = 0; i < windmills.size(); ++i) {
    eye.SetPosition(windmills[i]->Position() + Vec3(0.0f, 20.0f, -40.0f));
    // Two physics steps with the camera nearby give the rotor a chance to show its new angle
    // before it is read.
    backend.RunFor(2.0 * Clock::kPhysicsStep_s);
    const Quat now = Child(*windmills[i], "WindmillRotor")->Rotation();
    // For unit quaternions this product is the cosine of half the angle between them, so a value
    // below 0.999 means a turn of more than about 5 degrees. The absolute value makes a quaternion
    // and its negative count as the same pose.
    EXPECT_LT(std::abs(glm::dot(now, before[i])), 0.999f) << "rotor " << i << " stood still";
  }
}

// A mesh or texture name that nothing registered would draw nothing.
void ShippedLevelScene::EveryRendererOfTheLevelNamesARegisteredMeshAndTexture() {
  // Gathers the renderers first so that one loop can check them all. The ground is looked up by
  // name and added separately because it is not searched for under the level's root.
  std::vector<const MeshRenderer*> renderers;
  if (const SceneObject* ground = engine.Find("Ground"))  // none under a sea
    renderers.push_back(ground->GetComponent<MeshRenderer>());
  for (const MeshRenderer* renderer : root_->GetComponentsInChildren<MeshRenderer>())
    renderers.push_back(renderer);
  for (const MeshRenderer* renderer : renderers)
    EXPECT_NE(renderer->ResolveMesh(MeshLibrary::Shared()), kNoMesh) << renderer->Mesh();
  for (const auto* sign : root_->GetComponentsInChildren<game::TriggerTextureChanges>()) {
    // The sign's renderer took its face at creation.
    const std::string& face = sign->Object().GetComponent<MeshRenderer>()->GetMaterial().texture;
    EXPECT_FALSE(face.empty()) << sign->Object().Parent()->Name();
    // Every face the sign can change to must be registered, not only the one it shows now, or the
    // fault would appear only once the sign changed.
    for (const Material& material : sign->_textueres)
      EXPECT_NE(TextureLibrary::Shared().Find(material.texture), kNoTexture) << material.texture;
    EXPECT_NE(TextureLibrary::Shared().Find(sign->_tex.texture), kNoTexture);
  }
}

// Loading a level is most of what a check of it costs, so every check shares one load. Those
// that run the level come last: the train's start-up, then the windmills' turning.
TEST_P(ShippedLevelScene, StandsAsItsFileSays) {
  using Check = void (ShippedLevelScene::*)();
  // The order is part of the test: the first five checks read the level as loaded, and the last
  // two call RunFor. A new check that only reads belongs before those two.
  const std::pair<const char*, Check> checks[] = {
      {"TrackIsOneChainFromTrainPosAsLongAsTheRoute",
       &ShippedLevelScene::TrackIsOneChainFromTrainPosAsLongAsTheRoute},
      {"VolumesStandAcrossTheTrackAtTheirDistances",
       &ShippedLevelScene::VolumesStandAcrossTheTrackAtTheirDistances},
      {"HornZonesCrossingsAndPassengersStandWhereTheFileSays",
       &ShippedLevelScene::HornZonesCrossingsAndPassengersStandWhereTheFileSays},
      {"NothingSolidOrDrawnStandsInTheTrainsWay",
       &ShippedLevelScene::NothingSolidOrDrawnStandsInTheTrainsWay},
      {"EveryRendererOfTheLevelNamesARegisteredMeshAndTexture",
       &ShippedLevelScene::EveryRendererOfTheLevelNamesARegisteredMeshAndTexture},
      {"OnlyTheChosenLevelIsActiveAndEveryLookedUpNameIsThere",
       &ShippedLevelScene::OnlyTheChosenLevelIsActiveAndEveryLookedUpNameIsThere},
      {"WindmillsStandClearOfTheLineAndTurn",
       &ShippedLevelScene::WindmillsStandClearOfTheLineAndTurn},
  };
  // A fatal failure returns from its own check only, so the loop goes on and the later checks
  // still report. The trace puts the check's name on each failure.
  for (const auto& [name, check] : checks) {
    SCOPED_TRACE(name);
    (this->*check)();
  }
}

// The list comes from a scan of the numbers 1 to 50, so a level with a higher number is not tested
// until that bound is raised. Test names end in the position in the list and not in the level
// number: if level 1 is present, it is number 0.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, ShippedLevelScene,
                         ::testing::ValuesIn(ShippedLevelNumbers()));

using ThemeScenes = ThemeSceneFixture;

// Registers the scenes directly, because LoadLevel would report a missing definition for the level
// number used here. Number 99 is meant to match no level, so what gets built is the theme alone:
// the interface is there, but not the "TrainPos" that a level brings. The fixture's destructor
// puts the global level number back.
TEST_F(ThemeScenes, EveryThemeIsRegisteredAndBuildsWithoutItsLevels) {
  RegisterThemeScenes(engine, ShippedLevels(), ShippedTrains());
  for (std::string_view theme : kThemeScenes) {
    ASSERT_TRUE(engine.HasScene(theme)) << theme;
    game::GlobalVariables::iCurrentLevel = 99;
    engine.LoadSceneNow(theme);
    EXPECT_NE(engine.Find("GamePlayUICanvas"), nullptr) << theme;
    EXPECT_EQ(engine.Find("TrainPos"), nullptr) << theme;
  }
}

// One sound controller, and the engine heard is the chosen train's: train 0 is a coal engine,
// train 4 an electric one.
TEST_F(ThemeScenes, TheSoundControllerPlaysTheChosenTrainsEngine) {
  // The train has to be chosen before the load, as the controller is built with the scene. Both
  // rounds share one engine, so finding a single controller in the second also shows that the
  // first scene's is gone.
  for (const auto& [train, slow_loop] : {std::pair{0, "engine_slow"}, {4, "electric_slow"}}) {
    SCOPED_TRACE(train);
    game::GlobalVariables::i_CurrentTrainSelected = train;
    Scene& scene = LoadLevel(2);
    EXPECT_EQ(scene.FindAll("SoundController").size(), 1u);
    ASSERT_TRUE(game::SoundController::Instance);
    EXPECT_EQ(game::SoundController::Instance->TrainSlow->Name(), slow_loop);
  }
}

// The chosen train brakes with its own bite on every wheel: the dearest bites fastest.
TEST_F(ThemeScenes, TheChosenTrainsWheelsBiteAsItsModelSays) {
  // A precondition of the test: if both trains had the same bite, wheels that took the wrong
  // train's value would pass unnoticed.
  ASSERT_GT(ShippedTrains()[9].brake_bite_per_s, ShippedTrains()[0].brake_bite_per_s);
  for (const int train : {0, 9}) {
    SCOPED_TRACE(train);
    game::GlobalVariables::i_CurrentTrainSelected = train;
    LoadLevel(2);
    // The wheels belong to the spawned train, so start-up has to run before they can be found.
    backend.RunFor(0.2);
    const auto* movement = game::TrainMovementScript::Instance.Get();
    ASSERT_NE(movement, nullptr);
    const auto wheels = movement->Object().GetComponentsInChildren<game::TrainWheelsScript>(true);
    ASSERT_FALSE(wheels.empty());
    for (const game::TrainWheelsScript* wheel : wheels)
      EXPECT_EQ(wheel->f_DragSpeed, ShippedTrains()[train].brake_bite_per_s);
  }
}

// The scene's path registry holds every crossing car's own path, once, under its name; nothing
// else under the registry's objects is taken for a path.
TEST_F(ThemeScenes, TheCrossingCarsPathsAreRegisteredByName) {
  // Made before the load, so that it catches what is logged while the scene is being built.
  LogSink log;
  LoadLevel(10);
  const SceneObject* level = engine.Find("Level10");
  ASSERT_NE(level, nullptr);
  size_t cars = 0;
  for (const game::hoMove* mover : level->GetComponentsInChildren<game::hoMove>(true)) {
    const game::PathManager* path = mover->pathContainer.Get();
    // Counts only movers that have a path and whose object name begins with "Car_"; rfind with
    // position 0 matches at the start of the name and nowhere else.
    if (!path || mover->Object().Name().rfind("Car_", 0) != 0) continue;
    ++cars;
    const std::string& name = path->Object().Name();
    ASSERT_TRUE(game::WaypointManager::Paths.contains(name)) << name;
    // Compares the object and not just the name. If two cars' paths shared a name, the registry
    // could hold only one of them, and the other car would fail here.
    EXPECT_EQ(game::WaypointManager::Paths.at(name).Get(), path) << name;
  }
  // Makes sure the level really has traffic, as the loop above passes when it finds no cars.
  EXPECT_GE(cars, 8u);
  // Equal counts rule out the other direction: every entry belongs to a car, with nothing else
  // registered as a path.
  EXPECT_EQ(game::WaypointManager::Paths.size(), cars);
  EXPECT_FALSE(log.Contains("WaypointManager"));
}

// Only the level played is drawn, so only it keeps meshes: the level before gives its back.
TEST_F(ThemeScenes, OnlyThePlayedLevelHoldsLevelMeshes) {
  // Gives 0 both for a name that is not registered and for a mesh without vertices, so a level may
  // release its meshes either way.
  const auto vertices = [](const std::string& name) {
    const MeshId mesh = MeshLibrary::Shared().Find(name);
    return mesh == kNoMesh ? size_t{0} : MeshLibrary::Shared().Data(mesh).VertexCount();
  };
  LoadLevel(2);
  EXPECT_GT(vertices("Level2/track_0"), 0u);
  EXPECT_EQ(vertices("Level4/track_0"), 0u);
  // Loading the next level on the same engine is what makes the one before give up its meshes, so
  // the zero below is a real release: the same name had vertices above.
  LoadLevel(3);
  EXPECT_EQ(vertices("Level2/track_0"), 0u);
  EXPECT_GT(vertices("Level3/terrain"), 0u);
}

// The flat ground lies only where the played level's own ground does not: drawn under it, it
// would cost every pixel of it a depth test and show through it at the horizon.
TEST_F(ThemeScenes, TheFlatGroundLeavesOutThePlayedLevelsOwnGroundAndFacesUp) {
  constexpr int kLevel = 39;
  LoadLevel(kLevel);
  const SceneObject* ground = engine.Find("Ground");
  ASSERT_NE(ground, nullptr);
  // The corners below are placed by adding the ground's position alone, which is right only while
  // the ground object is neither turned nor scaled.
  const MeshData& mesh = MeshLibrary::Shared().Data(
      ground->GetComponent<MeshRenderer>()->ResolveMesh(MeshLibrary::Shared()));
  // How many of the flat ground's triangles lie over (x, z); each must face up.
  const auto covering = [&](Vec2 at) {
    int count = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      std::array<Vec2, 3> corner;
      for (size_t k = 0; k < 3; ++k) {
        const Vec3 p = ground->Position() + mesh.positions[mesh.indices[t + k]];
        corner[k] = {p.x, p.z};
      }
      // Twice the signed area of the triangle a, b, c, with world z in the second coordinate. For
      // (0, 0), (0, 1), (1, 0), which turns from +z to +x, it gives 0 - 1 * 1 = -1, so a triangle
      // facing up is negative.
      const auto side = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      };
      // Facing up (+y) turns from +z to +x: clockwise in (x, z).
      EXPECT_LT(side(corner[0], corner[1], corner[2]), 0.0f) << "triangle " << t / 3;
      // The point is inside when it lies on the same side of all three edges. Zero counts as
      // inside, so a point on an edge shared by two triangles is counted twice; points that expect
      // a count of 1 must therefore keep off the edges.
      const float s0 = side(corner[0], corner[1], at), s1 = side(corner[1], corner[2], at),
                  s2 = side(corner[2], corner[0], at);
      if ((s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f) || (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f))
        ++count;
    }
    return count;
  };
  const LevelDefinition* level = ShippedLevels().Find(kLevel);
  ASSERT_NE(level, nullptr);
  const RouteGeometry geometry(level->route);
  for (const RoutePose& pose : geometry.Sample(250.0f))
    EXPECT_EQ(covering({pose.position.x, pose.position.z}), 0) << pose.distance_m << " m";
  const GroundRect grid = GroundCovered(geometry);
  // Three points just outside the level's own ground: past its high corner, off its low x side and
  // beyond its high z edge. A count of exactly 1 means the flat ground has neither a hole nor an
  // overlap there.
  for (const Vec2 beyond : {grid.hi + Vec2(50.0f), grid.lo - Vec2(300.0f, 0.0f),
                            Vec2(grid.lo.x + 100.0f, grid.hi.y + 10.0f)})
    EXPECT_EQ(covering(beyond), 1) << beyond.x << ", " << beyond.y;
}

// Writes a changed copy of level 2 to a scratch folder, loads the library with it as an override
// and builds the scene. The track's length and the number of stations then show which file was
// used.
TEST_F(ThemeScenes, AnOverrideFileReplacesTheShippedLevelInItsScene) {
  const auto folder = ScratchFolder();
  std::filesystem::create_directories(folder);
  // Starts from the shipped file so that the fields not changed below stay valid. The route
  // becomes a single straight of 900 m, which makes the expected track length plain.
  auto doc = nlohmann::json::parse(std::ifstream(kAssetsDir / "levels" / "level2.json"));
  doc["route"]["pieces"] = nlohmann::json::parse(R"([{"straight": {"length_m": 900}}])");
  doc["events"] = nlohmann::json::parse(R"([
    {"at_m": 30, "speed_limit": {"limit": 25}},
    {"at_m": 500, "station": {"zone_length_m": 40, "side": "right"}}])");
  // Keeps the level data in step with the new events: one station, so one stop and one time.
  doc["level_data"]["mi_NoOfStops"] = 1;
  doc["level_data"]["mf_TimeInSec"] = {90};
  const auto path = folder / "my_level2.json";
  // The stream is a temporary that closes at the end of this statement, so the file is fully
  // written before the library reads it.
  std::ofstream(path) << doc.dump(2);
  const std::filesystem::path overrides[] = {path};
  const LevelLibrary library = LevelLibrary::Load(kAssetsDir, overrides);

  // The library passed here takes effect because this is the first load on this engine: LoadLevel
  // registers the scenes only once, and a later call with another library would still build from
  // the first.
  LoadLevel(2, library);
  const SceneObject* track = engine.Find("Track");
  ASSERT_NE(track, nullptr);
  float length_m = 0.0f;
  for (const SceneObject* segment : ChildrenNamed(*track, "Track_")) {
    const auto* rails = segment->GetComponent<TrackSegment>();
    // The lead-in is left out because it lies behind the start and is not part of the 900 m.
    if (rails && segment->Name() != "Track_LeadIn") length_m += rails->Length();
  }
  EXPECT_NEAR(length_m, 900.0f, 0.01f);
  EXPECT_EQ(game::GamePlayManager::Instance->_StationTrigger.size(), 1u);
  // The override's events replace the shipped ones and are not added to them, so no second station
  // may appear.
  EXPECT_EQ(engine.Find("Station_2"), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sw::test
