/*
 * Builds a round yard with one bay per train, the camera that views it and three canvases over it.
 * TrainSelectionHandler is the hub: it is created before the bays, the camera and the pages,
 * because each of those steps stores its result in one of its fields. Buttons report back to it by
 * object name through BindClicksTo. The camera gets the overview position and the curtain, while
 * each train's script carries the two anchors for its close view. The yard, bay and deck meshes
 * are registered once in the shared library and referred to by key.
 */
#include "content/frontend/showroom_scene.h"
#include "content/hud/click_binding.h"

#include <numbers>
#include <string>

#include "content/audio/sound_setup.h"
#include "content/hud/hud_style.h"
#include "content/hud/ui_elements.h"
#include "content/trains/train_display.h"
#include "content/trains/train_layout.h"
#include "game/effects/button_anims.h"
#include "game/effects/move_ui_base.h"
#include "game/frontend/center_base_rotation.h"
#include "game/frontend/gui_click_event.h"
#include "game/frontend/selection_train_script.h"
#include "game/frontend/train_selection_camera.h"
#include "game/frontend/train_selection_handler.h"
#include "platform/core/scene.h"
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

constexpr char kMainCameraTag[] = "MainCamera";
constexpr char kHandler[] = "TrainSelectionHandler";
constexpr char kClickEvent[] = "GUIClickEvent";
constexpr char kStaticView[] = "ShowroomOverview";
constexpr char kTurntableDeck[] = "TurntableDeck";
constexpr char kFrontViewAnchor[] = "FrontViewCamera";
constexpr char kEngineTarget[] = "EngineTarget";

constexpr char kYardMesh[] = "showroom_yard";
constexpr char kBayMesh[] = "showroom_bay";
constexpr char kDeckMesh[] = "showroom_turntable_deck";

// The yard: tracks fan out from the turntable; each train's rear stands just off its edge.
constexpr float kTurntableRadius_m = 11.0f;
constexpr float kTrainRearAt_m = 13.0f;
constexpr float kBayLength_m = 58.0f;
constexpr float kYardRadius_m = 82.0f;
constexpr float kWallRadius_m = 76.0f;
// The viewpoint stands ahead of the engine and a little to its right, at eye height over the
// buffers, and looks back at the engine's front half.
constexpr Vec3 kViewAhead_m{4.5f, 4.6f, 10.0f};
constexpr float kTargetHeight_m = 2.0f;

constexpr Vec4 kConcrete{0.55f, 0.54f, 0.52f, 1.0f};
constexpr Vec4 kBallast{0.36f, 0.34f, 0.31f, 1.0f};
constexpr Vec4 kSleeper{0.33f, 0.24f, 0.17f, 1.0f};
constexpr Vec4 kRail{0.62f, 0.63f, 0.66f, 1.0f};
constexpr Vec4 kBrick{0.55f, 0.27f, 0.2f, 1.0f};
constexpr Vec4 kDeck{0.28f, 0.3f, 0.33f, 1.0f};
constexpr Vec4 kGirder{0.2f, 0.35f, 0.55f, 1.0f};
constexpr Vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

constexpr float kPageSlide_s = 0.5f;
// The curtain's way down has to be over before the scene changes, half a second after a leave.
constexpr float kCurtain_s = 0.45f;

// Two rails on sleepers in ballast along +z from the origin, `length_m` long.
void AddTrack(MeshData& mesh, float from_z, float length_m) {
  // The track starts at from_z and the boxes are placed by their middle. For a bay, from_z is 11.3
  // and the length 58, so the middle is 40.3 and the track ends at 69.3, short of the wall at 76.
  const float middle = from_z + 0.5f * length_m;
  mesh.Append(BoxMesh({3.2f, 0.2f, length_m}), Placement({0.0f, 0.1f, middle}), kBallast);
  // The strict comparison keeps each sleeper's centre inside the track.
  for (float z = from_z + 0.4f; z < from_z + length_m; z += 1.2f)
    mesh.Append(BoxMesh({2.6f, 0.14f, 0.26f}), Placement({0.0f, 0.25f, z}), kSleeper);
  // The layers stack by height: ballast reaches 0.2, sleepers span 0.18 to 0.32 and so sink
  // slightly into it, and rails span 0.32 to 0.48, resting on the sleepers. Change one height and
  // the others have to follow.
  for (const float x : {-0.5f * kGauge_m, 0.5f * kGauge_m})
    mesh.Append(BoxMesh({0.08f, 0.16f, length_m}), Placement({x, 0.4f, middle}), kRail);
}

