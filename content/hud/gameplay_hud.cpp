#include "content/hud/gameplay_hud.h"

#include <string>

#include "content/hud/gameplay_bindings.h"
#include "content/hud/gameplay_popups.h"
#include "content/hud/hud_style.h"
#include "content/hud/stop_distance.h"
#include "content/hud/tutorial_hint.h"
#include "content/hud/ui_elements.h"
#include "game/effects/gui_progress_bar.h"
#include "game/effects/ui_animation.h"
#include "game/gameplay/game_timer_handler.h"
#include "game/gameplay/hud_cues.h"
#include "game/train/horn_check_script.h"
#include "game/train/train_break_script.h"
#include "game/train/train_direction_change_controller.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {
namespace {

using namespace hud_style;

constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kBottomLeft{0.0f, 0.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kBottomRight{1.0f, 0.0f};

constexpr float kMargin = 20.0f;
constexpr Vec2 kSmallButton{88.0f, 88.0f};
constexpr float kSmallIconInset = 16.0f;
constexpr float kHornFrame_s = 0.35f;
constexpr float kSmallButtonPitch = 100.0f;
constexpr int kStarCount = 3;

// A round dark plate that takes the touches, its icon on it: the icon reads on snow and sky
// alike, and grows and shrinks with the plate when pressed.
SceneObject& AddDispatchedButton(Scene& scene, const std::string& name, SceneObject& parent,
                                 const UiPlace& place, const char* sprite, float icon_inset) {
  Button& button = AddButton(scene, name, parent, place, "circle", kPanel);
  AddImage(scene, name + "Icon", button.Object(), Filling(icon_inset), sprite, kControl, false);
  BindToGameplayDispatcher(button);
  return button.Object();
}

// A hold control whose component shows its own sprite (the reverse button swaps it), on a plate
// of its own underneath.
Image& AddPlatedHoldControl(Scene& scene, const std::string& name, SceneObject& parent,
                            const UiPlace& place, const char* sprite, float icon_inset) {
  Image& plate = AddImage(scene, name + "Plate", parent, place, "circle", kPanel, false);
  return AddImage(scene, name, plate.Object(), Filling(icon_inset), sprite, kControl);
}

// Pause, camera and lights along the top left.
void BuildTopLeftButtons(Scene& scene, SceneObject& hud) {
  const char* buttons[][2] = {
      {"PauseButton", "icon_pause"}, {"CameraButton", "icon_camera"}, {"Light", "icon_light"}};
  float x = kMargin;
  for (const auto& [name, sprite] : buttons) {
    AddDispatchedButton(scene, name, hud, PinnedAt(kTopLeft, {x, -kMargin}, kSmallButton), sprite,
                        kSmallIconInset);
    x += kSmallButtonPitch;
  }
}

// Timer, speed and speed limit, centred at the top.
void BuildReadOuts(Scene& scene, SceneObject& hud) {
  Image& timer_panel =
      AddImage(scene, "TimerPanel", hud, PinnedAt(kTop, {-195.0f, -24.0f}, {150.0f, 64.0f}),
               "rounded_panel", kPanel, false);
  // The timer's text must be there when its component is created.
  Text& timer = AddText(scene, "TimerText", timer_panel.Object(), Filling(), "00:00",
                        {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  timer.Object().AddComponent<game::GameTimerHandler>();
  // The time left as a length too, shortening towards the bar's left end.
  Image& bar = AddImage(scene, "TimerBar", timer_panel.Object(),
                        PinnedAt({0.0f, 0.0f}, {12.0f, 5.0f}, {126.0f, 5.0f}), "", kWhite, false);
  bar.Object().AddComponent<game::SegmentTimeBar>()._bar =
      &bar.Object().AddComponent<game::GUIProgressBar>();

  Image& speed_panel =
      AddImage(scene, "SpeedPanel", hud, PinnedAt(kTop, {0.0f, -12.0f}, {210.0f, 96.0f}),
               "rounded_panel", kPanel, false);
  AddText(scene, "SpeedText", speed_panel.Object(),
          PinnedAt({0.5f, 1.0f}, {0.0f, -4.0f}, {200.0f, 62.0f}), "0",
          {kReadOutSize, kWhite, TextAlignment::kMiddleCenter});
  // The read-out itself stays a bare number, as the gameplay controller writes it.
  AddText(scene, "SpeedUnit", speed_panel.Object(),
          PinnedAt({0.5f, 0.0f}, {0.0f, 4.0f}, {200.0f, 26.0f}), "km/h",
          {kSmallSize, kWhite, TextAlignment::kMiddleCenter});

  // A round limit sign: red ring, white face.
  Image& sign = AddImage(scene, "SpeedLimitSign", hud,
                         PinnedAt(kTop, {160.0f, -16.0f}, {88.0f, 88.0f}), "circle", kStop, false);
  AddImage(scene, "SpeedLimitFace", sign.Object(), Filling(9.0f), "circle", kWhite, false);
  AddText(scene, "MaxSpeedText", sign.Object(), Filling(14.0f), "10",
          {kLabelSize, kInk, TextAlignment::kMiddleCenter});

  // Shown by the reverse control while the train runs backwards.
  Image& reversing =
      AddImage(scene, "ReverseIndication", hud, PinnedAt(kTop, {0.0f, -116.0f}, {120.0f, 36.0f}),
               "rounded_panel", kPanel, false);
  AddImage(scene, "ReverseIndicationIcon", reversing.Object(), Filling(4.0f), "icon_reverse", kGold,
           false);
  reversing.Object().SetActive(false);
}

// XP counter and the three stars, top right. A star shows when its image is enabled.
void BuildScore(Scene& scene, SceneObject& hud) {
  Image& panel =
      AddImage(scene, "XPPanel", hud, PinnedAt(kTopRight, {-kMargin, -kMargin}, {300.0f, 96.0f}),
               "rounded_panel", kPanel, false);
  SceneObject& score = panel.Object();
  AddText(scene, "XPLabel", score, PinnedAt({0.0f, 1.0f}, {16.0f, -8.0f}, {110.0f, 28.0f}), "XP",
          {kSmallSize, kGold, TextAlignment::kMiddleLeft});
  AddText(scene, "XPGained", score, PinnedAt({0.0f, 0.0f}, {16.0f, 8.0f}, {120.0f, 52.0f}), "0",
          {kLabelSize + 6.0f, kWhite, TextAlignment::kMiddleLeft});
  for (int i = 0; i < kStarCount; ++i) {
    const std::string number = std::to_string(i + 1);
    const UiPlace place =
        PinnedAt({1.0f, 0.5f}, {-14.0f - 54.0f * static_cast<float>(2 - i), 0.0f}, {52.0f, 52.0f});
    AddImage(scene, "StarSlot" + number, score, place, "icon_star", kSlot, false);
    AddImage(scene, "Star" + number, score, place, "icon_star", kGold, false).SetEnabled(false);
  }
}

void BuildThumbControls(Scene& scene, SceneObject& hud) {
  // Held, the horn sounds and pays in a horn zone; tapped, its name goes to the dispatcher too.
  // Once used it stays half as large again, and it pulses while a horn zone waits for it.
  SceneObject& horn = AddDispatchedButton(scene, "Horn", hud,
                                          PinnedAt(kBottomLeft, {30.0f, 30.0f}, {150.0f, 150.0f}),
                                          "icon_horn", 30.0f);
  horn.AddComponent<game::HornCheckScript>();
  SceneObject& horn_icon = *horn.FindChild("HornIcon");
  auto& frames = horn_icon.AddComponent<game::UIAnimation>();
  frames._loading = {"icon_horn", "icon_sound_on"};
  frames.delay = kHornFrame_s;
  frames.loop = true;
  frames.SetEnabled(false);
  auto& horn_cue = horn.AddComponent<game::HornZoneCue>();
  horn_cue._icon = &horn_icon;
  horn_cue._frames = &frames;

  SliderLook throttle_look;
  throttle_look.fill_sprite = "slider_track";
  throttle_look.track_color = kPanel;
  throttle_look.fill_color = kGo;
  throttle_look.handle_overhang = 15.0f;
  BindThrottlePress(AddSlider(scene, "Accelerometer", hud,
                              PinnedAt(kBottomRight, {-30.0f, 60.0f}, {120.0f, 420.0f}),
                              SliderDirection::kBottomToTop, 0.0f, 1.0f, 0.0f, throttle_look));

  AddPlatedHoldControl(scene, "Break", hud,
                       PinnedAt(kBottomRight, {-180.0f, 30.0f}, {150.0f, 150.0f}), "icon_brake",
                       30.0f)
      .Object()
      .AddComponent<game::TrainBreakScript>();
  auto& reverse = AddPlatedHoldControl(scene, "Reverse", hud,
                                       PinnedAt(kBottomRight, {-180.0f, 200.0f}, {110.0f, 110.0f}),
                                       "icon_reverse", 20.0f)
                      .Object()
                      .AddComponent<game::TrainBreakScript>(true);
  reverse.reverseIndication = hud.FindChild("ReverseIndication");

  // Its track shows the two branch arrows; the one to swipe lights up and pulses while a
  // junction is armed, and the handle brightens.
  SliderLook direction_look;
  direction_look.track_color = kPanel;
  direction_look.handle_color = kIdle;
  direction_look.handle_length = 70.0f;
  direction_look.handle_overhang = 6.0f;
  Slider& direction = AddSlider(scene, "DirectionChangeSlider", hud,
                                PinnedAt(kBottom, {0.0f, 28.0f}, {360.0f, 72.0f}),
                                SliderDirection::kLeftToRight, -1.0f, 1.0f, 0.0f, direction_look);
  BindDirectionPress(direction);
  direction.Object().AddComponent<game::TrainDirectionChangeController>();
  auto& cue = direction.Object().AddComponent<game::JunctionCue>();
  cue._leftArrow = &AddImage(scene, "DirectionArrowLeft", direction.Object(),
                             PinnedAt({0.0f, 0.5f}, {14.0f, 0.0f}, {44.0f, 44.0f}),
                             "icon_arrow_left", kIdle, false)
                        .Object();
  cue._rightArrow = &AddImage(scene, "DirectionArrowRight", direction.Object(),
                              PinnedAt({1.0f, 0.5f}, {-14.0f, 0.0f}, {44.0f, 44.0f}),
                              "icon_arrow_right", kIdle, false)
                         .Object();
  cue._handle = direction.Object().FindChild("DirectionChangeSliderHandle");
}

}  // namespace

UiPlace DistanceReadOutPlace() {
  return PinnedAt(kTopRight, {-kMargin, -128.0f}, {300.0f, 56.0f});
}

UiPlace TitleCardPlace() {
  return PinnedAt(kTop, {0.0f, -160.0f}, {600.0f, 100.0f});
}

SceneObject& BuildGameplayHud(Scene& scene) {
  Canvas& canvas = AddCanvas(scene, "GamePlayUICanvas", kHudSortOrder);
  // The whole layout on every screen: narrower than 16:9 it shrinks, rather than the top
  // groups running into each other.
  canvas.SetShrinkToFit(true);
  SceneObject& hud = canvas.Object();
  Image& tutorial_overlay = BuildTutorialOverlay(scene, hud);
  BuildTopLeftButtons(scene, hud);
  BuildReadOuts(scene, hud);
  AddStopDistanceReadout(scene, hud);
  BuildScore(scene, hud);
  BuildThumbControls(scene, hud);
  // Mid-screen, where a warning rests before it floats up; its anchored position stays 0.
  AddText(scene, "WarningText", hud,
          {{0.5f, 0.55f}, {0.5f, 0.55f}, Vec2(0.5f), Vec2(0.0f), {800.0f, 80.0f}}, "",
          {kTitleSize, kWhite, TextAlignment::kMiddleCenter})
      .SetOutlineColor(kOutline);
  BuildTutorialHint(scene, hud, tutorial_overlay);
  BuildGameplayPopUps(scene, kPopUpSortOrder);
  return hud;
}

}  // namespace sw
