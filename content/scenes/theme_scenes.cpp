#include "content/scenes/theme_scenes.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/audio/sound_setup.h"
#include "content/hud/gameplay_hud.h"
#include "content/hud/level_title_card.h"
#include "content/level/route_geometry.h"
#include "content/scenes/ground_grid.h"
#include "content/scenes/level_builder.h"
#include "content/scenes/line_crossings.h"
#include "content/scenes/scene_meshes.h"
#include "content/scenes/sign_faces.h"
#include "content/scenes/theme_style.h"
#include "content/scenes/water_surface.h"
#include "content/trains/train_builder.h"
#include "game/camera/camera_smooth_follow_with_rotation.h"
#include "game/camera/smooth_follow_cs.h"
#include "game/core/global_variables.h"
#include "game/frontend/gui_click_event.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_environment.h"
#include "platform/render/texture_library.h"

namespace sw {
namespace {

constexpr char kTrainModels[] = "TrainModels";
constexpr char kSun[] = "Sun";
constexpr char kGround[] = "Ground";
constexpr char kEnvironment[] = "Environment";
constexpr char kMainCamera[] = "MainCamera";
constexpr char kMainCameraTag[] = "MainCamera";
constexpr char kGamePlayManager[] = "GamePlayManager";
constexpr char kLevelEnabler[] = "LevelEnabler";
constexpr char kClickEvent[] = "GUIClickEvent";
// The flat ground reaches this far beyond every route, just under where each level's ground
// meets it, so that the two never fight over the same depth.
constexpr float kGroundMargin_m = 2000.0f;
constexpr char kSeaMesh[] = "sea";
constexpr char kGroundFrameMesh[] = "ground_frame";
constexpr int kSeaCells = 48;
constexpr float kGroundUnderTerrain_m = 0.1f;
constexpr float kGroundSample_m = 50.0f;
constexpr float kCameraFarClip_m = 1500.0f;

// The flat ground, `size` across round the origin, facing up, with `hole` (x, z from the origin)
// left out.
MeshData GroundFrame(Vec2 size, GroundRect hole) {
  const Vec2 lo = -0.5f * size, hi = 0.5f * size;
  hole.lo = glm::clamp(hole.lo, lo, hi);
  hole.hi = glm::clamp(hole.hi, lo, hi);
  MeshData mesh;
  for (const auto& [a, b] : {std::pair{lo, hi}, std::pair{hole.lo, hole.hi}}) {
    for (const Vec2 corner : {a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)})
      mesh.positions.emplace_back(corner.x, 0.0f, corner.y);
  }
  mesh.normals.assign(mesh.positions.size(), kUp);
  mesh.colors.assign(mesh.positions.size(), Vec4(1.0f));
  mesh.uvs.assign(mesh.positions.size(), Vec2(0.0f));
  const auto triangle = [&mesh](uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 pa = mesh.positions[a];
    if (glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa).y < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  };
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t next = (i + 1) % 4;
    triangle(i, next, 4 + next);
    triangle(i, 4 + next, 4 + i);
  }
  return mesh;
}

// The flat ground round every level, `size` across round `centre`, but for the played level's
// own ground (its grid, a cell in from its edge): drawn under that, it would cost each of those
// pixels a depth test, and fight it for the pixels near the horizon.
void AddFlatGround(Scene& scene, const ThemeStyle& style, Vec3 centre, Vec2 size,
                   const LevelDefinition* played) {
  SceneObject& ground = scene.CreateObject(kGround);
  ground.SetPosition(centre - kUp * kGroundUnderTerrain_m);
  if (!played) {
    ground.SetLocalScale({size.x, 1.0f, size.y});
    ground.AddComponent<MeshRenderer>(kGroundMesh, Paint(style.ground_color));
    return;
  }
  GroundRect hole = GroundCovered(RouteGeometry(played->route));
  hole.lo += Vec2(kGroundCell_m) - Vec2(centre.x, centre.z);
  hole.hi -= Vec2(kGroundCell_m) + Vec2(centre.x, centre.z);
  MeshLibrary::Shared().Register(kGroundFrameMesh, GroundFrame(size, hole));
  ground.AddComponent<MeshRenderer>(kGroundFrameMesh, Paint(style.ground_color));
}

