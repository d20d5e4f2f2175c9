#include "content/frontend/menu_diorama.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/ground_grid.h"
#include "content/scenes/scene_meshes.h"
#include "content/scenes/theme_style.h"
#include "content/scenes/water_surface.h"
#include "content/trains/train_builder.h"
#include "game/effects/ping_pong_move.h"
#include "game/effects/rotate_component.h"
#include "game/frontend/menu_train_movement.h"
#include "game/gameplay/character_animator.h"
#include "game/traffic/follow_train.h"
#include "game/train/path_enabler_zel.h"
#include "game/train/train_collision_handler.h"
#include "game/train/train_movement_script.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rail_consist.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

constexpr char kDioramaMesh[] = "menu_diorama";
constexpr char kPondMesh[] = "menu_pond";
constexpr char kPond[] = "MenuPond";
constexpr char kBoatMesh[] = "menu_boat";
constexpr char kBoat[] = "MenuBoat";
constexpr char kVaneMesh[] = "menu_weather_vane";
constexpr char kBirdMesh[] = "menu_bird";
constexpr char kSignalPostMesh[] = "menu_signal_post";
constexpr char kSignalArmMesh[] = "menu_signal_arm";
constexpr char kTrackMeshPrefix[] = "menu_track_";
constexpr char kSleepersMeshPrefix[] = "menu_sleepers_";
constexpr char kBoard[] = "MenuBoard";
constexpr char kTrackPrefix[] = "MenuTrack";
constexpr char kSleepers[] = "Sleepers";
constexpr char kEngineCar[] = "Engine";

constexpr Vec2 kBoardSize_m{100.0f, 64.0f};
constexpr float kBoardThickness_m = 1.2f;
constexpr float kFrameWidth_m = 1.6f;
constexpr float kFrameRise_m = 0.5f;
constexpr float kLegHeight_m = 26.0f;
constexpr float kLegWidth_m = 3.0f;
constexpr float kFloorY_m = -kGroundUnderRails_m - kBoardThickness_m - kLegHeight_m;

constexpr Vec4 kGrass{0.32f, 0.56f, 0.24f, 1.0f};
constexpr Vec4 kDarkGrass{0.25f, 0.47f, 0.2f, 1.0f};
constexpr Vec4 kWood{0.45f, 0.27f, 0.14f, 1.0f};
constexpr Vec4 kDarkWood{0.3f, 0.17f, 0.09f, 1.0f};
constexpr Vec4 kFloor{0.36f, 0.24f, 0.17f, 1.0f};
constexpr Vec4 kRug{0.5f, 0.14f, 0.12f, 1.0f};
constexpr Vec4 kRugBorder{0.82f, 0.64f, 0.32f, 1.0f};
constexpr Vec4 kWater{0.22f, 0.45f, 0.62f, 1.0f};
constexpr Vec2 kPondDrift{0.04f, 0.025f};  // ripple tiles a second
// A toy sailing boat drifting to and fro across the pond, its hull a little under the water.
constexpr Vec3 kBoatAt{-13.0f, -0.35f, -10.0f};
constexpr float kBoatDrift_m = 3.0f;
constexpr float kBoatPace = 0.45f;  // radians of its swing a second
constexpr Vec4 kHull{0.85f, 0.85f, 0.8f, 1.0f};
constexpr Vec4 kSail{0.95f, 0.4f, 0.25f, 1.0f};
constexpr Vec4 kTrunk{0.4f, 0.26f, 0.15f, 1.0f};
constexpr Vec4 kPine{0.13f, 0.36f, 0.2f, 1.0f};
constexpr Vec4 kLeaf{0.26f, 0.5f, 0.2f, 1.0f};
constexpr Vec4 kWall{0.9f, 0.82f, 0.66f, 1.0f};
constexpr Vec4 kRoof{0.62f, 0.24f, 0.16f, 1.0f};
constexpr Vec4 kWindow{0.25f, 0.32f, 0.4f, 1.0f};
constexpr Vec4 kPlatformStone{0.72f, 0.7f, 0.66f, 1.0f};
constexpr Vec4 kPath{0.78f, 0.68f, 0.5f, 1.0f};
constexpr Vec4 kIron{0.16f, 0.16f, 0.17f, 1.0f};
constexpr Vec4 kUniform{0.14f, 0.2f, 0.42f, 1.0f};
constexpr Vec4 kSkin{0.86f, 0.66f, 0.52f, 1.0f};

