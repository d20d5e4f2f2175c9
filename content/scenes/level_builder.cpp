/*
 * Turns a level definition into scene objects in two phases that share one LevelBuilder. Lay
 * creates the root, the track and the objects of play, and on the way collects track points and
 * spots to keep free in area_. Dress then builds the ground and scenery from area_, the route
 * geometry and the mesh registry in meshes_, so it has to come after Lay. BuildLevel runs Lay at
 * once, returns its result, and leaves Dress to a build step of the scene. Places are given as
 * distances along the route, which geometry_ turns into poses.
 */
#include "content/scenes/level_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "content/level/crossing_layout.h"
#include "content/level/route_geometry.h"
#include "content/scenes/ground_grid.h"
#include "content/scenes/junction_builder.h"
#include "content/scenes/scene_meshes.h"
#include "content/scenes/scenery_builder.h"
#include "content/scenes/sign_faces.h"
#include "content/scenes/signal_builder.h"
#include "content/scenes/track_builder.h"
#include "content/scenes/track_object_meshes.h"
#include "content/scenes/traffic_builder.h"
#include "content/trains/train_builder.h"
#include "game/camera/train_static_camera.h"
#include "game/effects/station_point_animation.h"
#include "game/gameplay/character_anim_selector.h"
#include "game/gameplay/level_data.h"
#include "game/settings/graphics_quality.h"
#include "game/train/instruction_trigger_script.h"
#include "game/train/on_trigger_functionalities.h"
#include "game/train/trigger_properties_for_train.h"
#include "game/train/trigger_texture_changes.h"
#include "platform/anim/animator.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

using game::e_CAMERA_MODE;
using game::eTRIGGER_STATE;
using game::TriggerPropertiesForTrain;

constexpr char kLevelRootPrefix[] = "Level";
constexpr char kTrainPos[] = "TrainPos";
constexpr char kLevelData[] = "LevelData";
constexpr char kTrack[] = "Track";
constexpr char kScenery[] = "Scenery";
constexpr char kTerrain[] = "Terrain";
constexpr char kTerrainMesh[] = "terrain";
constexpr std::array<const char*, 3> kTourAnchors{"Pos1", "Pos2", "Pos3"};
constexpr char kBridgeViewPrefix[] = "BridgeView_";
constexpr char kSpeedLimitPrefix[] = "SpeedLimit_";
constexpr char kSpeedLimitSign[] = "SpeedSign";
constexpr char kStationPrefix[] = "Station_";
constexpr char kStationTriggers[] = "StationTriggers";
constexpr char kStationStop[] = "StationStop";
constexpr char kPlatformSide[] = "PlatformSide";
constexpr char kPlatform[] = "Platform";
constexpr char kShelter[] = "Shelter";
constexpr char kStopMarker[] = "StopMarker";
constexpr char kStopLine[] = "StopLine";
constexpr char kStationRoadBlocker[] = "StationRoadBlocker";
constexpr char kObstaclePrefix[] = "Obstacle_";
constexpr char kCameraZonePrefix[] = "CameraZone_";
constexpr char kCameraZoneExitPrefix[] = "CameraZoneExit_";
constexpr char kHornZonePrefix[] = "HornZone_";
constexpr char kCrossingPrefix[] = "Crossing_";
constexpr char kRoad[] = "Road";
constexpr char kCrossingSign[] = "CrossingSign";
constexpr char kBarrierPost[] = "BarrierPost";
constexpr char kBarrier[] = "Barrier";
constexpr char kGateClose[] = "GateClose";
constexpr char kPassenger[] = "Passenger";
constexpr char kTutorialPrefix[] = "Tutorial_";

constexpr char kMeshFolder = '/';
constexpr char kJunctionMeshPrefix[] = "junction_";
constexpr char kAiTrainMeshPrefix[] = "ai_train_";
// Indexed by the numeric value of an obstacle's kind, side by side with kObstacleColors. A new
// kind needs an entry at the same position in both arrays, or AddObstacle reads past their end.
constexpr std::array<const char*, 3> kObstacleMeshes{kCrateMesh, kBoulderMesh, kCarMesh};
constexpr std::array<Vec4, 3> kObstacleColors{
    Vec4(0.6f, 0.45f, 0.25f, 1.0f), Vec4(0.45f, 0.42f, 0.4f, 1.0f), Vec4(0.7f, 0.1f, 0.1f, 1.0f)};