void RegisterShowroomMeshes() {
  MeshLibrary& library = MeshLibrary::Shared();
  // The library is shared and outlives one build of the scene. The three meshes are registered
  // together, so finding the yard stands for all of them; a mesh added here needs no check of its
  // own.
  if (library.Find(kYardMesh)) return;

  MeshData yard;
  yard.Append(CylinderMesh(kYardRadius_m, 0.4f, 48, Shading::kFlat), Placement({0, -0.2f, 0}),
              kConcrete);
  // The turntable's pit, and a low brick wall round the yard with a gap behind every bay.
  yard.Append(CylinderMesh(kTurntableRadius_m + 0.4f, 0.1f, 40, Shading::kFlat),
              Placement({0, 0.0f, 0}), kBallast);
  constexpr int kWallPieces = 40;
  for (int i = 0; i < kWallPieces; ++i) {
    // The half step puts the joints between pieces at multiples of 9 degrees. Ten bays stand at
    // multiples of 36 degrees, so each looks out through a joint. Piece centres lie about 11.9
    // apart at radius 76, which leaves a gap of about 0.3 between pieces 11.6 wide. A different
    // number of bays or pieces can put brick behind a track.
    const float angle = 360.0f * (static_cast<float>(i) + 0.5f) / kWallPieces;
    const float rad = glm::radians(angle);
    const Vec3 at{kWallRadius_m * std::sin(rad), 1.6f, kWallRadius_m * std::cos(rad)};
    yard.Append(BoxMesh({11.6f, 3.2f, 0.6f}), Placement(at, {0.0f, angle, 0.0f}), kBrick);
  }
  library.Register(kYardMesh, Flattened(yard));

  MeshData bay;
  // Starts 0.3 beyond the deck's edge, so the deck can turn without cutting into the bay's track.
  AddTrack(bay, kTurntableRadius_m + 0.3f, kBayLength_m);
  library.Register(kBayMesh, bay);

  MeshData deck;
  deck.Append(CylinderMesh(kTurntableRadius_m, 0.3f, 40, Shading::kFlat), Placement({0, 0.25f, 0}),
              kDeck);
  // Runs the full diameter, from -11 to 11, so either end of the deck can line up with a bay.
  AddTrack(deck, -kTurntableRadius_m, 2.0f * kTurntableRadius_m);
  // The girders' inner faces are at 1.725, just outside the ballast, whose half width is 1.6.
  for (const float x : {-1.9f, 1.9f}) {
    deck.Append(BoxMesh({0.35f, 1.1f, 2.0f * kTurntableRadius_m}), Placement({x, 0.95f, 0.0f}),
                kGirder);
  }
  // The only part of the deck that is off centre along z: it spans 8.2 to 10.6, inside the radius
  // of 11, and marks the +z end as the deck turns.
  deck.Append(BoxMesh({2.4f, 2.6f, 2.4f}), Placement({0.0f, 1.6f, kTurntableRadius_m - 1.6f}),
              kGirder);
  library.Register(kDeckMesh, Flattened(deck));
}

void AddYard(Scene& scene) {
  auto& environment = scene.CreateObject("Environment").AddComponent<RenderEnvironment>();
  environment.SetSkyTopColor({0.33f, 0.5f, 0.78f});
  environment.SetSkyHorizonColor({0.86f, 0.82f, 0.74f});
  // The same colour as the sky's horizon, so that distant geometry fades into the sky without a
  // visible edge.
  environment.SetFogColor({0.86f, 0.82f, 0.74f});
  environment.SetFogDistances(150.0f, 600.0f);
  environment.SetAmbientColor({0.46f, 0.46f, 0.5f});

  SceneObject& sun = scene.CreateObject("Sun");
  sun.SetRotation(EulerDegrees({48.0f, 35.0f, 0.0f}));
  Light& light = sun.AddComponent<Light>(LightKind::kSun);
  light.SetColor({1.0f, 0.95f, 0.86f});
  light.SetIntensity(1.05f);

  RegisterShowroomMeshes();
  scene.CreateObject("Yard").AddComponent<MeshRenderer>(kYardMesh, Material{});
  // The deck is an object apart from the yard, so it can turn while the ground, wall and bays stay
  // still.
  SceneObject& deck = scene.CreateObject(kTurntableDeck);
  deck.AddComponent<MeshRenderer>(kDeckMesh, Material{});
  deck.AddComponent<game::CenterBaseRotation>();
}