// The station master paces the platform, walking, from one end of its middle to the other.
constexpr Vec3 kMasterAt{0.0f, 0.85f, kMenuLoopRadius_m + 4.2f};
constexpr float kMasterPace_m = 7.0f;
constexpr float kMasterStride = 0.35f;  // radians of his swing a second
const std::vector<AnimatorStateRule> kFigureRules{
    {"Walk", "walk"}, {"Run", "run"}, {"Sit", "sit"}, {"Drive", "drive"}, {"Idle", "idle"}};
constexpr char kFigureRest[] = "idle";

// A few birds over the board keep up with the little train, trailing it.
constexpr float kFlockHeight_m = 14.0f;
constexpr std::array kBirds{Vec3(0.0f), Vec3(-2.2f, 0.6f, -1.4f), Vec3(1.8f, -0.4f, -2.0f),
                            Vec3(-0.6f, 1.0f, -3.2f), Vec3(2.8f, 0.8f, -0.6f)};
constexpr Vec4 kBird{0.12f, 0.11f, 0.1f, 1.0f};

// A semaphore at the far end of the right-hand curve, facing the train as it comes round: the
// arm drops to danger once the engine has passed, and rises again on the far straight.
constexpr float kCurveCentreX_m = 0.5f * kMenuLoopStraight_m;
constexpr Vec3 kSignalAt{kCurveCentreX_m + kMenuLoopRadius_m + 3.0f, 0.0f, 0.0f};
constexpr float kArmHeight_m = 6.2f;
constexpr float kClearArm_deg = 45.0f;
constexpr float kPassedSignal_deg = 30.0f;  // how far round the curve past the signal
constexpr Vec3 kResetAt{0.0f, 0.0f, kMenuLoopRadius_m};
constexpr Vec3 kSignalVolume_m{4.0f, 6.0f, 4.0f};
constexpr Vec4 kSignalRed{0.8f, 0.12f, 0.1f, 1.0f};
constexpr Vec4 kSignalWhite{0.92f, 0.92f, 0.9f, 1.0f};

// A weather vane on the first cottage's ridge, swinging round in the breeze by a fixed step a
// frame: its arrow points along +x.
constexpr Vec3 kVaneAt{-43.0f, 6.1f, -12.0f};
constexpr float kVaneTurn = 40.0f;  // degrees a second at the first frame's pace

// The drive of the little train: gentle, and capped at about 30 km/h.
constexpr int32_t kDriveTorque_nm = 8000;
constexpr float kDriveMaxSpeed = 14.0f;
// The engine's front starts this far along the near straight.
constexpr float kTrainStart_m = 30.0f;
constexpr int kTrainCars = 2;

// Where the trees stand, and how tall; pines where `pine`, else round-topped ones.
struct Tree {
  Vec2 at;
  float height_m;
  bool pine;
};
constexpr std::array kTrees{
    Tree{{-44.0f, -26.0f}, 9.0f, true},  Tree{{-40.0f, 27.0f}, 11.0f, true},
    Tree{{-45.0f, 8.0f}, 8.0f, false},   Tree{{44.0f, -25.0f}, 10.0f, true},
    Tree{{45.0f, 20.0f}, 9.0f, false},   Tree{{40.0f, 28.0f}, 12.0f, true},
    Tree{{-12.0f, 5.0f}, 8.0f, true},    Tree{{-7.0f, -6.0f}, 6.5f, false},
    Tree{{10.0f, 7.0f}, 7.0f, false},    Tree{{15.0f, -5.0f}, 9.5f, true},
    Tree{{-26.0f, 0.0f}, 7.5f, true},    Tree{{27.0f, 1.0f}, 8.0f, true},
    Tree{{-30.0f, -27.0f}, 7.0f, false}, Tree{{22.0f, -27.5f}, 6.0f, false},
};