const Vec4 kBlockerColor(0.75f, 0.15f, 0.1f, 1.0f);
// Shared by the speed signs and the stop boards, so a change moves both.
constexpr float kSignOffset_m = 3.2f;
const Vec4 kMarkerWhite(1.0f);
const Vec4 kStopLinePulse(1.0f, 0.8f, 0.15f, 1.0f);
constexpr float kStopLinePulse_s = 0.8f;
constexpr float kPlatformPiece_m = 10.0f;  // short pieces follow a curve
constexpr float kBlockerDepth_m = 0.6f;
constexpr float kBlockerHeight_m = 2.0f;
// Spacing of the samples with which MakeSpanVolume measures a bend; a larger step may miss the
// widest point of a tight curve.
constexpr float kSpanVolumeStep_m = 2.0f;
// The road's slab: its top just under the rail heads, deep enough to meet the ground.
constexpr float kRoadBelowRailTop_m = 0.02f;
constexpr float kRoadDepth_m = 0.4f;
const Vec4 kAsphalt(0.22f, 0.22f, 0.24f, 1.0f);
constexpr float kBarrierPivot_m = 1.0f;  // above the road
// Each warning sign stands this far beyond its barrier post, away from the track and the road.
constexpr float kSignBeyondBarrier_m = 1.5f;
constexpr float kSignOutsideKerb_m = 0.8f;
constexpr float kRoadClearSpacing_m = 5.0f;
// Passengers on the platform stand in two loose rows; those across the track, on the ground.
constexpr std::array<float, 2> kPassengerRows_m{1.2f, 2.4f};
constexpr float kPassengerOffTrack_m = 3.5f;
constexpr std::array<Vec4, 5> kClothes{
    Vec4(0.2f, 0.3f, 0.6f, 1.0f), Vec4(0.6f, 0.15f, 0.15f, 1.0f), Vec4(0.25f, 0.45f, 0.25f, 1.0f),
    Vec4(0.55f, 0.5f, 0.35f, 1.0f), Vec4(0.3f, 0.3f, 0.32f, 1.0f)};
constexpr std::array<Vec4, 3> kSkin{Vec4(0.95f, 0.8f, 0.65f, 1.0f), Vec4(0.7f, 0.5f, 0.35f, 1.0f),
                                    Vec4(0.45f, 0.3f, 0.2f, 1.0f)};
// Walking shows "walk", anything else "idle".
const std::vector<AnimatorStateRule> kPassengerRules{{"Walk", "walk"}, {"NormalWalk", "walk"}};
constexpr char kPassengerIdle[] = "idle";

Material SignFace(std::string texture) {
  Material face;
  face.texture = std::move(texture);
  return face;
}

// The anchor takes its place before it is turned, because the direction towards look_at depends on
// where it stands.
SceneObject& MakeAnchor(SceneObject& parent, std::string name, const CameraViewpoint& view) {
  SceneObject& anchor = parent.GetScene().CreateObject(std::move(name), &parent);
  anchor.SetPosition(view.position);
  anchor.LookAt(view.look_at);
  return anchor;
}

// Keeps references to the scene, the level and the style, and a span over the train models, and
// copies none of them. They must outlive the builder's last use, which for a dressed level is the
// build step and not the return of BuildLevel.
class LevelBuilder {
 public:
  LevelBuilder(Scene& scene, const LevelDefinition& level, const ThemeStyle& style,
               float flat_ground_m, bool dressed, std::span<const TrainModel> trains)
      : scene_(scene),
        level_(level),
        style_(style),
        geometry_(level.route),
        flat_ground_m_(flat_ground_m),
        dressed_(dressed),
        trains_(trains) {}