// Returns the height the levels' ground falls away to: a little under the lowest rails of all.
// The light is that of the level played (`played`, when the scene holds it).
float AddSkyAndGround(Scene& scene, const ThemeStyle& style,
                      const std::vector<const LevelDefinition*>& levels,
                      const LevelDefinition* played) {
  const WorldLight light = LightAt(style, played ? played->light : TimeOfDay::kDay);
  auto& environment = scene.CreateObject(kEnvironment).AddComponent<RenderEnvironment>();
  environment.SetSkyTopColor(light.sky_top);
  environment.SetSkyHorizonColor(light.sky_horizon);
  environment.SetFogColor(light.sky_horizon);
  environment.SetFogDistances(light.fog_start_m, light.fog_end_m);
  environment.SetAmbientColor(light.ambient);

  SceneObject& sun = scene.CreateObject(kSun);
  sun.SetRotation(EulerDegrees(light.sun_angles_deg));
  auto& sun_light = sun.AddComponent<Light>(LightKind::kSun);
  sun_light.SetColor(light.sun_color);
  sun_light.SetIntensity(light.sun_intensity);

  Vec3 lo(std::numeric_limits<float>::infinity());
  Vec3 hi(-std::numeric_limits<float>::infinity());
  for (const LevelDefinition* level : levels) {
    for (const RoutePose& pose : RouteGeometry(level->route).Sample(kGroundSample_m)) {
      lo = glm::min(lo, pose.position);
      hi = glm::max(hi, pose.position);
    }
  }
  if (levels.empty()) lo = hi = Vec3(0.0f);
  const float height_m = lo.y - kGroundUnderRails_m;
  const Vec3 centre(0.5f * (lo.x + hi.x), height_m, 0.5f * (lo.z + hi.z));
  const Vec2 size(hi.x - lo.x + 2.0f * kGroundMargin_m, hi.z - lo.z + 2.0f * kGroundMargin_m);
  if (style.sea_drop_m > 0.0f) {
    // Cells, so that the fog (worked out at the vertices) fades the sea with distance. It covers
    // the sea floor all over: no ground need be drawn under it.
    MeshLibrary::Shared().Register(kSeaMesh, WaterMesh(GridMesh(size, {kSeaCells, kSeaCells})));
    AddWater(scene, nullptr, kSeaMesh, centre - kUp * kSeaUnderFlatGround_m, style);
  } else {
    AddFlatGround(scene, style, centre, size, played);
  }
  return height_m;
}

SceneObject& AddCamera(Scene& scene) {
  SceneObject& object = scene.CreateObject(kMainCamera);
  object.SetTag(kMainCameraTag);
  object.AddComponent<Camera>().SetFarClip(kCameraFarClip_m);
  object.AddComponent<game::CameraSmoothFollowWithRotation>();
  object.AddComponent<game::SmoothFollowCs>();
  return object;
}

void AddLevel(Scene& scene, const LevelDefinition& level, const ThemeStyle& style,
              float flat_ground_m, bool played, std::span<const TrainModel> trains,
              game::GamePlayManager& manager, game::LevelEnabler& enabler) {
  const BuiltLevel built = BuildLevel(scene, level, style, flat_ground_m, played, trains);
  enabler.levels_all.emplace_back(built.root);
  if (!played) return;
  for (Collider* zone : built.station_zones)
    manager._StationTrigger.emplace_back(zone);
  for (SceneObject* blocker : built.road_blockers)
    manager._StationRoadBlocker.emplace_back(blocker);
  for (const StationPassengers& passengers : built.passengers) {
    game::StationCharacters& characters = manager._StationCharacters.emplace_back();
    characters._characterInStationLeftSide.assign(passengers.left.begin(), passengers.left.end());
    characters._characterInStationRightSide.assign(passengers.right.begin(),
                                                   passengers.right.end());
  }
}