void AddBox(MeshData& mesh, Vec3 centre, Vec3 size, Vec4 color) {
  mesh.Append(BoxMesh(size), Placement(centre), color);
}

void AddBoardAndTable(MeshData& mesh) {
  const float top = -kGroundUnderRails_m;
  AddBox(mesh, {0.0f, top - 0.5f * kBoardThickness_m, 0.0f},
         {kBoardSize_m.x, kBoardThickness_m, kBoardSize_m.y}, kGrass);
  const float frame_h = kBoardThickness_m + kFrameRise_m;
  const float frame_y = top + kFrameRise_m - 0.5f * frame_h;
  const float half_x = 0.5f * (kBoardSize_m.x + kFrameWidth_m);
  const float half_z = 0.5f * (kBoardSize_m.y + kFrameWidth_m);
  for (float side : {-1.0f, 1.0f}) {
    AddBox(mesh, {0.0f, frame_y, side * half_z},
           {kBoardSize_m.x + 2.0f * kFrameWidth_m, frame_h, kFrameWidth_m}, kWood);
    AddBox(mesh, {side * half_x, frame_y, 0.0f}, {kFrameWidth_m, frame_h, kBoardSize_m.y}, kWood);
  }
  const float leg_y = top - kBoardThickness_m - 0.5f * kLegHeight_m;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      AddBox(mesh,
             {sx * (0.5f * kBoardSize_m.x - kLegWidth_m), leg_y,
              sz * (0.5f * kBoardSize_m.y - kLegWidth_m)},
             {kLegWidth_m, kLegHeight_m, kLegWidth_m}, kDarkWood);
    }
  }
  // The room's floor, far enough out to fill the view under the table, and a rug under it.
  mesh.Append(GridMesh({600.0f, 600.0f}, {1, 1}), Placement({0.0f, kFloorY_m, 0.0f}), kFloor);
  AddBox(mesh, {0.0f, kFloorY_m + 0.05f, 0.0f}, {150.0f, 0.1f, 110.0f}, kRug);
  AddBox(mesh, {0.0f, kFloorY_m + 0.1f, 0.0f}, {136.0f, 0.1f, 96.0f}, kRugBorder);
  AddBox(mesh, {0.0f, kFloorY_m + 0.15f, 0.0f}, {130.0f, 0.1f, 90.0f}, kRug);
}

void AddTrees(MeshData& mesh) {
  for (const Tree& tree : kTrees) {
    const Vec3 base{tree.at.x, -kGroundUnderRails_m, tree.at.y};
    const float trunk = 0.3f * tree.height_m;
    mesh.Append(CylinderMesh(0.35f, trunk, 6), Placement(base + Vec3(0.0f, 0.5f * trunk, 0.0f)),
                kTrunk);
    if (tree.pine) {
      const float crown = tree.height_m - 0.6f * trunk;
      mesh.Append(ConeMesh(0.3f * tree.height_m, 0.0f, crown, 8, Shading::kFlat),
                  Placement(base + Vec3(0.0f, 0.6f * trunk + 0.5f * crown, 0.0f)), kPine);
    } else {
      const float r = 0.38f * tree.height_m;
      mesh.Append(SphereMesh(r, 8, 6, Shading::kFlat),
                  Placement(base + Vec3(0.0f, tree.height_m - r, 0.0f)), kLeaf);
    }
  }
}