// The train in bay `index`, facing out of the yard; its anchors for the showroom camera.
game::SelectionTrainScript& AddBay(Scene& scene, const TrainModel& model, int index, int count) {
  // The bays share the full circle evenly: with ten trains, index 3 stands at 108 degrees. The
  // count must not be zero, which holds because the caller's loop does not run for an empty list.
  const float angle = 360.0f * static_cast<float>(index) / static_cast<float>(count);
  SceneObject& bay = scene.CreateObject("Bay" + std::to_string(index + 1));
  bay.SetRotation(EulerDegrees({0.0f, angle, 0.0f}));
  bay.AddComponent<MeshRenderer>(kBayMesh, Material{});

  SceneObject& train = BuildDisplayTrain(scene, model, &bay);
  // The train's origin is the middle of its engine, so the reach to the rear is added to 13. A
  // reach of 30 puts the origin at 43 and the rear at 13, two metres clear of the deck, however
  // long the train is.
  const float engine_middle = kTrainRearAt_m + DisplayTrainRearReach_m(model);
  train.SetLocalPosition({0.0f, 0.4f, engine_middle});

  const float front = 0.5f * model.engine_length_m;
  // Both anchors are children of the train, so they follow the bay's rotation and can be given in
  // the train's own axes. For an engine 20 long, the front is at 10, the viewpoint at 20 and the
  // target at 2.5, a quarter of the way from the middle to the front.
  SceneObject& anchor = scene.CreateObject(kFrontViewAnchor, &train);
  anchor.SetLocalPosition({kViewAhead_m.x, kViewAhead_m.y, front + kViewAhead_m.z});
  SceneObject& look_at = scene.CreateObject(kEngineTarget, &train);
  look_at.SetLocalPosition({0.0f, kTargetHeight_m, 0.25f * front});

  auto& script = train.AddComponent<game::SelectionTrainScript>();
  script.TrainFrontViewCameraPos = &anchor;
  script.TrainEngineTarget = &look_at;
  return script;
}

game::TrainSelectionCamera& AddCamera(Scene& scene) {
  SceneObject& overview = scene.CreateObject(kStaticView);
  overview.SetPosition({0.0f, 40.0f, -70.0f});
  SceneObject& object = scene.CreateObject(kShowroomCamera);
  object.SetTag(kMainCameraTag);
  // The camera starts exactly at the overview point that it also keeps as _StaticPos.
  object.SetPosition(overview.Position());
  // From a height of 40, a downward pitch of 30 degrees meets the ground about 69 ahead. The
  // camera stands 70 behind the centre, so it looks almost exactly at the turntable.
  object.SetRotation(EulerDegrees({30.0f, 0.0f, 0.0f}));
  // From the overview point the far edge of the yard is about 157 away, well within this range.
  object.AddComponent<Camera>().SetFarClip(400.0f);
  auto& camera = object.AddComponent<game::TrainSelectionCamera>();
  camera._StaticPos = &overview;
  camera.rotationDamping = 3.0f;
  return camera;
}

// Gives an element motion along one axis only: x with `left` set when sideways, otherwise y. The
// element's resting place comes from its own layout, so it has to be placed before it gets here.
void Slide(SceneObject& element, bool sideways) {
  auto& motion = element.AddComponent<game::MoveUIBase>();
  motion.xDir = sideways;
  motion.left = sideways;
  motion.yDir = !sideways;
  motion.time = kPageSlide_s;
  motion.effectType = EaseType::kOutCubic;
}

// The object name is also the command: a click passes it to the handler's OnButtonClick, so
// renaming a button changes what the handler receives. The Image is returned, not the Button,
// because that is what the handler's fields take.
Image& AddWideButton(Scene& scene, const char* name, SceneObject& parent, Vec2 position,
                     const char* label, const char* label_name, Vec4 color) {
  Button& button = AddButton(scene, name, parent, PinnedAt({0.5f, 0.0f}, position, {260.0f, 96.0f}),
                             "rounded_button", color);
  AddText(scene, label_name, button.Object(), Filling(), label,
          {kLabelSize + 6.0f, kWhite, TextAlignment::kMiddleCenter});
  BindClicksTo(button, game::TrainSelectionHandler::Instance, "Showroom");
  return *button.Object().GetComponent<Image>();
}