  // Everything but the ground and the scenery.
  BuiltLevel Lay() {
    const std::string root_name = kLevelRootPrefix + std::to_string(level_.level_data.mi_Level);
    SceneObject& root = scene_.CreateObject(root_name);
    RegisterTrackObjectMeshes(MeshLibrary::Shared());
    // Refers to the member, not to a local, because Dress needs the same registry later. For level
    // 7 the prefix is "Level7/". An undressed level leaves it empty, which turns into the null
    // mesh pointer given to LayTrack and stops Dress.
    std::optional<LevelMeshes>& meshes = meshes_;
    if (dressed_) meshes.emplace(root_name + kMeshFolder);
    built_.root = &root;
    root_ = &root;
    MakeAt(root, kTrainPos, geometry_.PoseAt(0.0f), 0.0f, kRailTop_m);
    AddLevelData(root);
    SceneObject& track = scene_.CreateObject(kTrack, &root);
    // The route is split at the junction breaks before it is laid. The result has to exist before
    // the junctions below, since BuildJunction takes it, and its lead-in is read again at the end
    // of Lay.
    const LaidTrack laid = LayTrack(track, SplitForLaying(level_.route, JunctionBreaks_m(level_)),
                                    geometry_, meshes ? &*meshes : nullptr);
    for (size_t i = 0; i < level_.speed_limits.size(); ++i)
      AddSpeedLimit(root, i);
    // Stations are added in the order of the definition, and each call appends one entry to each
    // list in built_, so index i in those lists stays station i. Object names count from 1
    // instead: station 0 is "Station_1".
    for (size_t i = 0; i < level_.stations.size(); ++i)
      AddStation(root, i);
    for (size_t i = 0; i < level_.obstacles.size(); ++i)
      AddObstacle(root, i);
    for (size_t i = 0; i < level_.camera_zones.size(); ++i)
      AddCameraZone(root, i);
    for (size_t i = 0; i < level_.horn_zones.size(); ++i) {
      const HornZoneEvent& zone = level_.horn_zones[i];
      MakeSpanVolume(root, kHornZonePrefix + std::to_string(i + 1), zone.at_m, zone.End_m(),
                     eTRIGGER_STATE::Horn);
    }
    for (size_t i = 0; i < level_.crossings.size(); ++i)
      AddCrossing(root, i);
    for (size_t i = 0; i < level_.junctions.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      // Lives for one pass of the loop, so the pointer given to BuildJunction is good only during
      // that call. The folder, such as "Level7/junction_2/", keeps the meshes of this line apart
      // from those of the main track and of other junctions.
      std::optional<LevelMeshes> line_meshes;
      if (dressed_)
        line_meshes.emplace(root_name + kMeshFolder + kJunctionMeshPrefix + number + kMeshFolder);
      BuildJunction(root, level_.junctions[i], static_cast<int>(i + 1), geometry_, laid,
                    line_meshes ? &*line_meshes : nullptr, area_.track_points);
    }
    for (size_t i = 0; i < level_.signals.size(); ++i)
      BuildSignal(root, level_.signals[i], geometry_, static_cast<int>(i + 1));
    for (size_t i = 0; i < level_.ai_trains.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      // Same scheme as for the junctions, with folders such as "Level7/ai_train_1/".
      std::optional<LevelMeshes> track_meshes;
      if (dressed_)
        track_meshes.emplace(root_name + kMeshFolder + kAiTrainMeshPrefix + number + kMeshFolder);
      BuildAiTrain(root, level_.ai_trains[i], static_cast<int>(i + 1), geometry_, trains_,
                   track_meshes ? &*track_meshes : nullptr, area_.track_points);
    }
    // The hint goes into an InstructionTriggerScript on a trigger box, not into the
    // TriggerPropertiesForTrain that the station, speed and camera volumes use.
    for (size_t i = 0; i < level_.tutorials.size(); ++i) {
      const TutorialEvent& tutorial = level_.tutorials[i];
      MakeTriggerBox(root, kTutorialPrefix + std::to_string(i + 1), geometry_.PoseAt(tutorial.at_m),
                     kVolumeDepth_m)
          .AddComponent<game::InstructionTriggerScript>()
          .mTriggerState = tutorial.hint;
    }
    // Entry i of the tour belongs to name i, so the tour needs at least as many viewpoints as
    // there are names. The camera positions also become clear spots, so that scenery can be kept
    // out of them.
    for (size_t i = 0; i < kTourAnchors.size(); ++i) {
      MakeAnchor(root, kTourAnchors[i], level_.tour[i]);
      area_.clear_spots.push_back(level_.tour[i].position);
    }
    for (const RoutePose& pose : geometry_.Sample(kStraightSpacing_m))
      area_.track_points.push_back(pose.position);
    // The samples above follow the route alone. The lead-in is a separate stretch of laid track,
    // so its points are added here for the scenery to take into account.
    if (laid.lead_in) {
      const auto& lead_in = laid.lead_in->Points();
      area_.track_points.insert(area_.track_points.end(), lead_in.begin(), lead_in.end());
    }
    // Returns a copy. Anything added to built_ after this would not reach the caller, so a step
    // that fills it belongs in Lay and not in Dress.
    return built_;
  }