// Two low hills inside the oval, and a sandy path to the station.
void AddHills(MeshData& mesh) {
  mesh.Append(SphereMesh(1.0f, 16, 8),
              Placement({-4.0f, -kGroundUnderRails_m, 2.0f}, Vec3(0.0f), {16.0f, 4.5f, 10.0f}),
              kDarkGrass);
  mesh.Append(SphereMesh(1.0f, 16, 8),
              Placement({8.0f, -kGroundUnderRails_m, -3.0f}, Vec3(0.0f), {10.0f, 3.0f, 7.0f}),
              kGrass);
  mesh.Append(RibbonMesh(std::array{Vec3(12.0f, -0.28f, 31.0f), Vec3(12.0f, -0.28f, 26.0f)}, 3.0f),
              Mat4(1.0f), kPath);
}

// Beside the far straight, outside the oval: a platform and a station house behind it.
void AddStation(MeshData& mesh) {
  const float track_z = kMenuLoopRadius_m;
  const float platform_z = track_z + 3.2f;
  AddBox(mesh, {0.0f, 0.35f, platform_z}, {40.0f, 1.0f, 3.6f}, kPlatformStone);
  const Vec3 house{0.0f, -kGroundUnderRails_m, platform_z + 5.0f};
  const Vec3 size{16.0f, 6.0f, 6.0f};
  AddBox(mesh, house + Vec3(0.0f, 0.5f * size.y, 0.0f), size, kWall);
  const std::array<Vec2, 3> gable{Vec2(-0.5f * size.z - 0.8f, 0.0f),
                                  Vec2(0.5f * size.z + 0.8f, 0.0f), Vec2(0.0f, 3.2f)};
  mesh.Append(PrismMesh(gable, size.x + 1.6f),
              Placement(house + Vec3(0.0f, size.y, 0.0f), {0.0f, 90.0f, 0.0f}), kRoof);
  // Windows and a door on the side that faces the track.
  const float face_z = house.z - 0.5f * size.z - 0.05f;
  for (float x : {-5.5f, -2.5f, 2.5f, 5.5f})
    AddBox(mesh, {x, house.y + 3.4f, face_z}, {1.6f, 1.8f, 0.1f}, kWindow);
  AddBox(mesh, {0.0f, house.y + 1.6f, face_z}, {1.8f, 3.2f, 0.1f}, kDarkWood);
  // A chimney.
  AddBox(mesh, house + Vec3(4.5f, size.y + 2.6f, 0.0f), {1.0f, 2.4f, 1.0f}, kRoof);
}

// Two cottages in the corners, turned a little off the board's lines.
void AddCottages(MeshData& mesh) {
  for (const auto& [at, yaw_deg] : {std::pair{Vec3(-43.0f, -0.3f, -12.0f), 20.0f},
                                    std::pair{Vec3(34.0f, -0.3f, -26.0f), -15.0f}}) {
    const Vec3 size{7.0f, 4.0f, 5.0f};
    mesh.Append(BoxMesh(size),
                Placement(at + Vec3(0.0f, 0.5f * size.y, 0.0f), {0.0f, yaw_deg, 0.0f}), kWall);
    const std::array<Vec2, 3> gable{Vec2(-0.5f * size.z - 0.5f, 0.0f),
                                    Vec2(0.5f * size.z + 0.5f, 0.0f), Vec2(0.0f, 2.4f)};
    mesh.Append(PrismMesh(gable, size.x + 0.8f),
                Placement(at + Vec3(0.0f, size.y, 0.0f), {0.0f, yaw_deg + 90.0f, 0.0f}), kRoof);
  }
}

// The diorama's meshes never change: a later visit to the menu draws the ones made before.
template <class Make>
void RegisterOnce(const std::string& name, Make make) {
  MeshLibrary& library = MeshLibrary::Shared();
  if (library.Find(name) == kNoMesh) library.Register(name, make());
}

// The pond between the hills, drawn on its own for its drifting ripples.
MeshData MakePondMesh() {
  MeshData pond;
  pond.Append(CylinderMesh(1.0f, 0.1f, 24),
              Placement({-13.0f, -0.25f, -10.0f}, Vec3(0.0f), {5.5f, 1.0f, 3.5f}));
  SetWaterUvs(pond);
  return pond;
}

