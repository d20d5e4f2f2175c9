/*
 * Assembles the whole main menu in code: evening light, the railway diorama, a camera that flies
 * in and settles, front-end music, the menu controller, and canvases for the page, the notice
 * banner and the exit question. BuildMenuScene runs the steps in dependency order, because results
 * are handed on as plain pointers: the train goes to the camera, the camera to the controller, and
 * the page then stores its own parts in the controller. Play and Sounds report clicks by name
 * through ClickEventManager, while More Games, Quit and the exit choices are bound straight to
 * their target.
 */
#include "content/frontend/menu_scene.h"
#include "content/hud/click_binding.h"

#include <string>

#include "content/audio/sound_setup.h"
#include "content/frontend/achievements_screen.h"
#include "content/frontend/menu_diorama.h"
#include "content/hud/hud_style.h"
#include "content/hud/panel_motion.h"
#include "content/hud/settings_page_builder.h"
#include "content/hud/ui_elements.h"
#include "game/effects/button_anims.h"
#include "game/effects/button_scale_anim.h"
#include "game/effects/glowing_a.h"
#include "game/effects/move_ui_base.h"
#include "game/frontend/click_event_manager.h"
#include "game/frontend/exit_page.h"
#include "game/frontend/gui_click_event.h"
#include "game/frontend/menu_anims.h"
#include "game/frontend/menu_page_camera.h"
#include "game/frontend/menu_page_handler.h"
#include "game/frontend/menu_train_movement.h"
#include "game/frontend/notice_banner.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_environment.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {
namespace {

using namespace hud_style;

constexpr char kEnvironment[] = "Environment";
constexpr char kLamp[] = "Sun";
constexpr char kMainCamera[] = "MainCamera";
constexpr char kMainCameraTag[] = "MainCamera";
constexpr char kRestingPose[] = "MenuCameraPos";
constexpr char kMenuController[] = "MenuPageHandler";
constexpr char kClickEvent[] = "GUIClickEvent";
constexpr char kMenuPage[] = "MenuPage";
constexpr char kNoticeBanner[] = "NoticeBanner";
constexpr char kExitPage[] = "ExitPage";
constexpr char kQuit[] = "Quit";
constexpr char kExitQuestion[] = "LEAVE STEELWAY?";
constexpr char kGameTitle[] = "STEELWAY";
constexpr Vec4 kPlayGlow{0.45f, 0.95f, 0.5f, 1.0f};

// The camera starts high over the far corner of the room and settles in front of the board.
constexpr Vec3 kIntroFrom{-75.0f, 80.0f, -135.0f};
// From here the look-at point lies 39 m lower and 64 m ahead, so the camera settles tilted about
// 31 degrees down. The loop's near straight runs at z = -20, 46 m in front of it.
constexpr Vec3 kRestAt{0.0f, 36.0f, -66.0f};
constexpr Vec3 kLookAt{0.0f, -3.0f, -2.0f};
// Kept well beyond the end of the haze at 420 m, so scenery is lost in the haze before the clip
// plane could cut it off.
constexpr float kCameraFarClip_m = 1000.0f;

// An evening room under a warm lamp.
constexpr Vec3 kLampColor{1.0f, 0.84f, 0.62f};
constexpr Vec3 kLampAngles_deg{48.0f, -35.0f, 0.0f};
constexpr float kLampIntensity = 1.1f;
constexpr Vec3 kAmbient{0.42f, 0.35f, 0.28f};
constexpr Vec3 kRoomTop{0.22f, 0.16f, 0.13f};
constexpr Vec3 kRoomHaze{0.5f, 0.38f, 0.28f};
// The look-at point is about 174 m from the intro position, just past this distance, and about 75
// m from the resting one. The board is therefore barely hazed at the start and clear once the
// camera has settled.
constexpr float kHazeFrom_m = 160.0f;
constexpr float kHazeTo_m = 420.0f;

// The gaps matter less than the order: the exit question must stay above both the page and the
// banner, or its dimmer would not cover them.
constexpr int kPageSortOrder = 10;
constexpr int kBannerSortOrder = 20;
constexpr int kExitSortOrder = 30;
constexpr Vec4 kTitleColor{1.0f, 0.92f, 0.72f, 1.0f};
constexpr Vec4 kTitleBacking{0.2f, 0.12f, 0.07f, 0.78f};
constexpr float kGameTitleSize = 104.0f;
constexpr float kTitleDelay_s = 0.15f;
constexpr Vec2 kRoundButton{120.0f, 120.0f};
// Centred on a 120-unit round button, this leaves a rim of 24 units on every side.
constexpr Vec2 kIcon{72.0f, 72.0f};
constexpr float kMargin = 36.0f;

void AddLighting(Scene& scene) {
  auto& environment = scene.CreateObject(kEnvironment).AddComponent<RenderEnvironment>();
  environment.SetSkyTopColor(kRoomTop);
  environment.SetSkyHorizonColor(kRoomHaze);
  // The fog shares the horizon's colour, so distant geometry melts into the backdrop; change one
  // and the other has to follow.
  environment.SetFogColor(kRoomHaze);
  environment.SetFogDistances(kHazeFrom_m, kHazeTo_m);
  environment.SetAmbientColor(kAmbient);
  SceneObject& lamp = scene.CreateObject(kLamp);
  lamp.SetRotation(EulerDegrees(kLampAngles_deg));
  auto& light = lamp.AddComponent<Light>(LightKind::kSun);
  light.SetColor(kLampColor);
  light.SetIntensity(kLampIntensity);
}

// The resting pose is a bare marker object that tells the camera where to end. Both it and the
// camera are placed before LookAt, since the aim depends on the position, and both face the same
// point. The train is null when there was no model to build a diorama from.
game::MenuPageCamera& AddIntroCamera(Scene& scene, game::MenuTrainMovement* train) {
  SceneObject& pose = scene.CreateObject(kRestingPose);
  pose.SetPosition(kRestAt);
  pose.LookAt(kLookAt);
  SceneObject& object = scene.CreateObject(kMainCamera);
  object.SetTag(kMainCameraTag);
  object.SetPosition(kIntroFrom);
  object.LookAt(kLookAt);
  object.AddComponent<Camera>().SetFarClip(kCameraFarClip_m);
  auto& intro = object.AddComponent<game::MenuPageCamera>();
  intro._MenuposTransform = &pose;
  intro._scr = train;
  return intro;
}

// The handler captures nothing, so it depends on no object's lifetime. The dispatcher decides by
// the name it receives, so renaming a button that uses this route can change what its click does.
void ThroughDispatcher(Button& button) {
  button.OnClick().Add(
      [](const std::string& name) { game::ClickEventManager::CheckGUIClick(name); });
}

// Waits off the screen on the given side until the page shows it.
void SlidesIn(SceneObject& element, bool horizontal, bool from_low_side, float delay_s) {
  // Exactly one axis is switched on, though both side flags are written. Play passes (false, true)
  // and gets yDir with up false, so it rises from below, and its left flag belongs to the axis
  // that is off. Sounds passes (true, false) and comes in from the right.
  auto& move = element.AddComponent<game::MoveUIBase>();
  move.xDir = horizontal;
  move.left = from_low_side;
  move.yDir = !horizontal;
  move.up = !from_low_side;
  move.time = 0.8f;
  move.delay = delay_s;
  // This curve overshoots the target slightly and then falls back, which gives the bounce.
  move.effectType = EaseType::kOutBack;
}

Button& AddRoundButton(Scene& scene, const char* name, SceneObject& page, Vec2 anchor, Vec2 at,
                       const char* label) {
  Button& button =
      AddButton(scene, name, page, PinnedAt(anchor, at, kRoundButton), "circle", kPanel);
  // The label hangs 30 units under the button's lower edge. Callers raise the button by the same
  // 30, so the label rather than the button ends up at the page margin: 36 + 30 - 30 = 36.
  AddText(scene, std::string(name) + "Label", button.Object(),
          PinnedAt({0.5f, 0.0f}, {0.0f, -30.0f}, {220.0f, 30.0f}), label,
          {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  return button;
}

void AddIcon(Scene& scene, const char* name, SceneObject& button, const char* sprite) {
  AddImage(scene, name, button, PinnedAt(Vec2(0.5f), Vec2(0.0f), kIcon), sprite, kWhite, false);
}

// Needs the controller to exist already, because it fills in the controller's pointers to the page
// and to the two sound icons.
void AddMenuPage(Scene& scene, game::MenuPageHandler& menu) {
  Canvas& canvas = AddCanvas(scene, kMenuPage, kPageSortOrder);
  SceneObject& page = canvas.Object();
  menu._MenuPage = &page.AddComponent<game::ButtonAnims>();

  // A picture that fades in waits invisible; only a fading text is hidden for it.
  Image& backing = AddImage(scene, "TitleBacking", page,
                            PinnedAt({0.5f, 1.0f}, {0.0f, -24.0f}, {760.0f, 140.0f}),
                            "rounded_panel", Vec4(Vec3(kTitleBacking), 0.0f), false);
  // The picture was created with alpha 0, so the alpha it should reach, 0.78, has to be passed
  // separately.
  FadeInAndOut(backing.Object(), kTitleBacking.a);
  Text& title =
      AddText(scene, "Title", page, PinnedAt({0.5f, 1.0f}, {0.0f, -30.0f}, {760.0f, 128.0f}),
              kGameTitle, {kGameTitleSize, kTitleColor, TextAlignment::kMiddleCenter});
  // Has to come before the next statement, which fetches the title's MoveUIBase and uses it
  // without a null check.
  FadeInAndOut(title.Object(), kTitleColor.a, true, kTitleDelay_s);
  // A fading text waits in this colour, unseen.
  title.Object().GetComponent<game::MoveUIBase>()->_textColor = kTitleColor;

  Button& play =
      AddButton(scene, "Play", page, PinnedAt({0.5f, 0.0f}, {0.0f, 56.0f}, {320.0f, 110.0f}),
                "rounded_button", kGo);
  Text& play_label = AddText(scene, "PlayLabel", play.Object(), Filling(), "PLAY",
                             {kTitleSize, kWhite, TextAlignment::kMiddleCenter});
  // The way into the game blinks and its label breathes, to draw the eye.
  auto& glow = play.Object().AddComponent<game::glowingA>();
  // The first colour equals the button's own, so the blink starts from its normal look.
  glow._color1 = kGo;
  glow._color2 = kPlayGlow;
  play_label.Object().AddComponent<game::ButtonScaleAnim>();
  ThroughDispatcher(play);
  SlidesIn(play.Object(), false, true, 0.1f);

  Button& more = AddRoundButton(scene, "MoreGames", page, {0.0f, 0.0f}, {kMargin, kMargin + 30.0f},
                                "MORE GAMES");
  AddIcon(scene, "MoreGamesIcon", more.Object(), "icon_more_games");
  // The dispatcher drops more-games names, so the page's own button goes to the menu directly.
  BindClicksTo(more, game::MenuPageHandler::Instance, "MenuScene");
  SlidesIn(more.Object(), true, true, 0.3f);

  Button& sounds =
      AddRoundButton(scene, "Sounds", page, {1.0f, 0.0f}, {-kMargin, kMargin + 30.0f}, "SOUND");
  AddIcon(scene, "SoundOn", sounds.Object(), "icon_sound_on");
  AddIcon(scene, "SoundOff", sounds.Object(), "icon_sound_off");
  ThroughDispatcher(sounds);
  SlidesIn(sounds.Object(), true, false, 0.3f);
  // Both icons lie at the same spot on the button, and the controller gets a handle to each. They
  // are looked up by name, so these strings must match the ones given to AddIcon above.
  menu._Soundon = sounds.Object().FindChild("SoundOn");
  menu.soundoff = sounds.Object().FindChild("SoundOff");
  AddAchievementsPage(scene, page);
  AddSettingsButton(scene, page, PinnedAt({1.0f, 1.0f}, {-kMargin, -kMargin}, {200.0f, 64.0f}));

  // Sits one row below the settings button: both are 64 tall and their offsets differ by 80, which
  // leaves a gap of 16.
  Button& quit = AddButton(scene, kQuit, page,
                           PinnedAt({1.0f, 1.0f}, {-kMargin, -kMargin - 80.0f}, {200.0f, 64.0f}),
                           "rounded_button", kPanel);
  AddText(scene, "QuitLabel", quit.Object(), Filling(), "QUIT",
          {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  // In the first menu the exit page is built only after this one, so the binding goes through
  // ExitPage::Obj instead of a pointer to the page.
  BindClicksTo(quit, game::ExitPage::Obj, "MenuScene");
  // It bounces in from the right in the slide-in's last slot, while the camera glides.
  quit.Object().AddComponent<game::MenuAnims>().MoreBtn = &quit.Object();
}

void AddNoticeBanner(Scene& scene) {
  Canvas& canvas = AddCanvas(scene, kNoticeBanner, kBannerSortOrder);
  SceneObject& root = canvas.Object();
  auto& banner = root.AddComponent<game::NoticeBanner>();
  SceneObject& panel =
      AddImage(scene, "NoticePanel", root, PinnedAt({0.5f, 1.0f}, {0.0f, -180.0f}, {900.0f, 96.0f}),
               "rounded_panel", kPopUpPanel)
          .Object();
  // Stretched over the panel, then narrowed by 100 and shifted left by 30. On the 900-wide panel
  // the text covers 20 to 820, which keeps long notices clear of the close button at the right
  // edge.
  banner._text = &AddText(scene, "NoticeText", panel,
                          {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), {-30.0f, 0.0f}, {-100.0f, -20.0f}},
                          "", {kSmallSize, kWhite, TextAlignment::kMiddleLeft});
  Button& close = AddButton(scene, "NoticeClose", panel,
                            PinnedAt({1.0f, 0.5f}, {-12.0f, 0.0f}, {56.0f, 56.0f}), "icon_close");
  // A Ref is captured and tested on each click, so the click does nothing once there is no banner
  // behind it.
  close.OnClick().Add([banner = Ref<game::NoticeBanner>(&banner)](const std::string&) {
    if (banner) banner->Dismiss();
  });
}

Button& AddExitChoice(Scene& scene, const char* name, SceneObject& card, float x, Vec4 color,
                      const char* label) {
  Button& button = AddButton(scene, name, card, PinnedAt({0.5f, 0.0f}, {x, 36.0f}, {220.0f, 90.0f}),
                             "rounded_button", color);
  AddText(scene, std::string(name) + "Label", button.Object(), Filling(), label,
          {kLabelSize + 4.0f, kWhite, TextAlignment::kMiddleCenter});
  // The choices share their target with the page's Quit button and differ in the last argument:
  // "ExitPage" here, "MenuScene" there.
  BindClicksTo(button, game::ExitPage::Obj, "ExitPage");
  return button;
}

// Opened by the page's Quit button: the dimmer keeps touches off the page behind the question.
// The overlay outlives the menu, so each later menu finds the first one.
void AddExitPage(Scene& scene) {
  Canvas& canvas = AddCanvas(scene, kExitPage, kExitSortOrder);
  SceneObject& root = canvas.Object();
  SceneObject& backdrop = AddImage(scene, "NewExitBG", root, Filling(), "", kDimmer).Object();
  SceneObject& card =
      AddImage(scene, "ExitImg", backdrop, PinnedAt(Vec2(0.5f), Vec2(0.0f), {620.0f, 300.0f}),
               "rounded_panel", kPopUpPanel)
          .Object();
  AddText(scene, "ExitQuestion", card, PinnedAt({0.5f, 1.0f}, {0.0f, -40.0f}, {580.0f, 70.0f}),
          kExitQuestion, {kTitleSize, kWhite, TextAlignment::kMiddleCenter});
  // The offsets are button centres. With a width of 220, the pair leaves 40 between them and 70 to
  // each side of the 620-wide card.
  AddExitChoice(scene, "ExitYes", card, -130.0f, kStop, "YES");
  AddExitChoice(scene, "ExitNo", card, 130.0f, kGo, "NO");
  auto& page = root.AddComponent<game::ExitPage>();
  // The card is a child of the backdrop, so the whole question hangs from this one object.
  page._NewExitBG = &backdrop;
  page.ExitImg = &card;
}

}  // namespace

// Only the first model is used. With an empty span the menu is still built, without a diorama, and
// the camera receives a null train.
void BuildMenuScene(Scene& scene, std::span<const TrainModel> trains) {
  AddLighting(scene);
  game::MenuTrainMovement* train = nullptr;
  if (!trains.empty()) {
    train = &BuildMenuDiorama(scene, trains.front());
  } else {
    LogWarning("MenuScene: no train model for the diorama");
  }
  game::MenuPageCamera& intro = AddIntroCamera(scene, train);
  AddSoundController(scene, SceneMusic::kFrontEnd);
  auto& menu = scene.CreateObject(kMenuController).AddComponent<game::MenuPageHandler>();
  menu._cameraScr = &intro;
  AddMenuPage(scene, menu);
  AddNoticeBanner(scene);
  AddExitPage(scene);
  scene.CreateObject(kClickEvent).AddComponent<game::GUIClickEvent>();
}

}  // namespace sw
