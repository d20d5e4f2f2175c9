#include "content/frontend/level_map_scene.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "content/frontend/level_map_board.h"
#include "content/hud/hud_style.h"
#include "content/hud/panel_motion.h"
#include "content/hud/ui_elements.h"
#include "content/scenes/digit_font.h"
#include "content/scenes/theme_style.h"
#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/effects/button_anims.h"
#include "game/effects/move_ui_base.h"
#include "game/frontend/level_details_in_level_selection.h"
#include "game/frontend/level_selection_camera.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/levelbtns.h"
#include "game/frontend/selected_level_animation.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_environment.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sw {
namespace {

using namespace hud_style;

constexpr char kBoardMesh[] = "level_map_board";
constexpr char kButtonMesh[] = "level_map_button";
constexpr char kStarMesh[] = "level_map_star";
constexpr char kGateMesh[] = "level_map_gate";
constexpr char kMarkerMesh[] = "level_map_marker";
constexpr char kNumberMeshPrefix[] = "level_map_number_";

constexpr char kMainCameraTag[] = "MainCamera";
constexpr char kLevelWord[] = "Level";

constexpr float kCameraZ = -30.0f;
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

constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kCardTop{0.5f, 1.0f};
constexpr Vec2 kCardBottom{0.5f, 0.0f};
constexpr Vec2 kWideButton{220.0f, 90.0f};
constexpr float kSlide_s = 0.4f;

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
  const float columns = static_cast<float>(digits.size() * (kDigitColumns + 1) - 1);
  MeshData mesh;
  for (size_t d = 0; d < digits.size(); ++d) {
    const auto& glyph = kDigitGlyphs[static_cast<size_t>(digits[d] - '0')];
    for (int row = 0; row < kDigitRows; ++row) {
      for (int column = 0; column < kDigitColumns; ++column) {
        if (glyph[static_cast<size_t>(row)][static_cast<size_t>(column)] != '#') continue;
        const float x = static_cast<float>(static_cast<int>(d) * (kDigitColumns + 1) + column);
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
  if (library.Find(kBoardMesh) != kNoMesh) return;
  library.Register(kBoardMesh, level_map::BoardMesh());
  // Round buttons and gate markers face the camera: cylinders turned onto their side.
  MeshData button;
  button.Append(CylinderMesh(kButtonRadius, 0.2f, 24, Shading::kFlat),
                Placement(Vec3(0.0f), {90.0f, 0.0f, 0.0f}));
  library.Register(kButtonMesh, std::move(button));
  MeshData star;
  star.Append(CylinderMesh(0.14f, 0.1f, 5, Shading::kFlat),
              Placement(Vec3(0.0f), {90.0f, 0.0f, 0.0f}), kGold);
  library.Register(kStarMesh, std::move(star));
  MeshData gate;
  gate.Append(BoxMesh({0.5f, 0.42f, 0.2f}), Placement({0.0f, -0.1f, 0.0f}), kGold);
  gate.Append(BoxMesh({0.08f, 0.3f, 0.2f}), Placement({-0.16f, 0.2f, 0.0f}), kGold);
  gate.Append(BoxMesh({0.08f, 0.3f, 0.2f}), Placement({0.16f, 0.2f, 0.0f}), kGold);
  gate.Append(BoxMesh({0.4f, 0.08f, 0.2f}), Placement({0.0f, 0.33f, 0.0f}), kGold);
  library.Register(kGateMesh, std::move(gate));
  MeshData marker;
  marker.Append(ConeMesh(0.3f, 0.0f, 0.5f, 4, Shading::kFlat),
                Placement(Vec3(0.0f)), kWhite);
  library.Register(kMarkerMesh, std::move(marker));
  for (int32_t number = 1; number <= level_map::kLevels; ++number)
    library.Register(kNumberMeshPrefix + std::to_string(number), NumberMesh(number));
}

void AddLightAndSky(Scene& scene) {
  auto& environment = scene.CreateObject("Environment").AddComponent<RenderEnvironment>();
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
  if (!level) return;
  const LevelDataFields& data = level->level_data;
  details.mi_StopsCount = data.mi_NoOfStops;
  // The whole run's limit: every segment's time, start to last station.
  details.mi_TimerCountinSec =
      std::accumulate(data.mf_TimeInSec.begin(), data.mf_TimeInSec.end(), 0);
  details.mi_XPTotal = data._iMaximumXPToGainForRewards;
}

SceneObject& AddLevelButton(Scene& scene, SceneObject& map, int32_t number,
                            const LevelDefinition* level) {
  SceneObject& button = scene.CreateObject(kLevelWord + std::to_string(number), &map);
  button.SetPosition(level_map::LevelButtonPosition(number));
  button.AddComponent<MeshRenderer>(kButtonMesh, FaceOf(number));
  button.AddComponent<Collider>(Vec3(2.0f * kButtonRadius, 2.0f * kButtonRadius, 0.2f));
  AddLevelDetails(button, level);
  // The star marks first among the children, hidden until the level has earned them.
  for (int s = 0; s < 3; ++s) {
    SceneObject& star = scene.CreateObject(button.Name() + "Star" + std::to_string(s + 1), &button);
    star.SetLocalPosition(
        {0.34f * static_cast<float>(s - 1), 0.72f - (s == 1 ? 0.0f : 0.08f), -0.12f});
    star.AddComponent<MeshRenderer>(kStarMesh).SetEnabled(false);
  }
  SceneObject& label = scene.CreateObject(button.Name() + "Number", &button);
  label.SetLocalPosition({0.0f, 0.0f, -0.12f});
  label.AddComponent<MeshRenderer>(kNumberMeshPrefix + std::to_string(number));
  return button;
}

void Bind(Button& button) {
  button.OnClick().Add([](const std::string& name) {
    if (game::LevelSelectionHandler* handler = game::LevelSelectionHandler::Instance.Get()) {
      handler->OnButtonClick(name);
    } else {
      LogWarning("level map: no level selection for \"" + name + "\"");
    }
  });
}

// Slides in from one screen below (or above) and back out there.
void SlideIn(SceneObject& element, bool from_above, float delay_s = 0.0f) {
  auto& motion = element.AddComponent<game::MoveUIBase>();
  motion.yDir = true;
  motion.up = from_above;
  motion.time = kSlide_s;
  motion.delay = delay_s;
  motion.effectType = EaseType::kOutCubic;
}

Button& AddLabelledButton(Scene& scene, const char* name, SceneObject& parent, const UiPlace& place,
                          const char* label, Vec4 color) {
  Button& button = AddButton(scene, name, parent, place, "rounded_button", color);
  AddText(scene, std::string(name) + "Label", button.Object(), Filling(), label,
          {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  Bind(button);
  return button;
}

Text& AddLine(Scene& scene, const char* name, SceneObject& parent, Vec2 anchor, Vec2 at,
              const char* text, Vec4 color = kWhite, float size = kLabelSize) {
  return AddText(scene, name, parent, PinnedAt(anchor, at, {320.0f, 44.0f}), text,
                 {size, color, TextAlignment::kMiddleCenter});
}

// A hidden pop-up: its canvas, a dimmer and a card that slides up from below. Returns the card.
SceneObject& AddPopUp(Scene& scene, const char* name, int sort_order, Vec2 card_size) {
  Canvas& canvas = AddCanvas(scene, name, sort_order);
  SceneObject& root = canvas.Object();
  root.AddComponent<game::ButtonAnims>();
  Image& dimmer = AddImage(scene, std::string(name) + "Dimmer", root, Filling(), "", kDimmer);
  dimmer.SetAlpha(0.0f);
  FadeInAndOut(dimmer.Object(), kDimmer.a);
  SceneObject& card =
      AddImage(scene, std::string(name) + "Card", root, PinnedAt(kCentre, Vec2(0.0f), card_size),
               "rounded_panel", kPopUpPanel)
          .Object();
  SlideIn(card, false);
  return card;
}

struct Page {
  Text* stars;
  Text* coins;
};

void AddPagingArrow(Scene& scene, const char* name, SceneObject& parent, Vec2 corner, float x,
                    const char* sprite, game::Levelbtns& pages, void (game::Levelbtns::*page)()) {
  Button& button = AddButton(scene, name, parent, PinnedAt(corner, {x, 14.0f}, {72.0f, 72.0f}),
                             "circle", kPanel);
  AddImage(scene, std::string(name) + "Icon", button.Object(), Filling(12.0f), sprite, kWhite,
           false);
  button.OnClick().Add([arrows = Ref<game::Levelbtns>(&pages), page](const std::string&) {
    if (game::Levelbtns* live = arrows.Get()) (live->*page)();
  });
}

Page BuildLevelPage(Scene& scene, game::LevelSelectionHandler& handler, game::Levelbtns& pages) {
  Canvas& canvas = AddCanvas(scene, "LevelPage", 10);
  SceneObject& root = canvas.Object();
  root.AddComponent<game::ButtonAnims>();
  handler._LevelPageUI = &root;

  SceneObject& bar =
      AddImage(scene, "LevelPageBar", root,
               {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 76.0f}}, "", kPanel,
               false)
          .Object();
  SlideIn(bar, true);
  AddLabelledButton(scene, "Back", bar, PinnedAt(kTopLeft, {14.0f, -8.0f}, {150.0f, 60.0f}), "BACK",
                    kStop);
  AddText(scene, "LevelPageTitle", bar, PinnedAt(kCardTop, {0.0f, -8.0f}, {400.0f, 60.0f}),
          "SELECT LEVEL", {kLabelSize + 6.0f, kGold, TextAlignment::kMiddleCenter});
  AddImage(scene, "StarsIcon", bar, PinnedAt(kTopRight, {-380.0f, -12.0f}, {52.0f, 52.0f}),
           "icon_star", kGold, false);
  Text& stars =
      AddText(scene, "StarsCount", bar, PinnedAt(kTopRight, {-260.0f, -8.0f}, {110.0f, 60.0f}), "0",
              {kLabelSize, kWhite, TextAlignment::kMiddleLeft});
  AddImage(scene, "CoinsIcon", bar, PinnedAt(kTopRight, {-210.0f, -12.0f}, {52.0f, 52.0f}),
           "icon_coin", kGold, false);
  Text& coins =
      AddText(scene, "CoinsText", bar, PinnedAt(kTopRight, {-86.0f, -8.0f}, {120.0f, 60.0f}), "0",
              {kLabelSize, kWhite, TextAlignment::kMiddleLeft});
  Bind(AddButton(scene, "MoreGames", bar, PinnedAt(kTopRight, {-12.0f, -8.0f}, {60.0f, 60.0f}),
                 "icon_more_games"));
  SceneObject& arrows = AddElement(scene, "PagingArrows", root, Filling()).Object();
  SlideIn(arrows, false);
  AddPagingArrow(scene, "LeftArrow", arrows, {0.0f, 0.0f}, 14.0f, "icon_arrow_left", pages,
                 &game::Levelbtns::LeftArrow);
  AddPagingArrow(scene, "RightArrow", arrows, {1.0f, 0.0f}, -14.0f, "icon_arrow_right", pages,
                 &game::Levelbtns::RightArrow);
  return {&stars, &coins};
}

void BuildDetailsPopUp(Scene& scene, game::LevelSelectionHandler& handler,
                       std::span<const TrainModel> trains) {
  SceneObject& card = AddPopUp(scene, "LevelDetailsPopUp", 20, {760.0f, 520.0f});
  handler._LevelDetailsPopUp = &card.Root();
  handler._LevelNo =
      &AddLine(scene, "LevelNo", card, kCardTop, {0.0f, -40.0f}, "", kGold, kTitleSize);
  struct Row {
    const char* label_name;
    const char* label;
    const char* value_name;
    sw::Ref<Text>* field;
  };
  const std::array<Row, 2> rows{{{"StopsLabel", "STOPS", "StopsText", &handler._StopsText},
                                 {"TimerLabel", "TIME", "TimerText", &handler._TimerText}}};
  for (size_t r = 0; r < rows.size(); ++r) {
    const float y = -110.0f - 52.0f * static_cast<float>(r);
    AddLine(scene, rows[r].label_name, card, kCardTop, {-200.0f, y}, rows[r].label);
    *rows[r].field = &AddLine(scene, rows[r].value_name, card, kCardTop, {-40.0f, y}, "");
  }
  const std::array<const char*, 3> xp_names{"XP1", "XP2", "XP3"};
  const std::array<sw::Ref<Text>*, 3> xp_fields{&handler._XP1, &handler._XP2, &handler._XP3};
  for (size_t i = 0; i < 3; ++i) {
    const float x = -180.0f + 120.0f * static_cast<float>(i);
    for (size_t s = 0; s <= i; ++s) {
      AddImage(scene, std::string(xp_names[i]) + "Star" + std::to_string(s + 1), card,
               PinnedAt(kCentre,
                        {x - 14.0f * static_cast<float>(i) + 28.0f * static_cast<float>(s), -24.0f},
                        {28.0f, 28.0f}),
               "icon_star", kGold, false);
    }
    *xp_fields[i] =
        &AddText(scene, xp_names[i], card, PinnedAt(kCentre, {x, -62.0f}, {110.0f, 36.0f}), "",
                 {kSmallSize + 4.0f, kWhite, TextAlignment::kMiddleCenter});
  }
  AddLine(scene, "XPLabel", card, kCentre, {-60.0f, 16.0f}, "XP FOR STARS", kWhite, kSmallSize);

  // The chosen train in its colours, and the theme.
  const auto train = static_cast<size_t>(game::GlobalVariables::i_CurrentTrainSelected);
  const Vec4 body = train < trains.size() ? trains[train].colors.body : kWhite;
  handler._TrainSelected =
      &AddImage(scene, "TrainSelected", card, PinnedAt(kCentre, {230.0f, 70.0f}, {190.0f, 90.0f}),
                "rounded_panel", body, false);
  AddText(scene, "TrainName", card, PinnedAt(kCentre, {230.0f, 10.0f}, {240.0f, 30.0f}),
          train < trains.size() ? trains[train].name : "",
          {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  handler._TrainTextures.assign(trains.size(), "rounded_panel");
  handler._ThemeSelected =
      &AddImage(scene, "ThemeSelected", card, PinnedAt(kCentre, {230.0f, -70.0f}, {90.0f, 90.0f}),
                "circle", kGold, false);
  handler._ThemeTextures = {"circle", "icon_star"};

  AddLabelledButton(scene, "Close", card, PinnedAt(kCardBottom, {-130.0f, 30.0f}, kWideButton),
                    "CLOSE", kStop);
  AddLabelledButton(scene, "Play", card, PinnedAt(kCardBottom, {130.0f, 30.0f}, kWideButton),
                    "PLAY", kGo);
}

void BuildGatePopUp(Scene& scene, game::LevelSelectionHandler& handler) {
  SceneObject& card = AddPopUp(scene, "UnlockUsingStarsPopUp", 21, {720.0f, 480.0f});
  handler._UnlockUsingStarsPopUp = &card.Root();
  AddText(scene, "UnlockTitle", card, PinnedAt(kCardTop, {0.0f, -30.0f}, {600.0f, 60.0f}),
          "UNLOCK LEVELS", {kTitleSize, kGold, TextAlignment::kMiddleCenter});
  AddImage(scene, "UnlockLock", card, PinnedAt(kCardTop, {0.0f, -100.0f}, {64.0f, 64.0f}),
           "icon_lock", kGold, false);
  const float columns = 170.0f;
  AddImage(scene, "UnlockStarIcon", card, PinnedAt(kCentre, {-columns, 60.0f}, {48.0f, 48.0f}),
           "icon_star", kGold, false);
  AddImage(scene, "UnlockCoinIcon", card, PinnedAt(kCentre, {columns, 60.0f}, {48.0f, 48.0f}),
           "icon_coin", kGold, false);
  handler._StarReqText =
      &AddText(scene, "StarReqText", card, PinnedAt(kCentre, {-columns, -6.0f}, {300.0f, 80.0f}),
               "", {kSmallSize + 4.0f, kWhite, TextAlignment::kMiddleCenter});
  handler._CoinReqText =
      &AddText(scene, "CoinReqText", card, PinnedAt(kCentre, {columns, -6.0f}, {300.0f, 80.0f}), "",
               {kSmallSize + 4.0f, kWhite, TextAlignment::kMiddleCenter});
  AddLabelledButton(scene, "UnlockUsingStars", card,
                    PinnedAt(kCardBottom, {-columns, 100.0f}, kWideButton), "STARS", kGo);
  AddLabelledButton(scene, "UnlockUsingCoins", card,
                    PinnedAt(kCardBottom, {columns, 100.0f}, kWideButton), "COINS", kGo);
  AddLabelledButton(scene, "Cancel_star", card,
                    PinnedAt(kCardBottom, {0.0f, 18.0f}, {200.0f, 70.0f}), "CANCEL", kStop);
}

// A black curtain one screen to the right of the view: it starts over the screen, the show
// sweeps it off to the right and the hide sweeps it back over.
SceneObject& BuildFadePanel(Scene& scene) {
  Canvas& canvas = AddCanvas(scene, "FadePanel", 40);
  SceneObject& root = canvas.Object();
  root.AddComponent<game::ButtonAnims>();
  // Stretched over the screen's width beyond its right edge, whatever the screen's shape.
  const UiPlace place{{1.0f, 0.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
  SceneObject& curtain =
      AddImage(scene, "FadeCurtain", root, place, "", {0.0f, 0.0f, 0.0f, 1.0f}, false).Object();
  auto& motion = curtain.AddComponent<game::MoveUIBase>();
  motion.xDir = true;
  motion.left = true;
  motion.time = 0.45f;
  motion.effectType = EaseType::kInOutQuad;
  return root;
}

}  // namespace

void BuildLevelMapScene(Scene& scene, const LevelLibrary& levels,
                        std::span<const TrainModel> trains) {
  RegisterMeshes();
  AddLightAndSky(scene);
  scene.CreateObject("SoundController").AddComponent<game::SoundController>();

  SceneObject& handler_object = scene.CreateObject("LevelSelectionHandler");
  auto& handler = handler_object.AddComponent<game::LevelSelectionHandler>();

  SceneObject& map = scene.CreateObject("AllLevels");
  handler.AllLevels_obj = &map;
  scene.CreateObject("MapBoard", &map).AddComponent<MeshRenderer>(kBoardMesh);
  for (int32_t number = 1; number <= level_map::kLevels; ++number) {
    const LevelDefinition* level = levels.Find(number);
    handler._LevelsButton.emplace_back(&AddLevelButton(scene, map, number, level));
    if (level) handler._PlayableLevels.insert(number);
  }
  handler._sprites.reserve(21);
  for (int32_t number = 1; number <= 20; ++number)
    handler._sprites.push_back(FaceOf(number));
  handler._sprites.push_back(Paint(kLockedFace));
  handler._ComingSoonSprite = Paint(kComingSoonFace);

  const std::array<Ref<SceneObject>*, 9> gate_fields{
      &handler._UnlockLevel6,  &handler._UnlockLevel11, &handler._UnlockLevel16,
      &handler._UnlockLevel21, &handler._UnlockLevel26, &handler._UnlockLevel31,
      &handler._UnlockLevel36, &handler._UnlockLevel41, &handler._UnlockLevel46};
  for (size_t g = 0; g < gate_fields.size(); ++g) {
    const int32_t gate = 6 + 5 * static_cast<int32_t>(g);
    SceneObject& marker = scene.CreateObject("Unlock" + std::to_string(gate), &map);
    marker.SetPosition(level_map::LevelButtonPosition(gate) + Vec3(0.0f, 0.0f, -0.4f));
    marker.AddComponent<MeshRenderer>(kGateMesh);
    marker.AddComponent<Collider>(Vec3(2.0f * kButtonRadius, 2.0f * kButtonRadius, 0.2f));
    *gate_fields[g] = &marker;
  }
  SceneObject& selected = scene.CreateObject("SelectedLevel", &map);
  selected.AddComponent<MeshRenderer>(kMarkerMesh);
  selected.AddComponent<game::SelectedLevelAnimation>();
  handler._AnimationObj = &selected;

  // The camera opens over the level last played.
  const float left_limit = kHalfView;
  const float right_limit = level_map::kBoardWidth - kHalfView;
  const int32_t current = std::clamp(game::GlobalVariables::iCurrentLevel, 1, level_map::kLevels);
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
  map_camera.newFieldOfView = kCameraSize;
  map_camera._FadeAnimation = &BuildFadePanel(scene);
  handler._cameraScr = &map_camera;

  const Page page = BuildLevelPage(scene, handler, camera_object.AddComponent<game::Levelbtns>());
  handler._StarsCount = page.stars;
  handler._CoinsText = page.coins;
  BuildDetailsPopUp(scene, handler, trains);
  BuildGatePopUp(scene, handler);
}

}  // namespace sw