MeshData MakeBoatMesh() {
  MeshData boat;
  AddBox(boat, {0.0f, 0.25f, 0.0f}, {2.6f, 0.5f, 1.1f}, kHull);
  AddBox(boat, {0.0f, 1.4f, 0.0f}, {0.12f, 2.2f, 0.12f}, kDarkWood);
  AddBox(boat, {0.55f, 1.5f, 0.0f}, {1.0f, 1.6f, 0.05f}, kSail);
  return boat;
}

void AddBoat(Scene& scene) {
  RegisterOnce(kBoatMesh, MakeBoatMesh);
  SceneObject& boat = scene.CreateObject(kBoat);
  boat.SetPosition(kBoatAt);
  boat.AddComponent<MeshRenderer>(kBoatMesh);
  auto& drift = boat.AddComponent<game::pingPongMove>();
  drift.startPos = {-kBoatDrift_m, 0.0f, 0.0f};
  drift.endPos = {kBoatDrift_m, 0.0f, 0.0f};
  drift.speed = kBoatPace;
}

// A station master walks up and down the platform, his animation asked for by request.
void AddStationMaster(Scene& scene) {
  RegisterPropMeshes(MeshLibrary::Shared());
  SceneObject& master = scene.CreateObject(kMenuStationMaster);
  master.SetPosition(kMasterAt);
  master.SetRotation(EulerDegrees({0.0f, 90.0f, 0.0f}));
  master.AddComponent<MeshRenderer>(kPassengerBodyMesh, Paint(kUniform));
  master.AddComponent<MeshRenderer>(kPassengerHeadMesh, Paint(kSkin));
  master.AddComponent<Animator>().SetStateRules(kFigureRules, kFigureRest);
  auto& figure = master.AddComponent<game::CharacterAnimator>();
  figure.walk = true;
  figure.changeState = true;
  auto& pace = master.AddComponent<game::pingPongMove>();
  pace.startPos = {-kMasterPace_m, 0.0f, 0.0f};
  pace.endPos = {kMasterPace_m, 0.0f, 0.0f};
  pace.speed = kMasterStride;
}

// Wings spread in a shallow V, seen from above and from the side.
MeshData MakeBirdMesh() {
  MeshData bird;
  for (const float side : {-1.0f, 1.0f})
    bird.Append(BoxMesh({0.9f, 0.06f, 0.3f}),
                Placement({side * 0.42f, 0.12f, 0.0f}, {0.0f, 0.0f, side * 20.0f}), kBird);
  AddBox(bird, {0.0f, 0.0f, 0.1f}, {0.16f, 0.14f, 0.5f}, kBird);
  return bird;
}

void AddFlock(Scene& scene, SceneObject& engine) {
  RegisterOnce(kBirdMesh, MakeBirdMesh);
  SceneObject& flock = scene.CreateObject(kMenuBirds);
  flock.SetPosition(engine.Position() + Vec3(0.0f, kFlockHeight_m, 0.0f));
  for (const Vec3& at : kBirds) {
    SceneObject& bird = scene.CreateObject("Bird", &flock);
    bird.SetLocalPosition(at);
    bird.AddComponent<MeshRenderer>(kBirdMesh);
  }
  flock.AddComponent<game::followTrain>().Mytrain = &engine;
}

MeshData MakeSignalPostMesh() {
  MeshData post;
  AddBox(post, {0.0f, 0.5f * kArmHeight_m + 0.4f, 0.0f}, {0.3f, kArmHeight_m + 0.8f, 0.3f},
         kSignalWhite);
  AddBox(post, {0.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 1.0f}, kDarkWood);
  return post;
}