  // A dressed level's ground and scenery, after Lay.
  void Dress() {
    SceneObject* root = root_.Get();
    // Dress may run in a later frame than Lay, so the root is fetched anew through root_, and the
    // work is dropped when it is gone. An undressed level has no meshes_ and ends here too.
    if (!meshes_ || !root) return;
    // Height of the ground away from the route: flat ground at -0.5 m with a sea drop of 3 m gives
    // -3.5 m. The crossing plan and the ground grid must use the same value to fit together.
    const float outer_m = flat_ground_m_ - style_.sea_drop_m;
    // Planned before the ground, because the grid takes the channels of these crossings.
    // DressLevel then gets the same list, so what it places matches the ground already shaped.
    const std::vector<LineCrossing> crossings =
        PlanLineCrossings(level_, geometry_, style_, outer_m);
    const GroundGrid ground(geometry_, outer_m, ChannelsOf(crossings));
    AddTerrain(*root, ground, *meshes_);
    DressLevel(scene_.CreateObject(kScenery, root), level_, geometry_, ground, area_, style_,
               crossings, *meshes_, game::SavedSceneryShare(scene_.GetEngine()));
  }

 private:
  void AddTerrain(SceneObject& root, const GroundGrid& ground, LevelMeshes& meshes) {
    SceneObject& terrain = scene_.CreateObject(kTerrain, &root);
    // The route start serves both as the object's position and as the origin handed to the mesh.
    // The two must stay equal, or the ground shifts against the track.
    const Vec3 origin = geometry_.PoseAt(0.0f).position;
    terrain.SetPosition(origin);
    // The flat ground round an island lies under the sea.
    const bool under_sea = style_.sea_drop_m > 0.0f;
    terrain.AddComponent<MeshRenderer>(
        meshes.Register(kTerrainMesh, ground.Mesh(origin, under_sea)), Paint(style_.ground_color));
  }

  // Copies field by field, so a field added to LevelDataFields reaches the component only once a
  // line is added here.
  void AddLevelData(SceneObject& root) {
    auto& data = scene_.CreateObject(kLevelData, &root).AddComponent<game::LevelData>();
    const LevelDataFields& fields = level_.level_data;
    data.mi_Level = fields.mi_Level;
    data.mi_NoOfStops = fields.mi_NoOfStops;
    data.mf_TimeInSec = fields.mf_TimeInSec;
    data._iMaximumRewards = fields._iMaximumRewards;
    data._iMaximumXPToGainForRewards = fields._iMaximumXPToGainForRewards;
  }

  void AddSpeedLimit(SceneObject& root, size_t index) {
    const SpeedLimitEvent& event = level_.speed_limits[index];
    auto& properties =
        MakeVolume(root, kSpeedLimitPrefix + std::to_string(index + 1),
                   geometry_.PoseAt(event.at_m), kVolumeDepth_m, eTRIGGER_STATE::SpeedLimiter);
    properties.SpeedLimit = event.limit;
    // A child of the volume, so the shift below is in the volume's own frame: 3.2 m to the side
    // that SideSign picks, whatever the track's heading.
    SceneObject& sign = scene_.CreateObject(kSpeedLimitSign, &properties.Object());
    sign.SetLocalPosition({SideSign(event.sign_side) * kSignOffset_m, 0.0f, 0.0f});
    sign.AddComponent<MeshRenderer>(kSpeedSignMesh);
    auto& faces = sign.AddComponent<game::TriggerTextureChanges>();
    // Face f belongs to limit f of kSignFaceLimits, so the two must keep the same order. The sign
    // holds no limit of its own: it gets the volume's properties through _scr.
    for (size_t f = 0; f < kSignFaceLimits.size(); ++f)
      faces._textueres[f] = SignFace(SignFaceTexture(kSignFaceLimits[f]));
    faces._tex = SignFace(kBlankSignFace);
    faces._scr = &properties;
  }