// The y offset is measured down from the panel's top. The rows are 48 apart, and the last, at -192
// and 34 high, ends at 226 of the panel's 250. Only the value's text is returned, since the label
// stays fixed.
Text& AddInfoRow(Scene& scene, SceneObject& panel, float y, const char* label, const char* name) {
  AddText(scene, std::string(name) + "Label", panel,
          PinnedAt({0.0f, 1.0f}, {24.0f, y}, {200.0f, 34.0f}), label,
          {kSmallSize, Vec4(0.75f, 0.8f, 0.9f, 1.0f), TextAlignment::kMiddleLeft});
  return AddText(scene, name, panel, PinnedAt({1.0f, 1.0f}, {-24.0f, y}, {200.0f, 34.0f}), "",
                 {kLabelSize, kWhite, TextAlignment::kMiddleRight});
}

// The train page: what changes with the train on show, and slides out while it changes.
void AddTrainPage(Scene& scene, game::TrainSelectionHandler& handler) {
  Canvas& canvas = AddCanvas(scene, "TrainSelectionPage", 10);
  SceneObject& page = canvas.Object();
  handler._trainselectionpage = &page;
  handler._TrainSelectionUI = &page.AddComponent<game::ButtonAnims>();

  SceneObject& info = AddImage(scene, "TrainInfoPanel", page,
                               PinnedAt({0.0f, 1.0f}, {28.0f, -150.0f}, {440.0f, 250.0f}),
                               "rounded_panel", kPanel, false)
                          .Object();
  Slide(info, true);
  handler.Train_name_txt =
      &AddText(scene, "TrainName", info, PinnedAt({0.5f, 1.0f}, {0.0f, -18.0f}, {400.0f, 56.0f}),
               "", {kTitleSize - 6.0f, kGold, TextAlignment::kMiddleCenter});
  handler.Train_pType_txt = &AddInfoRow(scene, info, -96.0f, "POWER TYPE", "TrainPowerType");
  handler.Train_Guage_txt = &AddInfoRow(scene, info, -144.0f, "GAUGE", "TrainGauge");
  handler.Train_pOut_txt = &AddInfoRow(scene, info, -192.0f, "POWER OUTPUT", "TrainPowerOutput");

  SceneObject& bar =
      AddElement(scene, "BuyPlayBar", page, PinnedAt({0.5f, 0.0f}, {0.0f, 30.0f}, {700.0f, 120.0f}))
          .Object();
  Slide(bar, false);
  // Play sits in the middle, over the inner parts of both the price tag (-280 to -20) and Buy (20
  // to 280). Play and that pair therefore cannot show together without overlapping.
  handler._gPlayButton = &AddWideButton(scene, "Play", bar, {0.0f, 12.0f}, "PLAY", "PlayText", kGo);
  Image& buy = AddWideButton(scene, "Buy", bar, {150.0f, 12.0f}, "BUY", "BuyText", kGold);
  handler._gBuyButton = &buy;
  // The name must match the label name given to AddWideButton above; the result of the search is
  // used without a null check.
  handler._gBuyText = buy.Object().FindChild("BuyText")->GetComponent<Text>();
  Image& tag =
      AddImage(scene, "PriceTag", bar, PinnedAt({0.5f, 0.0f}, {-150.0f, 12.0f}, {260.0f, 96.0f}),
               "rounded_panel", kPopUpPanel, false);
  handler._gPriceTag = &tag;
  AddImage(scene, "PriceCoin", tag.Object(), PinnedAt({0.0f, 0.5f}, {22.0f, 0.0f}, {46.0f, 46.0f}),
           "icon_coin", kGold, false);
  handler._tTrainCost = &AddText(scene, "TrainCost", tag.Object(),
                                 PinnedAt({1.0f, 0.5f}, {-20.0f, 0.0f}, {180.0f, 60.0f}), "",
                                 {kLabelSize + 4.0f, kWhite, TextAlignment::kMiddleRight});
}

// The anchor picks the screen edge or corner, and the position is an offset from it, so offsets on
// the right and at the top are negative.
Image& AddIcon(Scene& scene, const char* name, SceneObject& parent, Vec2 anchor, Vec2 position,
               const char* sprite) {
  Button& button = AddButton(scene, name, parent, PinnedAt(anchor, position, {110.0f, 110.0f}),
                             sprite, kControl);
  BindClicksTo(button, game::TrainSelectionHandler::Instance, "Showroom");
  return *button.Object().GetComponent<Image>();
}