// Pivoted at its inner end, reaching out over the track (-x), its face towards the train (-z).
MeshData MakeSignalArmMesh() {
  MeshData arm;
  AddBox(arm, {-1.3f, 0.0f, -0.2f}, {2.4f, 0.4f, 0.08f}, kSignalRed);
  AddBox(arm, {-2.1f, 0.0f, -0.25f}, {0.3f, 0.42f, 0.02f}, kSignalWhite);
  return arm;
}

SceneObject& AddSignalArm(Scene& scene, SceneObject& post, const char* name, float up_deg) {
  SceneObject& arm = scene.CreateObject(name, &post);
  arm.SetLocalPosition({0.0f, kArmHeight_m, 0.0f});
  arm.SetLocalRotation(EulerDegrees({0.0f, 0.0f, -up_deg}));
  arm.AddComponent<MeshRenderer>(kSignalArmMesh);
  return arm;
}

void AddSignalVolume(Scene& scene, SceneObject& signal, const char* name, Vec3 at,
                     SceneObject& shows, SceneObject& hides) {
  SceneObject& volume = scene.CreateObject(name, &signal);
  volume.SetPosition(at);
  volume.AddComponent<Collider>(kSignalVolume_m, Vec3(0.0f, 0.5f * kSignalVolume_m.y - 1.0f, 0.0f),
                                true);
  auto& enabler = volume.AddComponent<game::PathEnabler_zel>();
  enabler.EnablePaths.emplace_back(&shows);
  enabler.DisablePaths.emplace_back(&hides);
}

void AddSignal(Scene& scene) {
  RegisterOnce(kSignalPostMesh, MakeSignalPostMesh);
  RegisterOnce(kSignalArmMesh, MakeSignalArmMesh);
  SceneObject& signal = scene.CreateObject(kMenuSignal);
  SceneObject& post = scene.CreateObject("SignalPost", &signal);
  post.SetPosition(kSignalAt);
  post.AddComponent<MeshRenderer>(kSignalPostMesh);
  SceneObject& clear = AddSignalArm(scene, post, kMenuSignalClear, kClearArm_deg);
  SceneObject& danger = AddSignalArm(scene, post, kMenuSignalDanger, 0.0f);
  danger.SetActive(false);
  const float past = glm::radians(kPassedSignal_deg);
  const Vec3 passed{kCurveCentreX_m + kMenuLoopRadius_m * std::cos(past), 0.0f,
                    kMenuLoopRadius_m * std::sin(past)};
  AddSignalVolume(scene, signal, "SignalPassed", passed, danger, clear);
  AddSignalVolume(scene, signal, "SignalReset", kResetAt, clear, danger);
}

MeshData MakeVaneMesh() {
  MeshData vane;
  AddBox(vane, {0.0f, 0.9f, 0.0f}, {0.1f, 1.8f, 0.1f}, kIron);
  AddBox(vane, {0.0f, 1.6f, 0.0f}, {2.2f, 0.08f, 0.08f}, kIron);
  AddBox(vane, {1.05f, 1.6f, 0.0f}, {0.4f, 0.3f, 0.05f}, kIron);
  AddBox(vane, {-1.0f, 1.6f, 0.0f}, {0.3f, 0.5f, 0.05f}, kIron);
  return vane;
}

void AddWeatherVane(Scene& scene) {
  RegisterOnce(kVaneMesh, MakeVaneMesh);
  SceneObject& vane = scene.CreateObject(kMenuWeatherVane);
  vane.SetPosition(kVaneAt);
  vane.AddComponent<MeshRenderer>(kVaneMesh);
  auto& turn = vane.AddComponent<game::rotateComponent>();
  turn.yy = 1.0f;
  turn.speed = kVaneTurn;
}

MeshData MakeDioramaMesh() {
  MeshData mesh;
  AddBoardAndTable(mesh);
  AddTrees(mesh);
  AddHills(mesh);
  AddStation(mesh);
  AddCottages(mesh);
  return mesh;
}