  void AddStation(SceneObject& root, size_t index) {
    const StationEvent& station = level_.stations[index];
    const float side = SideSign(station.side);
    // Middle of the stop zone: from 100 m to 140 m it is 120 m. The group, the platform, the
    // shelter and the stop marker are all placed from this value.
    const float middle = 0.5f * (station.at_m + station.ZoneEnd_m());
    SceneObject& group =
        MakeAt(root, kStationPrefix + std::to_string(index + 1), geometry_.PoseAt(middle));

    SceneObject& triggers = scene_.CreateObject(kStationTriggers, &group);
    const eTRIGGER_STATE side_kind = station.side == Side::kLeft
                                         ? eTRIGGER_STATE::LeftTrainStationTrigger
                                         : eTRIGGER_STATE::RightTrainStationTrigger;
    MakeVolume(triggers, kPlatformSide, geometry_.PoseAt(station.SideTriggerAt_m()), kVolumeDepth_m,
               side_kind);
    auto& zone = MakeVolume(triggers, kStationStop, geometry_.PoseAt(middle), station.zone_length_m,
                            eTRIGGER_STATE::StationStop);
    built_.station_zones.push_back(zone.Object().GetComponent<Collider>());

    // The platform follows the track in short pieces, so that a curve never brings it closer.
    const float from = std::max(0.0f, middle - 0.5f * station.platform_length_m);
    const float to = std::min(geometry_.Length_m(), middle + 0.5f * station.platform_length_m);
    // Rounds up, so no piece is longer than 10 m: 75 m gives 8 pieces of 9.375 m. At least one
    // piece is kept, which also avoids a division by zero on an empty span.
    const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / kPlatformPiece_m)));
    const float piece_length = (to - from) / pieces;
    const Material platform_material = Paint(style_.platform_color);
    for (int p = 0; p < pieces; ++p) {
      // Each piece sits at the middle of its own share of the length. Sideways its centre is 1.9 +
      // 2.0 = 3.9 m from the centre line, which leaves the near edge at kPlatformEdge_m.
      SceneObject& piece =
          MakeAt(group, kPlatform, geometry_.PoseAt(from + piece_length * (p + 0.5f)),
                 side * (kPlatformEdge_m + 0.5f * kPlatformWidth_m));
      const Vec3 size{kPlatformWidth_m, kPlatformHeight_m, piece_length};
      // This scale sizes the collider as well as the mesh. The unit box below is centred at 0.5,
      // so it spans 0 to 1 in height and reaches from the piece's origin up to kPlatformHeight_m.
      piece.SetLocalScale(size);
      piece.AddComponent<MeshRenderer>(kPlatformMesh, platform_material);
      // The collider is in the scaled frame: a unit box scaled to the piece.
      piece.AddComponent<Collider>(Vec3(1.0f), Vec3(0.0f, 0.5f, 0.0f), false);
    }
    // Stands 1.9 + 2.4 = 4.3 m out, a little behind the middle of the platform, and is raised to
    // the platform's top.
    SceneObject& shelter =
        MakeAt(group, kShelter, geometry_.PoseAt(middle),
               side * (kPlatformEdge_m + 0.6f * kPlatformWidth_m), kPlatformHeight_m);
    shelter.AddComponent<MeshRenderer>(kShelterMesh, Paint(style_.shelter_color));

    AddStopMarker(group, middle, -side);

    SceneObject* blocker = nullptr;
    if (station.road_blocker) {
      blocker = &MakeAt(group, kStationRoadBlocker, geometry_.PoseAt(station.BlockerAt_m()), 0.0f,
                        kRailTop_m);
      // A buffer stop: a train that overruns its stop into it has crashed.
      blocker->SetTag(kObstacleTag);
      blocker->AddComponent<MeshRenderer>(kBufferStopMesh, Paint(kBlockerColor));
      AddSolidBox(*blocker, {2.0f * TrackSegment::kHalfWidth_m, kBlockerHeight_m, kBlockerDepth_m});
    }
    // Pushed even when null, so that the list keeps one entry per station and stays in step with
    // station_zones.
    built_.road_blockers.push_back(blocker);

    // This reference points into the vector. It holds for the two calls below because neither of
    // them adds an entry to built_.passengers.
    StationPassengers& passengers = built_.passengers.emplace_back();
    AddPassengers(group, station, Side::kLeft, passengers.left);
    AddPassengers(group, station, Side::kRight, passengers.right);
  }

  // Where to stop: a board beside the track, away from the platform, and a line across the
  // sleepers that pulses, both at the middle of the stop zone.
  void AddStopMarker(SceneObject& group, float middle_m, float side) {
    const RoutePose pose = geometry_.PoseAt(middle_m);
    SceneObject& marker = MakeAt(group, kStopMarker, pose, side * kSignOffset_m);
    marker.AddComponent<MeshRenderer>(kStopBoardMesh, Paint(kMarkerWhite));
    // Uses the track pose again with no sideways offset, so the line lies on the centre line
    // although its parent stands 3.2 m aside. The extra 0.02 m lifts it just above the rail heads.
    SceneObject& line = MakeAt(marker, kStopLine, pose, 0.0f, kRailTop_m + 0.02f);
    line.AddComponent<MeshRenderer>(kStopLineMesh, Paint(kMarkerWhite));
    auto& pulse = line.AddComponent<game::StationPointAnimation>();
    pulse._ToColor = kStopLinePulse;
    pulse._Time = kStopLinePulse_s;
  }

  // Spread along the platform, facing the track; on the other side they wait on the ground.
  void AddPassengers(SceneObject& group, const StationEvent& station, Side side,
                     std::vector<SceneObject*>& out) {
    const int count = station.PassengersOn(side);
    const bool on_platform = side == station.side;
    const float sign = SideSign(side);
    // Cut off at the route's ends in the same way as the platform, so nobody is placed beyond the
    // track.
    const float from = std::max(0.0f, station.PlatformStart_m());
    const float length = std::min(geometry_.Length_m(), station.PlatformEnd_m()) - from;
    // Each passenger gets the middle of an equal share: four over 80 m starting at 100 m stand at
    // 110, 130, 150 and 170 m. With a count of zero the loop never runs, so nothing is divided by
    // zero.
    for (int i = 0; i < count; ++i) {
      const RoutePose pose = geometry_.PoseAt(from + length * (static_cast<float>(i) + 0.5f) /
                                                         static_cast<float>(count));
      // Neighbours alternate between the rows. On the platform that puts them 3.1 m and 4.3 m from
      // the centre line, and across the track 4.7 m and 5.9 m.
      const float row_m = kPassengerRows_m[static_cast<size_t>(i) % kPassengerRows_m.size()];
      const float out_m = on_platform ? kPlatformEdge_m + row_m : kPassengerOffTrack_m + row_m;
      SceneObject& passenger =
          MakeAt(group, kPassenger, pose, sign * out_m,
                 on_platform ? kPlatformHeight_m : kRailTop_m - kGroundUnderRails_m);
      // A quarter turn from the track's heading, back towards the rails. With heading 0, a
      // passenger on the side with sign +1 gets -90 degrees and one on the other side +90.
      passenger.SetRotation(EulerDegrees({0.0f, pose.heading_deg - sign * 90.0f, 0.0f}));
      // Clothes repeat after 5 and skin after 3, so a pair comes back only after 15 passengers.
      // The look depends on the index alone and is the same on each load.
      const auto look = static_cast<size_t>(i);
      passenger.AddComponent<MeshRenderer>(kPassengerBodyMesh,
                                           Paint(kClothes[look % kClothes.size()]));
      passenger.AddComponent<MeshRenderer>(kPassengerHeadMesh, Paint(kSkin[look % kSkin.size()]));
      passenger.AddComponent<Animator>(game::CharacterAnimSelector::ParameterNames())
          .SetStateRules(kPassengerRules, kPassengerIdle);
      passenger.AddComponent<game::CharacterAnimSelector>();
      out.push_back(&passenger);
    }
  }

  // The road, a warning sign and a raised barrier on each side, and the gate-close volume on the
  // track before the crossing that lowers both barriers.
  void AddCrossing(SceneObject& root, size_t index) {
    const LevelCrossingEvent& crossing = level_.crossings[index];
    const CrossingLayout layout = LayOutCrossing(geometry_, crossing);
    SceneObject& group = scene_.CreateObject(kCrossingPrefix + std::to_string(index + 1), &root);
    // The group stands at the crossing's centre and is turned to the road. Children with local
    // positions therefore have z along the road and x across it, as the road slab below does.
    group.SetPosition(layout.centre);
    group.SetRotation(EulerDegrees({0.0f, layout.road_heading_deg, 0.0f}));

    SceneObject& road = scene_.CreateObject(kRoad, &group);
    road.SetLocalPosition({0.0f, -kRoadBelowRailTop_m, 0.0f});
    road.SetLocalScale({crossing.road_width_m, kRoadDepth_m, crossing.road_length_m});
    road.AddComponent<MeshRenderer>(kRoadMesh, Paint(kAsphalt));

    const Vec3 along = HeadingDirection(layout.road_heading_deg);
    const Vec3 kerb = RightOfHeading(layout.road_heading_deg);
    // Covers the road with rows of three points: both kerbs and the middle. A 20 m road gives rows
    // at -10, -5, 0, 5 and 10 m, so 15 spots. If the length is no multiple of 5 m, the last row
    // falls short of the far end by less than one step.
    for (float d = -0.5f * crossing.road_length_m; d <= 0.5f * crossing.road_length_m;
         d += kRoadClearSpacing_m) {
      for (float across : {-0.5f, 0.0f, 0.5f})
        area_.clear_spots.push_back(layout.centre + along * d +
                                    kerb * (across * crossing.road_width_m));
    }

    // Made before the barriers, because the loop below enters each arm in this component's list.
    auto& gate = MakeVolume(group, kGateClose, geometry_.PoseAt(crossing.GateCloseAt_m()),
                            kVolumeDepth_m, eTRIGGER_STATE::HornGateClose)
                     .Object()
                     .AddComponent<game::OnTriggerFunctionalities>();
    for (const BarrierPlacement& placement : layout.barriers) {
      SceneObject& post = scene_.CreateObject(kBarrierPost, &group);
      post.SetPosition(placement.post);
      post.SetRotation(EulerDegrees({0.0f, placement.arm_heading_deg, 0.0f}));
      post.AddComponent<MeshRenderer>(kBarrierPostMesh);

      SceneObject& arm = scene_.CreateObject(kBarrier, &group);
      arm.SetPosition(placement.post + kUp * kBarrierPivot_m);
      arm.SetRotation(EulerDegrees({kBarrierRaisedPitch_deg, placement.arm_heading_deg, 0.0f}));
      // Stretches the arm along its own z axis alone, so its length changes but not its thickness.
      arm.SetLocalScale({1.0f, 1.0f, placement.arm_length_m});
      arm.AddComponent<MeshRenderer>(kBarrierArmMesh);
      // This entry is what ties the arm to the gate volume; an arm left out of the list would not
      // be lowered with the others.
      gate._ArrayOfObjects.emplace_back(&arm);

      // Road traffic on this side comes towards the track: the sign faces it, at its kerb.
      const float away = placement.side == Side::kLeft ? -1.0f : 1.0f;
      // Removing the part that runs along the road leaves the direction from the road's axis to
      // the post. With the road along z, a post at (4, 0, -6) from the centre gives (4, 0, 0),
      // then (1, 0, 0). The post must not lie on the axis itself, since a zero vector cannot be
      // normalised.
      const Vec3 from_centre = placement.post - layout.centre;
      const Vec3 outward = glm::normalize(from_centre - along * glm::dot(from_centre, along));
      SceneObject& sign = scene_.CreateObject(kCrossingSign, &group);
      sign.SetPosition(placement.post + along * (away * kSignBeyondBarrier_m) +
                       outward * kSignOutsideKerb_m);
      // The two signs face opposite ways: for a road heading of 30 degrees the left one gets 30
      // and the right one 210.
      sign.SetRotation(
          EulerDegrees({0.0f, layout.road_heading_deg + (away < 0.0f ? 0.0f : 180.0f), 0.0f}));
      sign.AddComponent<MeshRenderer>(kCrossingSignMesh);
    }
    if (crossing.road_traffic) BuildRoadTraffic(group, crossing, layout, geometry_);
  }

  // A volume holding the track from `from_m` to `to_m`: level, along the chord, and as wide and
  // high as the track's bends and grades between need.
  void MakeSpanVolume(SceneObject& parent, std::string name, float from_m, float to_m,
                      eTRIGGER_STATE kind) {
    const Vec3 start = geometry_.PoseAt(from_m).position;
    const Vec3 end = geometry_.PoseAt(to_m).position;
    // The height difference is dropped, so the box stays level even on a grade; the climb goes
    // into its height instead.
    const Vec3 chord(end.x - start.x, 0.0f, end.z - start.z);
    // A chord of (10, 0, 10) gives 45 degrees. If the ends almost meet, as on a closed loop or an
    // empty span, the chord has no usable direction and the track's heading at the start is taken.
    const float heading_deg = glm::length(chord) > 1e-3f
                                  ? glm::degrees(std::atan2(chord.x, chord.z))
                                  : geometry_.PoseAt(from_m).heading_deg;
    const Vec3 centre = 0.5f * (start + end);
    const Vec3 forward = HeadingDirection(heading_deg);
    const Vec3 right = RightOfHeading(heading_deg);
    // The bounds start inside out, so the first sample sets both of them.
    Vec3 lo(std::numeric_limits<float>::infinity());
    Vec3 hi(-std::numeric_limits<float>::infinity());
    // A 30 m span takes 15 steps and so 16 samples, both ends included. The minimum of one step
    // keeps the division below valid when the span is empty.
    const int steps = std::max(1, static_cast<int>(std::ceil((to_m - from_m) / kSpanVolumeStep_m)));
    for (int i = 0; i <= steps; ++i) {
      const Vec3 offset =
          geometry_.PoseAt(from_m + (to_m - from_m) * static_cast<float>(i) / steps).position -
          centre;
      // The sample in the box's own axes: x across the chord, y up, z along it.
      const Vec3 local(glm::dot(offset, right), offset.y, glm::dot(offset, forward));
      lo = glm::min(lo, local);
      hi = glm::max(hi, local);
    }
    // Widens the bounds by half a volume's width on each side and shares kVolumeHeight_m between
    // below and above the rails. Nothing is added along the track, so a straight span of 30 m
    // gives a box exactly 30 m long.
    lo -= Vec3(0.5f * kVolumeWidth_m, kVolumeBelowRails_m, 0.0f);
    hi += Vec3(0.5f * kVolumeWidth_m, kVolumeHeight_m - kVolumeBelowRails_m, 0.0f);
    SceneObject& volume = scene_.CreateObject(std::move(name), &parent);
    volume.SetPosition(centre);
    volume.SetRotation(EulerDegrees({0.0f, heading_deg, 0.0f}));
    // On a bend the track bulges to one side of the chord, so the box is not centred on the
    // object. Sideways bounds of 0 and 6 m before widening give a shift of 3 m.
    volume.AddComponent<Collider>(hi - lo, 0.5f * (hi + lo), true);
    volume.AddComponent<TriggerPropertiesForTrain>().mTriggerState = kind;
  }

  void AddObstacle(SceneObject& root, size_t index) {
    const ObstacleEvent& event = level_.obstacles[index];
    SceneObject& obstacle = MakeAt(root, kObstaclePrefix + std::to_string(index + 1),
                                   geometry_.PoseAt(event.at_m), event.offset_m);
    obstacle.SetTag(kObstacleTag);
    const auto kind = static_cast<size_t>(event.kind);
    // The meshes are unit shapes standing on their origin; a child takes the size, so the
    // collider keeps the object's own scale.
    SceneObject& look = scene_.CreateObject("Look", &obstacle);
    look.SetLocalScale(event.size_m);
    look.AddComponent<MeshRenderer>(kObstacleMeshes[kind], Paint(kObstacleColors[kind]));
    // The box goes on the unscaled parent, so it takes the full size in metres; on the scaled
    // child the size would count twice.
    AddSolidBox(obstacle, {event.size_m.x, event.size_m.y, event.size_m.z});
    area_.clear_spots.push_back(obstacle.Position());
  }

  void AddCameraZone(SceneObject& root, size_t index) {
    const CameraZoneEvent& zone = level_.camera_zones[index];
    const std::string number = std::to_string(index + 1);
    auto& entry = MakeVolume(root, kCameraZonePrefix + number, geometry_.PoseAt(zone.at_m),
                             kVolumeDepth_m, eTRIGGER_STATE::StaticCameraEntry);
    entry.cammode = zone.mode;
    auto& marker = entry.Object().AddComponent<game::TrainStaticCamera>();
    // An anchor needs both a bridge mode and a viewpoint. Otherwise the marker is still added, but
    // its camera transform is not set here. The anchor's name follows the mode's number and not
    // the zone's index.
    if (const int bridge = BridgeViewNumber(zone.mode); bridge > 0 && zone.viewpoint) {
      marker._staticCameraTransform =
          &MakeAnchor(root, kBridgeViewPrefix + std::to_string(bridge), *zone.viewpoint);
      area_.clear_spots.push_back(zone.viewpoint->position);
    }
    // Leaving the zone is a second thin volume at its far end, so a zone at 200 m with a length of
    // 50 m has its exit at 250 m. The mode is set on the entry alone.
    MakeVolume(root, kCameraZoneExitPrefix + number, geometry_.PoseAt(zone.at_m + zone.length_m),
               kVolumeDepth_m, eTRIGGER_STATE::StaticCameraExit);
  }

  // Zero means that the mode is not a bridge view. A new bridge mode needs a case here, or its
  // zones get no anchor.
  static int BridgeViewNumber(e_CAMERA_MODE mode) {
    switch (mode) {
      case e_CAMERA_MODE::BridgeView_1:
        return 1;
      case e_CAMERA_MODE::BridgeView_2:
        return 2;
      case e_CAMERA_MODE::BridgeView_3:
        return 3;
      default:
        return 0;
    }
  }

  Scene& scene_;
  const LevelDefinition& level_;
  const ThemeStyle& style_;
  RouteGeometry geometry_;
  float flat_ground_m_;
  bool dressed_;
  std::span<const TrainModel> trains_;
  BuiltLevel built_;
  // Held as a Ref and not as a plain pointer, since it is used again after Lay has returned.
  Ref<SceneObject> root_;
  std::optional<LevelMeshes> meshes_;
  // Filled during Lay and read by Dress. Whatever the scenery has to avoid must be entered before
  // Lay ends.
  SceneryArea area_;
};

}  // namespace

BuiltLevel BuildLevel(Scene& scene, const LevelDefinition& level, const ThemeStyle& style,
                      float flat_ground_m, bool dressed, std::span<const TrainModel> trains) {
  // Shared ownership lets the build step's lambda keep the builder, with its geometry and
  // collected area, after this function returns. For an undressed level it is released on return.
  auto builder =
      std::make_shared<LevelBuilder>(scene, level, style, flat_ground_m, dressed, trains);
  BuiltLevel built = builder->Lay();
  if (dressed) scene.AddBuildStep([builder] { builder->Dress(); });
  return built;
}

}  // namespace sw