// With boxes 210 wide, the coin box at -24 reaches to -234 and the star box starts at -250, which
// leaves 16 between them. The icon and the value are children of the box and move with it.
Text& AddCounter(Scene& scene, SceneObject& parent, float x, const char* icon, const char* name) {
  SceneObject& box =
      AddImage(scene, std::string(name) + "Panel", parent,
               PinnedAt({1.0f, 1.0f}, {x, -24.0f}, {210.0f, 64.0f}), "rounded_panel", kPanel, false)
          .Object();
  AddImage(scene, std::string(name) + "Icon", box,
           PinnedAt({0.0f, 0.5f}, {10.0f, 0.0f}, {48.0f, 48.0f}), icon, kGold, false);
  return AddText(scene, name, box, PinnedAt({1.0f, 0.5f}, {-16.0f, 0.0f}, {140.0f, 56.0f}), "0",
                 {kLabelSize, kWhite, TextAlignment::kMiddleRight});
}

void AddShowroomHud(Scene& scene, game::TrainSelectionHandler& handler) {
  // A canvas of its own, one step above the train page, so that the arrows, Back and the counters
  // stay in place while the page slides.
  SceneObject& hud = AddCanvas(scene, "ShowroomHud", 11).Object();
  AddIcon(scene, "Back", hud, {0.0f, 1.0f}, {24.0f, -24.0f}, "icon_home");
  handler._PrevButton =
      &AddIcon(scene, "Prev", hud, {0.0f, 0.5f}, {24.0f, -40.0f}, "icon_arrow_left");
  handler._NextButton =
      &AddIcon(scene, "Next", hud, {1.0f, 0.5f}, {-24.0f, -40.0f}, "icon_arrow_right");
  handler._tAvaliableCoinCount = &AddCounter(scene, hud, -24.0f, "icon_coin", "CoinCount");
  handler._tAvaliableStarCount = &AddCounter(scene, hud, -250.0f, "icon_star", "StarCount");
}

// A black curtain that rests just above the screen: it starts over the scene and rises off it as
// the camera starts, and comes down over it when the showroom is left.
game::ButtonAnims& AddCurtain(Scene& scene) {
  SceneObject& canvas = AddCanvas(scene, "ShowroomFade", 20).Object();
  auto& group = canvas.AddComponent<game::ButtonAnims>();
  // Anchors from 1 to 2 in height span one whole screen directly above the visible one, and the
  // zero size adds nothing to that. Moving down by one screen height covers the view exactly, at
  // any resolution.
  UiPlace above;
  above.anchor_min = {0.0f, 1.0f};
  above.anchor_max = {1.0f, 2.0f};
  above.size = Vec2(0.0f);
  // Passing false keeps the curtain from taking touches, even while it lies over the buttons.
  SceneObject& curtain = AddImage(scene, "FadePanel", canvas, above, "", kBlack, false).Object();
  auto& motion = curtain.AddComponent<game::MoveUIBase>();
  motion.yDir = true;
  motion.time = kCurtain_s;
  motion.effectType = EaseType::kInOutQuad;
  return group;
}

}  // namespace

void BuildShowroomScene(Scene& scene, std::span<const TrainModel> trains) {
  AddYard(scene);
  AddSoundController(scene, SceneMusic::kFrontEnd);
  auto& handler = scene.CreateObject(kHandler).AddComponent<game::TrainSelectionHandler>();
  const int count = static_cast<int>(trains.size());
  // The scripts are appended in the order of `trains`, so an index into _selectionTrainScrs is
  // also the index of the train's model. An empty list leaves a yard without bays.
  for (int i = 0; i < count; ++i)
    handler._selectionTrainScrs.emplace_back(
        &AddBay(scene, trains[static_cast<size_t>(i)], i, count));
  game::TrainSelectionCamera& camera = AddCamera(scene);
  handler._cameraScr = &camera;
  AddTrainPage(scene, handler);
  AddShowroomHud(scene, handler);
  camera._FadeAnimation = &AddCurtain(scene);
  scene.CreateObject(kClickEvent).AddComponent<game::GUIClickEvent>();
}

}  // namespace sw