std::vector<TrackPiece> LoopPieces() {
  std::vector<TrackPiece> pieces;
  TrackPose pose{{-0.5f * kMenuLoopStraight_m, 0.0f, -kMenuLoopRadius_m}, kRight};
  for (int half = 0; half < 2; ++half) {
    pieces.push_back(StraightTrack(pose, kMenuLoopStraight_m));
    pieces.push_back(ArcTrack(pieces.back().end, kMenuLoopRadius_m, 180.0f, TurnSide::kLeft));
    pose = pieces.back().end;
  }
  return pieces;
}

std::vector<TrackSegment*> LayLoop(Scene& scene) {
  std::vector<TrackSegment*> segments;
  const std::vector<TrackPiece> pieces = LoopPieces();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::vector<Vec3>& points = pieces[i].points;
    const std::string index = std::to_string(i);
    const std::string rails = kTrackMeshPrefix + index;
    const std::string sleepers = kSleepersMeshPrefix + index;
    RegisterOnce(rails, [&points] { return RailsMesh(points, Vec3(0.0f)); });
    RegisterOnce(sleepers, [&points] { return SleepersMesh(points, Vec3(0.0f)); });
    SceneObject& object = scene.CreateObject(kTrackPrefix + index);
    object.AddComponent<MeshRenderer>(rails);
    scene.CreateObject(kSleepers, &object).AddComponent<MeshRenderer>(sleepers);
    segments.push_back(&TrackSegment::Build(object, points));
  }
  for (size_t i = 0; i < segments.size(); ++i)
    TrackSegment::Connect(*segments[i], *segments[(i + 1) % segments.size()]);
  return segments;
}

// The gameplay train's own controller and trigger handlers have nothing to do here: the
// diorama drives the engine's wheels itself.
game::MenuTrainMovement& MakeDioramaTrain(Scene& scene, const TrainModel& model,
                                          TrackSegment& start) {
  TrainModel small = model;
  small.car_count = std::min(model.car_count, kTrainCars);
  SceneObject& train = BuildTrainModel(scene, small);
  train.SetName(kMenuTrain);
  auto& drive = train.AddComponent<game::MenuTrainMovement>();
  if (auto* movement = train.GetComponent<game::TrainMovementScript>()) {
    drive._WheelRigidBodys = movement->_WheelRigidBodys;
    movement->Destroy();
  }
  for (auto* handler : train.GetComponentsInChildren<game::TrainCollisionHandler>(true))
    handler->Destroy();
  // Lamps meant for a night line would flood the little board; the lenses still glow.
  for (auto* lamp : train.GetComponentsInChildren<Light>(true))
    lamp->SetEnabled(false);
  drive._iConstantForMoveVelocity = kDriveTorque_nm;
  drive.currentMaxSpeed = kDriveMaxSpeed;
  drive.SetEnabled(false);
  // Active first: the consist finds its wheels among the active objects under its cars.
  train.SetActive(true);
  train.GetComponent<RailConsist>()->PlaceOnTrack(start, kTrainStart_m);
  return drive;
}

}  // namespace

game::MenuTrainMovement& BuildMenuDiorama(Scene& scene, const TrainModel& model) {
  RegisterOnce(kDioramaMesh, MakeDioramaMesh);
  scene.CreateObject(kBoard).AddComponent<MeshRenderer>(kDioramaMesh);
  RegisterOnce(kPondMesh, MakePondMesh);
  AddWaterSurface(scene, nullptr, kPond, kPondMesh, kWater, kPondDrift);
  AddBoat(scene);
  AddStationMaster(scene);
  AddWeatherVane(scene);
  AddSignal(scene);
  const std::vector<TrackSegment*> loop = LayLoop(scene);
  game::MenuTrainMovement& train = MakeDioramaTrain(scene, model, *loop.front());
  if (SceneObject* engine = train.Object().FindChild(kEngineCar)) {
    AddFlock(scene, *engine);
  } else {
    LogWarning("MenuScene: no engine for the birds to follow");
  }
  return train;
}

}  // namespace sw
