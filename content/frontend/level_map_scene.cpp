/*
 * Assembles the level map by creating the handler early and then filling its public fields with
 * each object as it is built: level buttons, faces, gates, marker, camera and panels. Shared
 * meshes are registered first, because the renderers refer to them by name. The level buttons go
 * into the handler in level order, and only levels found in the library are entered as playable.
 * The panels come last, since they need both the handler and the Levelbtns that sits on the camera
 * object.
 */
#include "content/frontend/level_map_scene.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "content/audio/sound_setup.h"
#include "content/frontend/level_map_board.h"
#include "content/frontend/level_map_panels.h"
#include "content/hud/hud_style.h"
#include "content/scenes/digit_font.h"
#include "content/scenes/theme_style.h"
#include "game/core/global_variables.h"
#include "game/effects/on_mouse_down_effect.h"
#include "game/frontend/gui_click_event.h"
#include "game/frontend/level_details_in_level_selection.h"
#include "game/frontend/level_selection_camera.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/levelbtns.h"
#include "game/frontend/selected_level_animation.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_environment.h"

namespace sw {
namespace {

using namespace hud_style;

// These names are keys into the shared mesh library, used once to register and again by each
// renderer. A number's key is the prefix plus its digits, as in "level_map_number_7".
constexpr char kBoardMesh[] = "level_map_board";
constexpr char kButtonMesh[] = "level_map_button";
constexpr char kStarMesh[] = "level_map_star";
constexpr char kGateMesh[] = "level_map_gate";
constexpr char kMarkerMesh[] = "level_map_marker";
constexpr char kNumberMeshPrefix[] = "level_map_number_";

constexpr char kMainCameraTag[] = "MainCamera";
constexpr char kLevelWord[] = "Level";

// The camera looks along +z from here, so a smaller z is nearer to the viewer. Numbers, stars and
// gates are given negative offsets to stand in front of the buttons.
constexpr float kCameraZ = -30.0f;
// Half the height of the view: 10 units show from bottom to top, and at 16:9 the half width comes
// to about 8.89.
constexpr float kCameraSize = 5.0f;
constexpr float kButtonRadius = 0.55f;
// Half the widest view (16:9 at the normal size): the anchor stays this far inside each end.
constexpr float kHalfView = kCameraSize * 16.0f / 9.0f;

constexpr Vec4 kLockedFace{0.45f, 0.47f, 0.5f, 1.0f};
constexpr Vec4 kComingSoonFace{0.25f, 0.27f, 0.32f, 0.55f};
// The unlocked faces by region, in level order.
constexpr std::array<Vec4, 5> kRegionFaces{{{0.95f, 0.55f, 0.15f, 1.0f},
                                            {0.25f, 0.55f, 0.9f, 1.0f},
                                            {0.15f, 0.7f, 0.45f, 1.0f},
                                            {0.75f, 0.3f, 0.6f, 1.0f},
                                            {0.9f, 0.3f, 0.25f, 1.0f}}};

// Levels count from 1, so 1 is taken off before dividing. If a region holds ten levels, level 10
// gives region 0 and level 11 gives region 1. There is no range check: the caller must stay within
// the regions listed above.
Material FaceOf(int32_t level) {
  Material face =
      Paint(kRegionFaces[static_cast<size_t>((level - 1) / level_map::kLevelsPerRegion)]);
  face.emissive = Vec4(0.15f, 0.15f, 0.15f, 1.0f);
  return face;
}

// The level's number in blocks, centred on the origin, standing out towards the camera.
MeshData NumberMesh(int32_t number) {
  constexpr float kCell = 0.085f;
  const std::string digits = std::to_string(number);
  const MeshData cell = BoxMesh({kCell, kCell, 0.04f});
  // Each digit takes its own columns plus a blank one, less the blank after the last. With glyphs
  // 3 columns wide, "12" needs 2 * 4 - 1 = 7 columns, numbered 0 to 6, and subtracting 3 centres
  // them on the origin.
  const float columns = static_cast<float>(digits.size() * (kDigitColumns + 1) - 1);
  MeshData mesh;
  for (size_t d = 0; d < digits.size(); ++d) {
    // This index holds for numbers from 0 up; a minus sign would not map to a glyph.
    const auto& glyph = kDigitGlyphs[static_cast<size_t>(digits[d] - '0')];
    for (int row = 0; row < kDigitRows; ++row) {
      for (int column = 0; column < kDigitColumns; ++column) {
        if (glyph[static_cast<size_t>(row)][static_cast<size_t>(column)] != '#') continue;
        const float x = static_cast<float>(static_cast<int>(d) * (kDigitColumns + 1) + column);
        // Glyph rows count downwards while y grows upwards, so the row is subtracted and row 0
        // ends up at the top.
        mesh.Append(cell,
                    Placement({(x - 0.5f * (columns - 1.0f)) * kCell,
                               (0.5f * (kDigitRows - 1) - static_cast<float>(row)) * kCell, 0.0f}),
                    kWhite);
      }
    }
  }
  return mesh;
}

void RegisterMeshes() {
  MeshLibrary& library = MeshLibrary::Shared();
  // The board stands for the whole set: once it is registered, so are the others, as they are made
  // in the same call. A new mesh belongs below this check, or it would be built again on each
  // visit.
  if (library.Find(kBoardMesh) != kNoMesh) return;
  library.Register(kBoardMesh, level_map::BoardMesh());
  // Round buttons and gate markers face the camera: cylinders turned onto their side.
  MeshData button;
  button.Append(CylinderMesh(kButtonRadius, 0.2f, 24, Shading::kFlat),
                Placement(Vec3(0.0f), {90.0f, 0.0f, 0.0f}));
  library.Register(kButtonMesh, std::move(button));
  MeshData star;
  // A flat disc with five sides serves as the star mark.
  star.Append(CylinderMesh(0.14f, 0.1f, 5, Shading::kFlat),
              Placement(Vec3(0.0f), {90.0f, 0.0f, 0.0f}), kGold);
  library.Register(kStarMesh, std::move(star));
  MeshData gate;
  // A padlock made of four boxes. The body reaches up to y = 0.11 and the two legs start at 0.05,
  // so they sink into it; the bar across the top ends flush with the legs' outer sides at 0.2.
  gate.Append(BoxMesh({0.5f, 0.42f, 0.2f}), Placement({0.0f, -0.1f, 0.0f}), kGold);
  gate.Append(BoxMesh({0.08f, 0.3f, 0.2f}), Placement({-0.16f, 0.2f, 0.0f}), kGold);
  gate.Append(BoxMesh({0.08f, 0.3f, 0.2f}), Placement({0.16f, 0.2f, 0.0f}), kGold);
  gate.Append(BoxMesh({0.4f, 0.08f, 0.2f}), Placement({0.0f, 0.33f, 0.0f}), kGold);
  library.Register(kGateMesh, std::move(gate));
  MeshData marker;
  marker.Append(ConeMesh(0.3f, 0.0f, 0.5f, 4, Shading::kFlat), Placement(Vec3(0.0f)), kWhite);
  library.Register(kMarkerMesh, std::move(marker));
  // Covers the same numbers as the button loop in BuildLevelMapScene, so each button's label finds
  // its mesh.
  for (int32_t number = 1; number <= level_map::kLevels; ++number)
    library.Register(kNumberMeshPrefix + std::to_string(number), NumberMesh(number));
}

void AddLightAndSky(Scene& scene) {
  auto& environment = scene.CreateObject("Environment").AddComponent<RenderEnvironment>();
  // Sky top, horizon and fog share one blue, which gives a plain backdrop without a gradient;
  // change the three together.
  environment.SetSkyTopColor({0.2f, 0.42f, 0.7f});
  environment.SetSkyHorizonColor({0.2f, 0.42f, 0.7f});
  environment.SetFogColor({0.2f, 0.42f, 0.7f});
  environment.SetFogDistances(0.0f, 0.0f);
  environment.SetAmbientColor({0.55f, 0.55f, 0.55f});
  SceneObject& sun = scene.CreateObject("Sun");
  sun.SetRotation(EulerDegrees({-25.0f, 20.0f, 0.0f}));
  sun.AddComponent<Light>(LightKind::kSun).SetIntensity(0.9f);
}

// The details a button shows, from its level's own data; zeros for a level that does not ship.
void AddLevelDetails(SceneObject& button, const LevelDefinition* level) {
  auto& details = button.AddComponent<game::LevelDetailsInLevelSelection>();
  // The component is already on the button at this point, so code that reads the details finds one
  // on each button, even where there is no level.
  if (!level) return;
  const LevelDataFields& data = level->level_data;
  details.mi_StopsCount = data.mi_NoOfStops;
  // The whole run's limit: every segment's time, start to last station.
  details.mi_TimerCountinSec =
      std::accumulate(data.mf_TimeInSec.begin(), data.mf_TimeInSec.end(), 0);
  details.mi_XPTotal = data._iMaximumXPToGainForRewards;
  details.sTitle = level->title;
  details.sObjective = level->objective;
}

// The children are made in a fixed order, three stars and then the number, so the stars keep child
// indices 0 to 2. Anything new should be added after them.
SceneObject& AddLevelButton(Scene& scene, SceneObject& map, int32_t number,
                            const LevelDefinition* level) {
  SceneObject& button = scene.CreateObject(kLevelWord + std::to_string(number), &map);
  button.SetPosition(level_map::LevelButtonPosition(number));
  button.AddComponent<MeshRenderer>(kButtonMesh, FaceOf(number));
  // The box is 1.1 by 1.1 around a round face of radius 0.55, so a tap just outside the circle at
  // a corner still counts.
  button.AddComponent<Collider>(Vec3(2.0f * kButtonRadius, 2.0f * kButtonRadius, 0.2f));
  // Gives way under the finger.
  button.AddComponent<game::OnMouseDownEffect>().scale = true;
  AddLevelDetails(button, level);
  // The star marks first among the children, hidden until the level has earned them.
  for (int s = 0; s < 3; ++s) {
    SceneObject& star = scene.CreateObject(button.Name() + "Star" + std::to_string(s + 1), &button);
    // The stars stand at x = -0.34, 0 and 0.34, the middle one 0.08 higher to form an arc. The
    // face's front is at -0.1, so -0.12 puts them just clear of it.
    star.SetLocalPosition(
        {0.34f * static_cast<float>(s - 1), 0.72f - (s == 1 ? 0.0f : 0.08f), -0.12f});
    // Only the renderer is off. The object stays active in its place, and showing an earned star
    // takes no more than enabling the renderer.
    star.AddComponent<MeshRenderer>(kStarMesh).SetEnabled(false);
  }
  SceneObject& label = scene.CreateObject(button.Name() + "Number", &button);
  label.SetLocalPosition({0.0f, 0.0f, -0.12f});
  label.AddComponent<MeshRenderer>(kNumberMeshPrefix + std::to_string(number));
  return button;
}

}  // namespace

void BuildLevelMapScene(Scene& scene, const LevelLibrary& levels,
                        std::span<const TrainModel> trains) {
  RegisterMeshes();
  AddLightAndSky(scene);
  AddSoundController(scene, SceneMusic::kFrontEnd);
  scene.CreateObject("GUIClickEvent").AddComponent<game::GUIClickEvent>();

  SceneObject& handler_object = scene.CreateObject("LevelSelectionHandler");
  auto& handler = handler_object.AddComponent<game::LevelSelectionHandler>();

  SceneObject& map = scene.CreateObject("AllLevels");
  handler.AllLevels_obj = &map;
  scene.CreateObject("MapBoard", &map).AddComponent<MeshRenderer>(kBoardMesh);
  for (int32_t number = 1; number <= level_map::kLevels; ++number) {
    const LevelDefinition* level = levels.Find(number);
    // Added for missing levels too, so that level n is always at index n - 1. Skipping one would
    // shift the buttons after it.
    handler._LevelsButton.emplace_back(&AddLevelButton(scene, map, number, level));
    if (level) handler._PlayableLevels.insert(number);
  }
  // Indices 0 to 19 hold the faces of levels 1 to 20, and index 20 holds the locked face. The
  // order is part of the data, so an entry put in between would move the locked face.
  handler._sprites.reserve(21);
  for (int32_t number = 1; number <= 20; ++number)
    handler._sprites.push_back(FaceOf(number));
  handler._sprites.push_back(Paint(kLockedFace));
  handler._ComingSoonSprite = Paint(kComingSoonFace);

  // The order must follow the gate numbers, because the loop below works out each level from its
  // index alone.
  const std::array<Ref<SceneObject>*, 9> gate_fields{
      &handler._UnlockLevel6,  &handler._UnlockLevel11, &handler._UnlockLevel16,
      &handler._UnlockLevel21, &handler._UnlockLevel26, &handler._UnlockLevel31,
      &handler._UnlockLevel36, &handler._UnlockLevel41, &handler._UnlockLevel46};
  for (size_t g = 0; g < gate_fields.size(); ++g) {
    // Index 0 gives level 6 and index 8 gives level 46.
    const int32_t gate = 6 + 5 * static_cast<int32_t>(g);
    SceneObject& marker = scene.CreateObject("Unlock" + std::to_string(gate), &map);
    // The gate sits on its level's button but 0.4 nearer to the camera, so it is drawn in front
    // and a ray from the camera meets its collider before the button's.
    marker.SetPosition(level_map::LevelButtonPosition(gate) + Vec3(0.0f, 0.0f, -0.4f));
    marker.AddComponent<MeshRenderer>(kGateMesh);
    marker.AddComponent<Collider>(Vec3(2.0f * kButtonRadius, 2.0f * kButtonRadius, 0.2f));
    *gate_fields[g] = &marker;
  }
  // The marker gets no position here; it is passed to the handler as _AnimationObj.
  SceneObject& selected = scene.CreateObject("SelectedLevel", &map);
  selected.AddComponent<MeshRenderer>(kMarkerMesh);
  selected.AddComponent<game::SelectedLevelAnimation>();
  handler._AnimationObj = &selected;

  // The camera opens over the level last played.
  const float left_limit = kHalfView;
  // At 16:9 a camera kept between the two limits shows nothing beyond the board's ends.
  const float right_limit = level_map::kBoardWidth - kHalfView;
  // Clamping keeps a level of 0, or one past the last, from asking for a button that does not
  // exist.
  const int32_t current = std::clamp(game::GlobalVariables::iCurrentLevel, 1, level_map::kLevels);
  // A button near an end cannot be centred: one at x = 2 would open the view at about 8.89
  // instead.
  const float start_x =
      std::clamp(level_map::LevelButtonPosition(current).x, left_limit, right_limit);
  // The paging arrows slide the board "Levels" one page of 20 towards -x for the right arrow, as
  // if the map slid under a still view. Here the board carries the drag anchor instead, on a
  // mirrored frame, so a page to the right takes the view 20 units right; a finger moves the
  // anchor on the board, which keeps the board on its pages.
  SceneObject& frame = scene.CreateObject("LevelPages");
  frame.SetLocalScale({-1.0f, 1.0f, 1.0f});
  SceneObject& board = scene.CreateObject("Levels", &frame);
  SceneObject& anchor = scene.CreateObject("DragAnchor", &board);
  // This is set as a world position after parenting, so the mirrored frame does not flip it. It
  // equals the camera's own start, which leaves no gap for the camera to close at the outset.
  anchor.SetPosition({start_x, 1.0f, kCameraZ});
  SceneObject& camera_object = scene.CreateObject("MainCamera");
  camera_object.SetTag(kMainCameraTag);
  camera_object.SetPosition({start_x, 1.0f, kCameraZ});
  Camera& camera = camera_object.AddComponent<Camera>();
  camera.SetProjection(Projection::kOrthographic);
  camera.SetOrthographicSize(kCameraSize);
  camera.SetFarClip(60.0f);
  auto& map_camera = camera_object.AddComponent<game::LevelSelectionCamera>();
  map_camera.dragObj = &anchor;
  map_camera.LeftLimit = left_limit;
  map_camera.RightLimit = right_limit;
  // Uses the same constant as the orthographic size above; the two should change together.
  map_camera.newFieldOfView = kCameraSize;
  map_camera._FadeAnimation = &level_map::BuildFadePanel(scene);
  handler._cameraScr = &map_camera;

  // The Levelbtns is created here, on the camera object, and passed straight on so that the arrows
  // can refer to it.
  level_map::BuildLevelPage(scene, handler, camera_object.AddComponent<game::Levelbtns>());
  level_map::BuildDetailsPopUp(scene, handler, trains);
  level_map::BuildGatePopUp(scene, handler);
}

}  // namespace sw