// The engine heard is the one the level will spawn; an index out of range spawns none, and
// then any engine sound will do.
TrainKind ChosenTrainKind(std::span<const TrainModel> trains) {
  const int32_t index = game::GlobalVariables::i_CurrentTrainSelected;
  return index >= 0 && static_cast<size_t>(index) < trains.size() ? trains[index].kind
                                                                  : TrainKind::kSteam;
}

}  // namespace

void BuildThemeScene(Scene& scene, std::string_view theme, const LevelLibrary& levels,
                     std::span<const TrainModel> trains) {
  const ThemeStyle& style = StyleOfTheme(theme);
  ReleaseLevelMeshes();
  RegisterPropMeshes(MeshLibrary::Shared());
  RegisterSignFaces(TextureLibrary::Shared());
  const std::vector<const LevelDefinition*> theme_levels = levels.LevelsOfTheme(theme);

  SceneObject& models = scene.CreateObject(kTrainModels);
  models.SetActive(false);
  std::vector<Ref<SceneObject>> templates;
  for (const TrainModel& model : trains)
    templates.emplace_back(&BuildTrainModel(scene, model, &models));

  AddSoundController(scene, SceneMusic::kDriving, ChosenTrainKind(trains));
  const LevelDefinition* played = nullptr;
  for (const LevelDefinition* level : theme_levels) {
    if (level->level_data.mi_Level == game::GlobalVariables::iCurrentLevel) played = level;
  }
  const float flat_ground_m = AddSkyAndGround(scene, style, theme_levels, played);
  SceneObject& camera = AddCamera(scene);
  BuildGameplayHud(scene);
  if (const LevelDefinition* played = levels.Find(game::GlobalVariables::iCurrentLevel))
    BuildLevelTitleCard(scene, played->title, played->objective);
  auto& manager = scene.CreateObject(kGamePlayManager).AddComponent<game::GamePlayManager>();
  manager._DiffTrains = std::move(templates);
  scene.CreateObject(kClickEvent).AddComponent<game::GUIClickEvent>();
  auto& enabler = scene.CreateObject(kLevelEnabler).AddComponent<game::LevelEnabler>();
  enabler.Camera_manager = &camera;

  // One level a build step, so that a load behind the loading screen spreads them over frames.
  const Ref<game::GamePlayManager> manager_ref(&manager);
  const Ref<game::LevelEnabler> enabler_ref(&enabler);
  for (const LevelDefinition* level : theme_levels) {
    const bool played = level->level_data.mi_Level == game::GlobalVariables::iCurrentLevel;
    scene.AddBuildStep(
        [&scene, level, &style, flat_ground_m, played, trains, manager_ref, enabler_ref] {
          game::GamePlayManager* manager = manager_ref.Get();
          game::LevelEnabler* enabler = enabler_ref.Get();
          if (!manager || !enabler) return;
          AddLevel(scene, *level, style, flat_ground_m, played, trains, *manager, *enabler);
        });
  }
}

void RegisterThemeScenes(Engine& engine, const LevelLibrary& levels,
                         std::span<const TrainModel> trains) {
  const auto shared_levels = std::make_shared<const LevelLibrary>(levels);
  const auto shared_trains =
      std::make_shared<const std::vector<TrainModel>>(trains.begin(), trains.end());
  for (std::string_view theme : kThemeScenes) {
    engine.RegisterScene(std::string(theme), [theme, shared_levels, shared_trains](Scene& scene) {
      BuildThemeScene(scene, theme, *shared_levels, *shared_trains);
    });
  }
}

}  // namespace sw
